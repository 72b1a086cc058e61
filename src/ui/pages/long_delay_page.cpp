/*
 * Edits the long delays of four inputs (A, B, C and Sum) and six outputs, each row with a step
 * field and an On box bound by name to screen kScreenLongDelay, and shows the delays as handles on
 * a HandleTrack. outputsShown_ chooses which side the handles, RowBinding and SetDelay refer to,
 * and a select button of channel 4 or above switches to outputs. Handle drags and key moves go
 * through SetDelay, which updates the field, the handle, the binding and the handle's description
 * together. Refreshes and field edits relay all handles through Layout from the model's routing
 * and delays. A drag or a run of key moves becomes a single undo step.
 */
#include "ui/pages/long_delay_page.h"

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>
#include <algorithm>
#include <array>

#include "editor/editor.h"
#include "model/control_ids.h"
#include "model/control_names.h"
#include "model/delay_scales.h"
#include "ui/main_window.h"
#include "ui/named.h"
#include "ui/pages/pages.h"
#include "ui/widgets/handle_focus.h"
#include "ui/widgets/handle_track.h"
#include "ui/widgets/step_field.h"

namespace korvan {
namespace {

// The handle track starts at x 290, to the right of all fields.
constexpr int kTrackLeft = 290;
constexpr int kRowTop = 16;
constexpr int kRowPitch = 31;
// Input row 3 is the sum input. These letters also form the control names, such as DelayA and
// DelaySum.
constexpr const char* kInputs[4] = {"A", "B", "C", "Sum"};

int RowY(int r) {
  return kRowTop + r * kRowPitch;
}

class LongDelayPage : public EditorPage {
 public:
  explicit LongDelayPage(PageContext& context)
      : EditorPage(context, kScreenLongDelay, "TabLongDelay") {
    auto* inHead = new QLabel(QStringLiteral("In Delay"), this);
    inHead->setGeometry(30, 0, 100, 14);
    auto* outHead = new QLabel(QStringLiteral("Out Delay"), this);
    outHead->setGeometry(162, 0, 100, 14);
    // One scale is shared by all fields. Its lambdas build Scales() on each call, so they follow
    // changes of the delay display mode.
    const StepField::Scale scale = Scale();
    for (int c = 0; c < 4; ++c) {
      // The binding and object name of input c, for example DelayA for c 0.
      const std::string box = std::string("Delay") + kInputs[c];
      auto* label = new QLabel(QString::fromLatin1(kInputs[c]), this);
      label->setGeometry(1, RowY(c), 29, 21);
      inputs_[c] = new StepField(
          ctx, this, box.c_str(), ("DelaySpin" + std::string(kInputs[c])).c_str(),
          QStringLiteral("Delay of input %1").arg(QLatin1String(kInputs[c])), Binding(box), scale);
      inputs_[c]->Place(30, RowY(c), 60);
      Wire(inputs_[c], box, false);
      // Named cbInDelOn1 to cbInDelOn4, by 1-based input number.
      inOn_[c] = OnBox(("cbInDelOn" + std::to_string(c + 1)).c_str(),
                       QStringLiteral("Delay of input %1 on").arg(QLatin1String(kInputs[c])), 108,
                       RowY(c));
    }
    for (int r = 0; r < 6; ++r) {
      const std::string n = std::to_string(r + 1);
      auto* label = new QLabel(QString::number(r + 1), this);
      label->setGeometry(150, RowY(r), 12, 21);
      outputs_[r] = new StepField(ctx, this, ("LDelay" + n).c_str(), ("LDelaySpin" + n).c_str(),
                                  QStringLiteral("Delay of output %1").arg(r + 1),
                                  Binding("LDelay" + n), scale);
      outputs_[r]->Place(162, RowY(r), 64);
      Wire(outputs_[r], "LDelay" + n, true);
      outOn_[r] = OnBox(("cbOutDelOn" + n).c_str(),
                        QStringLiteral("Delay of output %1 on").arg(r + 1), 244, RowY(r));
    }
    // The stack link box sits on row 5's line, below the four input rows, and is widened from
    // OnBox's 40 pixels to fit its text.
    stackLink_ = OnBox("cbDelLinkOn", QStringLiteral("Stack Link"), 4, RowY(5));
    stackLink_->setText(QStringLiteral("Stack Link"));
    stackLink_->setGeometry(4, RowY(5), 120, 21);

    std::array<int, 6> tops{};
    // Each handle row starts 2 pixels above its field row: 14, 45, 76 and so on.
    for (int r = 0; r < 6; ++r) tops[r] = RowY(r) - 2;
    track_ = new HandleTrack("", tops, this);
    track_->setGeometry(kTrackLeft, 0, kHandleTrackWidth, 206);
    connect(track_, &HandleTrack::dragged, this, &LongDelayPage::Dragged);
    // A drag is one undo step, named after the delay it moves.
    connect(track_, &HandleTrack::dragStarted, this, [this](int row) {
      const BRWin* b = RowBinding(row);
      // The undo step is named after the module and control of the row's current binding, which
      // depends on the side shown.
      ctx.editor.history().BeginGesture(ParameterCaption(b->modix, b->mcix));
    });
    connect(track_, &HandleTrack::dragEnded, this, [this] { ctx.editor.history().EndGesture(); });
    track_->keyMoved = [this](int row, HandleKey key, bool tenSteps) {
      // With inputs shown, rows 4 and 5 have no input, so the key is reported as not handled.
      if (!outputsShown_ && row > 3) return false;
      const BRWin* b = RowBinding(row);
      const std::optional<HandleKeyMove> move =
          MoveHandleByKey(key, tenSteps, {b->Value(), kLongDelayMax});
      // MoveHandleByKey works out the new step from the key, the current value and kLongDelayMax.
      // When it gives none, the key is not handled.
      if (!move) return false;
      keyRun_.Press(ParameterCaption(b->modix, b->mcix));
      // The key run is pressed even when the step does not change, but the delay is only sent when
      // it does.
      if (move->step != b->Value()) SetDelay(row, move->step);
      return true;
    };
    track_->keyRunEnded = [this] { keyRun_.End(); };
  }

