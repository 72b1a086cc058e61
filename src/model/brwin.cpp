/*
 * Connects a window control to a model parameter through the parameter's binding pointer. Fixed
 * bindings connect in the constructor, following ones through Attach. The destructor and Detach
 * clear that pointer only while it still names this binding.
 */
#include "model/brwin.h"

#include "model/model.h"

namespace korvan {

BRWin::BRWin(Model& model, std::string controlName, int m, int c, int f, Refresh r)
    : control(std::move(controlName)), modix(m), mcix(c), flags(f), refresh(std::move(r)),
      model_(model) {
  if (Follows()) {
    modix = kUnattachedModix;
    return;
  }
  param = model_.Find(modix, mcix);
  if (param) param->binding = this;
}

BRWin::~BRWin() {
  // Another binding may have taken over the parameter since, and its pointer is left alone.
  if (param && param->binding == this) param->binding = nullptr;
}

void BRWin::Show(int value) {
  if (refresh) refresh(*this, value);
}

void BRWin::Edit(int value) {
  if (param) {
    model_.EditValue(*param, value);
    return;
  }
  // Without a parameter the edit goes nowhere and is only reported, when the model has a host.
  if (ModelHost* host = model_.Host())
    host->MessageBox("No pmcw, modix " + std::to_string(modix) + ", mcix " + std::to_string(mcix) +
                         ", Name " + control,
                     MsgIcon::None, MsgButtons::Ok);
}

void BRWin::Attach(int m) {
  if (!Follows()) {
    if (param) model_.Notify(*param, NOTIFY_REDISPLAY);
    return;
  }
  // The old parameter is released before the binding moves to module m.
  if (param && param->binding == this) param->binding = nullptr;
  modix = m;
  param = model_.Find(m, mcix);
  if (!param) return;
  param->binding = this;
  Show(param->value);
}

void BRWin::Detach() {
  if (!Follows() || !param) return;
  if (param->binding == this) param->binding = nullptr;
  param = nullptr;
}

int BRWin::Value() const { return param ? param->value : -1; }

}  // namespace korvan
