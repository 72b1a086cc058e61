/*
 * Edits the limiters of six outputs and shows the selected output's transfer curve and meters.
 * Each row has an On box, a threshold field and a release field, bound by name with the row number
 * as suffix to screen kScreenLimiter. Output r is channel 4 + r for the select buttons and colours
 * and module 5 + r in the model. Editing a row selects its output through the window's select
 * button, and the graph is repainted only for the selected output. The status limiter selector
 * follows the selected output and its on state, and is set back once another page of the parent
 * stack becomes current.
 */
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QToolButton>
#include <array>
#include <utility>

#include "editor/editor.h"
#include "model/control_ids.h"
#include "model/scales.h"
#include "ui/main_window.h"
#include "ui/named.h"
#include "ui/pages/pages.h"
#include "ui/widgets/step_field.h"
#include "ui/widgets/transfer_graph.h"
#include "ui/widgets/vu_meter.h"
#include "window/dynamics_rules.h"

namespace korvan {
namespace {

constexpr int kRowTop = 16;
constexpr int kRowPitch = 31;

// Row 0 is at y 16 and row 5 at 16 + 5 × 31 = 171.
int RowY(int r) {
  return kRowTop + r * kRowPitch;
}

class LimiterPage : public EditorPage {
 public:
  explicit LimiterPage(PageContext& context) : EditorPage(context, kScreenLimiter, "TabLimiter") {
    // Column headings for the On box, threshold field and release field, placed above the columns
    // they name.
    const std::pair<const char*, int> heads[3] = {{"On", 16}, {"Threshold", 58}, {"Release", 144}};
    for (auto [text, x] : heads) {
      auto* l = new QLabel(QString::fromLatin1(text), this);
      l->setGeometry(x, 0, 80, 14);
    }
    // One row for each output.
    for (int r = 0; r < 6; ++r) BuildRow(r);
    graph_ = new TransferGraph(
        "LimGraph", QStringLiteral("Transfer curve of the selected output's limiter"), this,
        [this] {
          // Output r is module 5 + r, so output 0 reads the limiter threshold of module 5.
          return LimiterCurve(
              ctx.editor.model().Ctrl(5 + ctx.selectedOutput, mc::LimitThreshold).value);
        },
        [this] {
          // The colour index is output plus 4, the same channel numbering the select buttons use.
          const Rgb c = kChannelColours[ctx.window.ColourIndex(4 + ctx.selectedOutput)];
          return QColor(c.r, c.g, c.b);
        });
    graph_->move(256, 6);

    // The output level and the limiter's gain reduction.
    auto* panel = Named(new QWidget(this), "LimVuPanel");
    panel->setGeometry(462, 6, 24, 180);
    // meters_[0] shows the output level and meters_[1], 14 pixels to the right, the gain
    // reduction.
    meters_[0] = new TVuMeter(panel);
    ConfigureMeter(*meters_[0], MeterInstance::LimVu1);
    meters_[1] = new TVuMeter(panel);
    ConfigureMeter(*meters_[1], MeterInstance::LimVu2);
    meters_[1]->move(14, 0);
  }

  void MetersChanged(const MeterValues& values) override {
    // values.lim is indexed in the same order as meters_.
    for (int i = 0; i < 2; ++i) meters_[i]->SetProgress(values.lim[i]);
  }

  void PageShown() override {
    for (int c = 0; c < kChannelCount; ++c) {
      // Only outputs can be chosen, and the selected output's button appears pressed.
      ctx.window.selectButton(c)->setEnabled(c >= 4);
      ctx.window.SetSelectPressed(c, c == 4 + ctx.selectedOutput);
    }
    WatchHiding();
    EditorPage::PageShown();
    // Run after the base PageShown, so the meter shows the selected output whenever the page is
    // shown.
    UpdateMeterChannel();
    graph_->update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    PaintGraphFrame(p, LimiterAxisLabels(), kLimiterFrame);
  }

 private:
  // The meter channel is "none" as soon as another page is made current.
  void WatchHiding() {
    auto* stack = qobject_cast<QStackedWidget*>(parentWidget());
    // watching_ makes the connection only once. Without a stack parent nothing is watched, and the
    // next show tries again.
    if (!stack || watching_) return;
    watching_ = true;
    connect(stack, &QStackedWidget::currentChanged, this, [this, stack] {
      if (stack->currentWidget() != this)
        ctx.editor.status().limSelector = LimiterMeterChannel(false, ctx.selectedOutput, false);
    });
  }
  BRWin* Binding(const std::string& control) {
    return ScreenBinding(ctx.screens, kScreenLimiter, control);
  }

