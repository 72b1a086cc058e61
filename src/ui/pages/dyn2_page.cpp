/*
 * Edits the shown channel's dynamic EQ threshold, ratio, attack and release, with a transfer-curve
 * graph and three meters. Each control is bound to screen kScreenDyn2 through a binding looked up
 * by control name. User edits go out through the binding's Edit, and values from the device come
 * back through SetRefresh callbacks that update the widget and repaint the graph. The graph works
 * out its curve straight from the model controls of module shownChannel + 1. Showing the page
 * points the status meter selector at the shown channel, and the selector is set back once another
 * page of the parent stack becomes current.
 */
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QToolButton>
#include <array>

#include "editor/editor.h"
#include "model/control_ids.h"
#include "model/list_scales.h"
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

class Dyn2Page : public EditorPage {
 public:
  explicit Dyn2Page(PageContext& context) : EditorPage(context, kScreenDyn2, "TabDyn2") {
    // Places a 100 by 16 caption at x 8 and the given y. Each control sits 16 pixels below its
    // caption.
    auto caption = [this](const char* text, int y) {
      auto* l = new QLabel(QString::fromLatin1(text), this);
      l->setGeometry(8, y, 100, 16);
    };
    caption("Threshold", 4);
    // Steps run from 0 to kSteps - 1. Text is formatted and read back using the context's number
    // format.
    threshold_ = new StepField(
        ctx, this, "DynThresDB", "DynThresSpin", QStringLiteral("Threshold"), Binding("DynThresDB"),
        {[this](int v) { return Qs(DynThresholdScale::Format(v, ctx.number)); },
         [this](const QString& t) { return DynThresholdScale::Read(t.toStdString(), ctx.number); },
         DynThresholdScale::kSteps - 1});
    threshold_->Place(8, 20, 80);
    // The transfer curve depends on the threshold, so any change repaints the graph.
    threshold_->changed = [this](int) { graph_->update(); };
    Binding("DynThresDB")->SetRefresh([this](BRWin&, int v) {
      threshold_->Show(v);
      graph_->update();
    });

    caption("Ratio", 48);
    ratio_ = Named(new QComboBox(this), "Ratio", QStringLiteral("Ratio"));
    // Items are added in step order, so a combo index equals a ratio step and setCurrentIndex(v)
    // in the refresh relies on that.
    for (int i = 0; i < RatioScale::kSteps; ++i) ratio_->addItem(Qs(RatioScale::Format(i)));
    ratio_->setGeometry(8, 64, 95, 21);
    Binding("Ratio")->SetRefresh([this](BRWin&, int v) {
      // Keeps the currentIndexChanged handler below from sending the refreshed value back as an
      // edit.
      RefreshGuard guard(ctx.screens);
      ratio_->setCurrentIndex(v);
      graph_->update();
    });
    connect(ratio_, &QComboBox::currentIndexChanged, this, [this](int item) {
      // Qt reports -1 when the combo has no current item, and that is never sent.
      if (ctx.screens.Refreshing || item < 0) return;
      Binding("Ratio")->Edit(item);
      graph_->update();
    });

    caption("Attack", 92);
    attack_ = new StepField(
        ctx, this, "AtckEdit", "AtckSpin", QStringLiteral("Attack"), Binding("AtckEdit"),
        {[this](int v) { return Qs(AttackScale::Format(v, ctx.number)); },
         [this](const QString& t) { return AttackScale::Read(t.toStdString(), ctx.number); },
         AttackScale::kSteps - 1});
    attack_->Place(8, 108, 80);
    Binding("AtckEdit")->SetRefresh([this](BRWin&, int v) { attack_->Show(v); });

    caption("Release", 136);
    release_ = new StepField(
        ctx, this, "RelEdit", "RelSpin", QStringLiteral("Release"), Binding("RelEdit"),
        {[this](int v) { return Qs(ReleaseScale::Format(v, ctx.number)); },
         [this](const QString& t) { return ReleaseScale::Read(t.toStdString(), ctx.number); },
         ReleaseScale::kSteps - 1});
    release_->Place(8, 152, 80);
    Binding("RelEdit")->SetRefresh([this](BRWin&, int v) { release_->Show(v); });

    graph_ = new TransferGraph(
        "Dyn2Graph", QStringLiteral("Transfer curve of the dynamic EQ"), this,
        [this] {
          // The curve is worked out on each paint from the model's dynamic EQ gain, threshold and
          // ratio of module shownChannel + 1.
          const Model& m = ctx.editor.model();
          const int module = ctx.shownChannel + 1;
          return Dyn2Curve(m.Ctrl(module, mc::DynEqGain).value,
                           m.Ctrl(module, mc::DynThreshold).value,
                           m.Ctrl(module, mc::DynRatio).value);
        },
        [this] {
          // The colour follows the window's colour index for the shown channel.
          const Rgb c = kChannelColours[ctx.window.ColourIndex(ctx.shownChannel)];
          return QColor(c.r, c.g, c.b);
        });
    graph_->move(168, 6);

    // The level, and the dynamic EQ's momentary gain up (above) and down (below).
    auto* panel = Named(new QWidget(this), "DynVuPanel");
    panel->setGeometry(372, 6, 24, 180);
    const MeterInstance kinds[3] = {MeterInstance::DynVu1, MeterInstance::DynVu2,
                                    MeterInstance::DynVu3};
    const QPoint at[3] = {{0, 0}, {14, 0}, {14, 90}};
    // The three meters take the kinds and positions at the same index.
    for (int i = 0; i < 3; ++i) {
      meters_[i] = new TVuMeter(panel);
      ConfigureMeter(*meters_[i], kinds[i]);
      meters_[i]->move(at[i]);
    }
  }

