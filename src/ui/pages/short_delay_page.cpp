/*
 * Builds the Short Delay page: six output rows, each with a short-delay field, a phase field and a
 * polarity box, plus a track with one handle per row. Drags and arrow keys on a handle go through
 * SetDelay, which updates the field, the handle, the parameter and the handle's description in
 * that order. Field edits and refreshes call Layout, which places every handle again from the
 * model. Delay text depends on ctx.delayDisplayMode, so PageShown rewrites the fields.
 */
#include <QCheckBox>
#include <QLabel>
#include <QToolButton>
#include <array>
#include <utility>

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

constexpr int kTrackLeft = 290;
constexpr int kRowTop = 16;
constexpr int kRowPitch = 31;

// Row r's top is 16 + 31r; for example, row 5 is at 171.
int RowY(int r) {
  return kRowTop + r * kRowPitch;
}

class ShortDelayPage : public EditorPage {
 public:
  explicit ShortDelayPage(PageContext& context)
      : EditorPage(context, kScreenShortDelay, "TabShortDelay") {
    const std::pair<const char*, int> heads[3] = {
        {"Short Delay", 16}, {"Phase", 106}, {"Polarity inv.", 186}};
    for (auto [text, x] : heads) {
      auto* l = new QLabel(QString::fromLatin1(text), this);
      l->setGeometry(x, 0, 100, 14);
    }
    for (int r = 0; r < 6; ++r) {
      const std::string n = std::to_string(r + 1);
      auto* label = new QLabel(QString::number(r + 1), this);
      label->setGeometry(2, RowY(r), 12, 21);
      // Scales() is built on every call, so the delay text follows the current display mode and
      // time step sizes. Values run from 0 to kShortDelayMax.
      delays_[r] = new StepField(ctx, this, ("SDelay" + n).c_str(), ("SDelaySpin" + n).c_str(),
                                 QStringLiteral("Short delay of output %1").arg(r + 1),
                                 Binding("SDelay" + n),
                                 {[this](int v) { return Qs(Scales().FormatShortDelay(v)); },
                                  [this](const QString& t) {
                                    return Scales().ReadDelay(t.toStdString(), DelayKind::Short);
                                  },
                                  kShortDelayMax});
      delays_[r]->Place(16, RowY(r), 72);
      // Layout uses every row's source and delay, so a change to one delay places all the handles
      // again.
      delays_[r]->changed = [this](int) { Layout(); };
      StepField* delay = delays_[r];
      Binding("SDelay" + n)->SetRefresh([this, delay](BRWin&, int v) {
        delay->Show(v);
        Layout();
      });

      phases_[r] = new StepField(
          ctx, this, ("Phase" + n).c_str(), ("PhaseSpin" + n).c_str(),
          QStringLiteral("Phase of output %1").arg(r + 1), Binding("Phase" + n),
          {[](int v) { return Qs(DelayScales::FormatPhase(v)); },
           [](const QString& t) { return DelayScales::ReadPhase(t.toStdString()); }, kPhaseMax});
      phases_[r]->Place(106, RowY(r), 56);
      StepField* phase = phases_[r];
      Binding("Phase" + n)->SetRefresh([phase](BRWin&, int v) { phase->Show(v); });

      auto* pol =
          Named(new QCheckBox(QStringLiteral("  %1 ").arg(r + 1), this), ("InvPol" + n).c_str(),
                QStringLiteral("Invert the polarity of output %1").arg(r + 1));
      pol->setGeometry(196, RowY(r), 60, 21);
      BRWin* b = Binding("InvPol" + n);
      b->SetRefresh([this, pol](BRWin&, int v) {
        RefreshGuard guard(ctx.screens);
        pol->setChecked(v != 0);
      });
      connect(pol, &QCheckBox::toggled, this, [this, b](bool on) {
        if (!ctx.screens.Refreshing) b->Edit(on ? 1 : 0);
      });
    }
    // Each handle row starts 2 pixels above its field row.
    std::array<int, 6> tops{};
    for (int r = 0; r < 6; ++r) tops[r] = RowY(r) - 2;
    track_ = new HandleTrack("S", tops, this);
    track_->setGeometry(kTrackLeft, 0, kHandleTrackWidth, 206);
    connect(track_, &HandleTrack::dragged, this, &ShortDelayPage::Dragged);
    // A drag is one undo step, named after the delay it moves.
    connect(track_, &HandleTrack::dragStarted, this, [this](int row) {
      const BRWin* b = Binding("SDelay" + std::to_string(row + 1));
      ctx.editor.history().BeginGesture(ParameterCaption(b->modix, b->mcix));
    });
    connect(track_, &HandleTrack::dragEnded, this, [this] { ctx.editor.history().EndGesture(); });
    // The callback returns false when MoveHandleByKey gives no move for the key. Press counts the
    // key in the run even at a limit, where the step is unchanged and no edit is made.
    track_->keyMoved = [this](int row, HandleKey key, bool tenSteps) {
      const BRWin* b = RowBinding(row);
      const std::optional<HandleKeyMove> move =
          MoveHandleByKey(key, tenSteps, {b->Value(), kShortDelayMax});
      if (!move) return false;
      keyRun_.Press(ParameterCaption(b->modix, b->mcix));
      if (move->step != b->Value()) SetDelay(row, move->step);
      return true;
    };
    track_->keyRunEnded = [this] { keyRun_.End(); };
  }