  void BuildRow(int r) {
    // Names carry the 1-based row number, so row 0 uses LimitOn1, ThresDB1 and LimRel1.
    const std::string n = std::to_string(r + 1);
    auto* label = new QLabel(QString::number(r + 1), this);
    label->setGeometry(2, RowY(r), 12, 21);

    auto* on = Named(new QCheckBox(this), ("LimitOn" + n).c_str(),
                     QStringLiteral("Limiter of output %1 on").arg(r + 1));
    on->setGeometry(18, RowY(r), 30, 21);
    BRWin* onBinding = Binding("LimitOn" + n);
    onBinding->SetRefresh([this, on](BRWin&, int v) {
      // Keeps the toggled handler below from sending the refreshed value back.
      RefreshGuard guard(ctx.screens);
      on->setChecked(v != 0);
    });
    connect(on, &QCheckBox::toggled, this, [this, r, onBinding](bool ticked) {
      if (ctx.screens.Refreshing) return;
      // The edit is sent before the selection changes and before the meter channel is recomputed
      // from the model's LimitOn.
      onBinding->Edit(ticked ? 1 : 0);
      Select(r);
      UpdateMeterChannel();
    });

    auto* threshold = new StepField(
        ctx, this, ("ThresDB" + n).c_str(), ("ThresSpin" + n).c_str(),
        QStringLiteral("Limiter threshold of output %1").arg(r + 1), Binding("ThresDB" + n),
        {[this](int v) { return Qs(LimiterThresholdScale::Format(v, ctx.number)); },
         [this](const QString& t) {
           return LimiterThresholdScale::Read(t.toStdString(), ctx.number);
         },
         LimiterThresholdScale::kSteps - 1});
    threshold->Place(50, RowY(r), 70);
    // Only the selected output's curve is drawn, so a change in its row repaints the graph and a
    // change in any other row selects that output.
    threshold->changed = [this, r](int) {
      if (r == ctx.selectedOutput)
        graph_->update();
      else
        Select(r);
    };
    Binding("ThresDB" + n)->SetRefresh([this, r, threshold](BRWin&, int v) {
      threshold->Show(v);
      // A refresh repaints the graph only when the row is the one drawn.
      if (r == ctx.selectedOutput) graph_->update();
    });

    auto* release = new StepField(
        ctx, this, ("LimRel" + n).c_str(), ("LimRelSpin" + n).c_str(),
        QStringLiteral("Limiter release of output %1").arg(r + 1), Binding("LimRel" + n),
        {[this](int v) { return Qs(ReleaseScale::Format(v, ctx.number)); },
         [this](const QString& t) { return ReleaseScale::Read(t.toStdString(), ctx.number); },
         ReleaseScale::kSteps - 1});
    release->Place(138, RowY(r), 70);
    // Release does not shape the curve, so a change only selects the row's output.
    release->changed = [this, r](int) { Select(r); };
    Binding("LimRel" + n)->SetRefresh([release](BRWin&, int v) { release->Show(v); });
  }

  // The user's edit of a row selects its output, as its select button does.
  void Select(int output) {
    // When LimiterSelectionAfter gives no output, nothing happens. Otherwise the select button of
    // channel 4 + output is clicked as if by the user.
    if (auto next = LimiterSelectionAfter(output, ctx.selectedOutput, true))
      ctx.window.SelectButtonClicked(4 + *next);
  }

  void UpdateMeterChannel() {
    // The meter channel depends on whether the selected output's limiter is on, read from module 5
    // + selectedOutput.
    const bool on = ctx.editor.model().Ctrl(5 + ctx.selectedOutput, mc::LimitOn).value != 0;
    ctx.editor.status().limSelector = LimiterMeterChannel(true, ctx.selectedOutput, on);
  }

  TransferGraph* graph_ = nullptr;
  std::array<TVuMeter*, 2> meters_{};
  bool watching_ = false;
};

}  // namespace

EditorPage* MakeLimiterPage(PageContext& context) {
  return new LimiterPage(context);
}

}  // namespace korvan