  void MetersChanged(const MeterValues& values) override {
    // values.dyn is indexed in the same order as meters_, that is DynVu1, DynVu2, DynVu3.
    for (int i = 0; i < 3; ++i) meters_[i]->SetProgress(values.dyn[i]);
  }

  void PageShown() override {
    for (int c = 0; c < kChannelCount; ++c) {
      // Every channel can be chosen on this page, and only the shown channel's button appears
      // pressed.
      ctx.window.selectButton(c)->setEnabled(true);
      ctx.window.SetSelectPressed(c, c == ctx.shownChannel);
    }
    WatchHiding();
    EditorPage::PageShown();
    // Set after the base PageShown, and set back by the watch from WatchHiding when another page
    // becomes current.
    ctx.editor.status().dynSelector = Dyn2MeterChannel(true, ctx.shownChannel);
    graph_->update();
  }

 protected:
  // Draws the axis labels and frame on the page itself, around the TransferGraph child widget.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    PaintGraphFrame(p, Dyn2AxisLabels(), kDyn2Frame);
  }

 private:
  // The meter channel is "none" as soon as another page is made current.
  void WatchHiding() {
    auto* stack = qobject_cast<QStackedWidget*>(parentWidget());
    // watching_ makes the connection only once however often the page is shown. Without a stack
    // parent nothing is watched, and the next show tries again.
    if (!stack || watching_) return;
    watching_ = true;
    connect(stack, &QStackedWidget::currentChanged, this, [this, stack] {
      if (stack->currentWidget() != this)
        ctx.editor.status().dynSelector = Dyn2MeterChannel(false, ctx.shownChannel);
    });
  }
  // Finds the binding of the named control on screen kScreenDyn2.
  BRWin* Binding(const char* control) { return ScreenBinding(ctx.screens, kScreenDyn2, control); }

  StepField* threshold_ = nullptr;
  StepField* attack_ = nullptr;
  StepField* release_ = nullptr;
  QComboBox* ratio_ = nullptr;
  TransferGraph* graph_ = nullptr;
  // In the order DynVu1, DynVu2, DynVu3, matching values.dyn.
  std::array<TVuMeter*, 3> meters_{};
  bool watching_ = false;
};

}  // namespace

EditorPage* MakeDyn2Page(PageContext& context) {
  return new Dyn2Page(context);
}

}  // namespace korvan