  // Only records the side. It takes effect at the next PageShown, Layout or EnableSide.
  void SetOutputs(bool outputs) { outputsShown_ = outputs; }

  void PageShown() override {
    EditorPage::PageShown();
    for (int c = 0; c < kChannelCount; ++c) {
      ctx.window.selectButton(c)->setEnabled(true);
      // Buttons of channels 4 and above appear pressed when outputs are shown, the others when
      // inputs are shown.
      ctx.window.SetSelectPressed(c, outputsShown_ ? c >= 4 : c < 4);
    }
    // Fields are rewritten before the handles are relaid, so both use the current display mode.
    RewriteAll();
    Layout();
    EnableSide();
  }

  void SelectButton(int channel) override {
    // Channels 4 and above mean the output side.
    outputsShown_ = channel >= 4;
    Layout();
    EnableSide();
  }

  void DelayDisplayChanged() override {
    // Rebuilds the display only when this page is current. A hidden page catches up at its next
    // PageShown.
    if (ctx.window.currentPage() == this) PageShown();
  }

 private:
  BRWin* Binding(const std::string& control) {
    return ScreenBinding(ctx.screens, kScreenLongDelay, control);
  }
  DelayScales Scales() const {
    // Built fresh from the context's display mode, the model's time step sizes and the number
    // format, so it never holds values that have gone stale.
    return DelayScales(static_cast<DelayDisplay>(ctx.delayDisplayMode),
                       TimeStepSizes(ctx.editor.model()), ctx.number);
  }
  StepField::Scale Scale() {
    return {
        [this](int v) { return Qs(Scales().FormatLongDelay(v)); },
        [this](const QString& t) { return Scales().ReadDelay(t.toStdString(), DelayKind::Long); },
        kLongDelayMax};
  }

  void Wire(StepField* field, const std::string& control, bool output) {
    // Any refreshed delay can move any handle, so the whole track is relaid.
    Binding(control)->SetRefresh([this, field](BRWin&, int v) {
      field->Show(v);
      Layout();
    });
    field->changed = [this, output](int) {
      // A field edit relays the handles only when that field's side is on the track.
      if (output == outputsShown_) Layout();
    };
  }

  QCheckBox* OnBox(const char* name, const QString& description, int x, int y) {
    auto* box = Named(new QCheckBox(QStringLiteral("On"), this), name, description);
    box->setGeometry(x, y, 40, 21);
    // The binding has the same name as the box's object name.
    BRWin* b = Binding(name);
    b->SetRefresh([this, box](BRWin&, int v) {
      RefreshGuard guard(ctx.screens);
      box->setChecked(v != 0);
    });
    connect(box, &QCheckBox::toggled, this, [this, b](bool on) {
      if (!ctx.screens.Refreshing) b->Edit(on ? 1 : 0);
    });
    return box;
  }

