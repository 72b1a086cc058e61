/*
 * Maps each OSC address to an editor action and returns a CommandResult: replies for the sender, a
 * refusal sentence, or a subscription request for the server. RunCommand matches the path exactly
 * and checks the type signature with Is. Module and control numbers are resolved through Lookup,
 * and every value change goes through Edit, which applies the same guards and the same unattended
 * bracket around the model change. Recall, undo, redo and A/B use the editor's own operations and
 * check the lock before acting. Boxes the editor raises while unattended come back as the error
 * text from Edit and Recall.
 */
#include "remote/remote_commands.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "editor/editor.h"
#include "model/control_ids.h"
#include "model/control_text.h"
#include "model/delay_scales.h"

namespace korvan::remote {
namespace {

using Sub = CommandResult::Subscription;

// Only error is set: no replies and no subscription change.
CommandResult Refused(std::string sentence) {
  CommandResult r;
  r.error = std::move(sentence);
  return r;
}

// "Unit 1  \0\0" becomes "Unit 1".
std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

// The error popup's texts for a change refused while the unit is locked.
std::string LockedSentence(Editor& editor) {
  return Trimmed(editor.identity().current.name) +
         " reports : Cannot change Parameter due to : " + ErrorReasonText(kErrorParameterLocked);
}

// Rebuilt on each call so text follows the current delay-unit setup; any nonzero setup value
// selects unit 1.
TextContext ContextOf(const Model& model) {
  TextContext context;
  context.delayUnit = model.SetupValue(mc::DelayUnit) != 0 ? 1 : 0;
  context.delays = DelayScales::ForModel(model, false);
  return context;
}

// Module and control written as "3:12", the form used in every refusal.
std::string ControlName(int modix, int mcix) {
  return std::to_string(modix) + ":" + std::to_string(mcix);
}

// Controls whose window control asks the user first (they reset or overwrite outputs): a
// remote control cannot answer, so they stay the window's.
bool AsksFirst(int modix, int mcix) {
  return modix == kSetupModix &&
         (mcix == mc::OpMode || mcix == mc::OutStereoLink || mcix == mc::InStereoLink);
}

// The control of a message's module and control numbers, or a refusal.
MCtrl* Lookup(Editor& editor, int modix, int mcix, std::string& error) {
  // An out-of-range module short-circuits before Find; a control with maxStep at or below zero
  // counts as absent, so it can be neither read nor set remotely.
  MCtrl* c = modix >= 0 && modix < kModuleCount ? editor.model().Find(modix, mcix) : nullptr;
  if (!c || c->maxStep <= 0) {
    error = "There is no control " + ControlName(modix, mcix) + ".";
    return nullptr;
  }
  return c;
}

// The checks run in this order: asks-first, enabled, then lock. If the clamped step equals the
// current value, an empty result comes back with no change and no notification.
CommandResult Edit(Editor& editor, MCtrl& c, int step) {
  if (AsksFirst(c.modix, c.mcix))
    return Refused("Control " + ControlName(c.modix, c.mcix) +
                   " is changed in the window only: it asks first.");
  if (!c.Enabled())
    return Refused("Control " + ControlName(c.modix, c.mcix) + " cannot be changed now.");
  if (editor.LockState() != 0) return Refused(LockedSentence(editor));
  CommandResult r;
  // Out-of-range steps go through Clamp instead of being refused.
  step = c.Clamp(step);
  if (step == c.value) return r;
  Model& model = editor.model();
  // Unattended mode covers the edit and ProcessChanges, so boxes raised by dependent changes are
  // also queued for TakeUnattendedBoxes.
  editor.SetUnattended(true);
  model.EditValue(c, step);
  // Unlike a window control, nothing shows the new value yet.
  model.Notify(c, NOTIFY_REDISPLAY);
  model.ProcessChanges();
  editor.SetUnattended(false);
  editor.ui().EditedMark(model.EditedFlag || model.LoadedEditedFlag);
  // An edit that took effect can still return a non-empty error when boxes were raised; the server
  // sends it as a refusal.
  for (const std::string& box : editor.TakeUnattendedBoxes())
    r.error += (r.error.empty() ? "" : " ") + box;
  return r;
}

// Exact match: a missing or extra argument, or an f where an i is expected, fails.
bool Is(const OscMessage& m, const char* types) {
  return m.Types() == types;
}

CommandResult WrongTypes(const OscMessage& m, const char* expected, const char* meaning) {
  return Refused(m.path + " takes " + expected + " (" + meaning + "), not '" + m.Types() + "'.");
}

// A float argument: f, or a number of another numeric tag.
std::optional<float> Number(const OscArg& a) {
  // i, d and h qualify because DecodeMessage stores their value in f as well.
  if (a.type == 'f' || a.type == 'i' || a.type == 'd' || a.type == 'h') return a.f;
  return std::nullopt;
}

// "/korvan/out/N/gain", "/korvan/in/X/mute": the module, or -1; what in kind.
int NamedModule(const std::string& path, std::string& what) {
  // The channel is followed by a slash, so "/korvan/out/10/gain" never matches output 1. what
  // receives everything after that slash.
  auto tail = [&](const std::string& prefix, const std::string& channel) -> bool {
    const std::string head = prefix + channel + "/";
    if (path.rfind(head, 0) != 0) return false;
    what = path.substr(head.size());
    return true;
  };
  static const char* const kInputs[] = {"a", "b", "c", "sum"};
  for (int i = 0; i < kInputCount; ++i)
    if (tail("/korvan/in/", kInputs[i])) return kFirstInputModix + i;
  for (int o = 0; o < kOutputCount; ++o)
    if (tail("/korvan/out/", std::to_string(o + 1))) return kFirstOutputModix + o;
  return -1;
}

CommandResult Recall(Editor& editor, const OscMessage& m) {
  if (!Is(m, "si")) return WrongTypes(m, "si", "\"internal\" or \"card\", preset 1..60");
  const std::string& name = m.args[0].s;
  const int bank = name == "internal" ? kInternalBank : name == "card" ? kCardBank : -1;
  // Preset numbers are 1-based on the wire and slots 0-based, so preset 1 is slot 0.
  const int slot = m.args[1].i - 1;
  if (bank < 0) return Refused("The bank is \"internal\" or \"card\", not \"" + name + "\".");
  if (!PresetStore::ValidSlot(bank, slot))
    return Refused("The preset is 1..60, not " + std::to_string(m.args[1].i) + ".");
  PresetStore& store = editor.presets();
  // Emptiness is checked before the lock, so an empty preset is refused that way even on a locked
  // unit.
  if (store.At(bank, slot).empty) return Refused("Empty Preset! Nothing to Recall");
  if (editor.LockState() != 0) return Refused(LockedSentence(editor));
  editor.SetUnattended(true);
  store.RecallPreset(bank, slot);
  editor.SetUnattended(false);
  editor.ui().EditedMark(editor.model().EditedFlag || editor.model().LoadedEditedFlag);
  CommandResult r;
  for (const std::string& box : editor.TakeUnattendedBoxes())
    r.error += (r.error.empty() ? "" : " ") + box;
  return r;
}

CommandResult TakeBack(Editor& editor, bool undo) {
  if (!(undo ? editor.history().CanUndo() : editor.history().CanRedo()))
    return Refused(undo ? "Nothing to undo." : "Nothing to redo.");
  if (editor.LockState() != 0) return Refused(LockedSentence(editor));
  editor.SetUnattended(true);
  if (undo)
    editor.Undo();
  else
    editor.Redo();
  editor.SetUnattended(false);
  // Unlike Edit and Recall, the raised boxes are taken and discarded, so a completed undo or redo
  // answers with nothing.
  editor.TakeUnattendedBoxes();
  return {};
}

}  // namespace

OscMessage ParamMessage(Editor& editor, int modix, int mcix) {
  const Model& model = editor.model();
  const int value = model.Ctrl(modix, mcix).value;
  // Carries the raw step and its display text under the model's current context.
  return {"/korvan/param",
          {Int(modix), Int(mcix), Int(value),
           Str(ControlValueText(modix, mcix, value, ContextOf(model)))}};
}

CommandResult RunCommand(Editor& editor, const OscMessage& m) {
  const std::string& p = m.path;
  std::string error;
  if (p == "/korvan/param") {
    if (!Is(m, "iii")) return WrongTypes(m, "iii", "module, control, step");
    MCtrl* c = Lookup(editor, m.args[0].i, m.args[1].i, error);
    return c ? Edit(editor, *c, m.args[2].i) : Refused(error);
  }
  if (p == "/korvan/set") {
    if (!Is(m, "iis")) return WrongTypes(m, "iis", "module, control, the value as typed");
    MCtrl* c = Lookup(editor, m.args[0].i, m.args[1].i, error);
    if (!c) return Refused(error);
    // The typed text is read under the same context ParamMessage uses to display values.
    const auto step = ControlValueRead(c->modix, c->mcix, m.args[2].s, ContextOf(editor.model()));
    if (!step)
      return Refused("\"" + m.args[2].s + "\" is no value of control " +
                     ControlName(c->modix, c->mcix) + ".");
    return Edit(editor, *c, *step);
  }
  if (p == "/korvan/get") {
    if (!Is(m, "ii")) return WrongTypes(m, "ii", "module, control");
    MCtrl* c = Lookup(editor, m.args[0].i, m.args[1].i, error);
    if (!c) return Refused(error);
    CommandResult r;
    r.replies.push_back(ParamMessage(editor, c->modix, c->mcix));
    return r;
  }
  if (p == "/korvan/recall") return Recall(editor, m);
  if (p == "/korvan/undo" || p == "/korvan/redo") {
    // Any argument makes the message wrong; the refusal says it takes no arguments.
    if (!m.args.empty()) return WrongTypes(m, "no arguments", "none");
    return TakeBack(editor, p == "/korvan/undo");
  }
  if (p == "/korvan/ab") {
    if (!m.args.empty()) return WrongTypes(m, "no arguments", "none");
    if (editor.LockState() != 0) return Refused(LockedSentence(editor));
    // No unattended bracket and no asks-first or enabled check here: only the lock is tested.
    editor.SwitchAB();
    return {};
  }
  if (p == "/korvan/subscribe" || p == "/korvan/unsubscribe") {
    CommandResult r;
    // Arguments are ignored; the server keeps the deadline.
    r.subscription = p == "/korvan/subscribe" ? Sub::Subscribe : Sub::Unsubscribe;
    return r;
  }
  std::string what;
  if (const int modix = NamedModule(p, what); modix >= 0) {
    if (what == "gain") {
      // Exactly one argument of tag f, i, d or h is accepted; NaN and infinities are refused as
      // wrong types.
      const auto db = m.args.size() == 1 ? Number(m.args[0]) : std::nullopt;
      if (!db || !std::isfinite(*db)) return WrongTypes(m, "f", "gain in dB");
      // Gain is counted in tenths of a dB from mc::kZeroDbGain: -3.5 dB gives kZeroDbGain - 35,
      // and 1.26 dB gives kZeroDbGain + 13. The clamp keeps the int cast in range; Edit's Clamp
      // sets the control's real bounds.
      const double step = std::round(static_cast<double>(*db) * 10) + mc::kZeroDbGain;
      return Edit(editor, editor.model().Ctrl(modix, mc::Level),
                  static_cast<int>(std::clamp(step, -1.0, 10000.0)));
    }
    if (what == "mute") {
      if (!Is(m, "i")) return WrongTypes(m, "i", "1 muted, 0 not");
      // Any nonzero int mutes.
      return Edit(editor, editor.model().Ctrl(modix, mc::Mute), m.args[0].i != 0 ? 1 : 0);
    }
  }
  // Also reached for a named module whose tail is neither gain nor mute.
  return Refused("Unknown address " + p + ".");
}

}  // namespace korvan::remote