  // Only the output channels (4 and up) are enabled, and all of them are pressed.
  void PageShown() override {
    EditorPage::PageShown();
    for (int c = 0; c < kChannelCount; ++c) {
      ctx.window.selectButton(c)->setEnabled(c >= 4);
      ctx.window.SetSelectPressed(c, c >= 4);
    }
    for (StepField* f : delays_) f->Rewrite();
    for (StepField* f : phases_) f->Rewrite();
    Layout();
  }

  // Another page's change of display mode reaches this page only when it is current; otherwise
  // PageShown rewrites the text when it is next shown.
  void DelayDisplayChanged() override {
    if (ctx.window.currentPage() == this) PageShown();
  }

 private:
  BRWin* Binding(const std::string& control) {
    return ScreenBinding(ctx.screens, kScreenShortDelay, control);
  }
  DelayScales Scales() const {
    return DelayScales(static_cast<DelayDisplay>(ctx.delayDisplayMode),
                       TimeStepSizes(ctx.editor.model()), ctx.number);
  }

  // Output r's routing and short delay are read from Ctrl(5 + r, …). LayoutShortHandles places the
  // handles from both of them.
  void Layout() {
    const Model& m = ctx.editor.model();
    std::array<int, 6> sources{}, delays{};
    for (int r = 0; r < 6; ++r) {
      sources[r] = m.Ctrl(5 + r, mc::Routing).value;
      delays[r] = m.Ctrl(5 + r, mc::ShortDelay).value;
    }
    track_->Layout(LayoutShortHandles(sources, delays));
    for (int r = 0; r < 6; ++r) Describe(r);
  }

  BRWin* RowBinding(int row) { return Binding("SDelay" + std::to_string(row + 1)); }
  void Describe(int row) {
    const BRWin* b = RowBinding(row);
    track_->DescribeRow(row, Qs(ParameterCaption(b->modix, b->mcix) + ": " +
                                Scales().FormatShortDelay(b->Value())));
  }

  void Dragged(int row, int handleLeft, int mouseX) {
    // DragSteps turns the handle's left edge and the mouse x into a step, capped at
    // kShortDelayMax.
    SetDelay(row, DragSteps(handleLeft, mouseX, kShortHandleScale, kShortDelayMax));
  }

  // A delay set by its handle: field, handle, parameter.
  void SetDelay(int row, int steps) {
    delays_[row]->Show(steps);
    track_->MoveRow(row, HandleLeft(steps, kShortHandleScale));
    RowBinding(row)->Edit(steps);
    Describe(row);
  }

  std::array<StepField*, 6> delays_{};
  std::array<StepField*, 6> phases_{};
  HandleTrack* track_ = nullptr;
  // Groups a run of handle key presses into one undo step under the parameter's caption, until
  // keyRunEnded calls End.
  KeyRun keyRun_{ctx.editor.history()};
};

}  // namespace

EditorPage* MakeShortDelayPage(PageContext& context) {
  return new ShortDelayPage(context);
}

}  // namespace korvan