  void RewriteAll() {
    // Brings every field's text up to date, for example after the display mode changed.
    for (StepField* f : inputs_) f->Rewrite();
    for (StepField* f : outputs_) f->Rewrite();
  }

  void Layout() {
    const Model& m = ctx.editor.model();
    std::array<int, 6> sources{}, outs{};
    std::array<int, 4> ins{};
    for (int r = 0; r < 6; ++r) {
      // Output r is module 5 + r. Its routing source and long delay go with the input delays of
      // modules 1 to 4 into LayoutLongHandles.
      sources[r] = m.Ctrl(5 + r, mc::Routing).value;
      outs[r] = m.Ctrl(5 + r, mc::LongDelay).value;
    }
    for (int c = 0; c < 4; ++c) ins[c] = m.Ctrl(1 + c, mc::LongDelay).value;
    track_->Layout(LayoutLongHandles(outputsShown_, sources, outs, ins));
    // Rows 0 to 5 are described when outputs are shown, rows 0 to 3 when inputs are.
    for (int r = 0; r < (outputsShown_ ? 6 : 4); ++r) Describe(r);
  }

  void Describe(int row) {
    const BRWin* b = RowBinding(row);
    track_->DescribeRow(
        row, Qs(ParameterCaption(b->modix, b->mcix) + ": " + Scales().FormatLongDelay(b->Value())));
  }

  void EnableSide() {
    // The side is taken from whether channel 4's select button is checked. That side's fields and
    // boxes are enabled and the other side's disabled.
    const bool outputs = ctx.window.selectButton(4)->isChecked();
    for (int r = 0; r < 6; ++r) {
      outputs_[r]->SetEnabled(outputs);
      outOn_[r]->setEnabled(outputs);
    }
    stackLink_->setEnabled(outputs);
    for (int c = 0; c < 4; ++c) {
      inputs_[c]->SetEnabled(!outputs);
      inOn_[c]->setEnabled(!outputs);
    }
  }

  void Dragged(int row, int handleLeft, int mouseX) {
    // With inputs shown, drags on rows 4 and 5 are ignored.
    if (!outputsShown_ && row > 3) return;
    // DragSteps converts the handle's left edge and the mouse x into steps using kLongHandleScale
    // and kLongDelayMax.
    SetDelay(row, DragSteps(handleLeft, mouseX, kLongHandleScale, kLongDelayMax));
  }

  // A delay set by its handle: field, handle, parameter.
  void SetDelay(int row, int steps) {
    // The row indexes the array of the side shown. Callers ignore rows above 3 while inputs are
    // shown.
    StepField* field = outputsShown_ ? outputs_[row] : inputs_[row];
    field->Show(steps);
    track_->MoveRow(row, HandleLeft(steps, kLongHandleScale));
    // The field and handle are updated before the edit is sent, and the description after it.
    RowBinding(row)->Edit(steps);
    Describe(row);
  }

  BRWin* RowBinding(int row) {
    // Output rows map to LDelay1 to LDelay6. Input rows are capped at 3, so row 5 with inputs
    // shown maps to DelaySum.
    return outputsShown_ ? Binding("LDelay" + std::to_string(row + 1))
                         : Binding(std::string("Delay") + kInputs[std::min(row, 3)]);
  }

  bool outputsShown_ = false;
  std::array<StepField*, 4> inputs_{};
  std::array<StepField*, 6> outputs_{};
  std::array<QCheckBox*, 4> inOn_{};
  std::array<QCheckBox*, 6> outOn_{};
  QCheckBox* stackLink_ = nullptr;
  HandleTrack* track_ = nullptr;
  // Groups the key moves of one run into a single undo step on the editor's history.
  KeyRun keyRun_{ctx.editor.history()};
};

}  // namespace

void SetLongDelayPanel(EditorPage* page, bool outputs) {
  // Does nothing when the page is not a LongDelayPage.
  if (auto* p = dynamic_cast<LongDelayPage*>(page)) p->SetOutputs(outputs);
}

EditorPage* MakeLongDelayPage(PageContext& context) {
  return new LongDelayPage(context);
}

}  // namespace korvan
