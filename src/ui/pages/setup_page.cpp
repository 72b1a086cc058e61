/*
 * Builds the Sum / Setup page. It holds the output configuration, the output and input stereo
 * links, the A + B source, mute at power-on, the summer with its diagram and three gains, and the
 * Delay Correction group. Each control is bound by name to a kScreenSetup binding through Bind. A
 * binding's refresh moves the widget inside a RefreshGuard, through SetChecked or SetIndex. Each
 * change handler returns while Refreshing, so a refresh never writes the parameter back. Both
 * stereo links pass through dialogs built in the constructor, whose OK and Cancel callbacks either
 * write the parameter or put the widget back.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>
#include <array>

#include "editor/editor.h"
#include "model/control_ids.h"
#include "model/list_scales.h"
#include "model/scales.h"
#include "ui/main_window.h"
#include "ui/named.h"
#include "ui/pages/pages.h"
#include "ui/stereo_link_dialogs.h"
#include "ui/widgets/step_field.h"
#include "window/setup_rules.h"

namespace korvan {
namespace {

class SetupPage : public EditorPage {
 public:
  // The dialogs' callbacks are set after the Build steps because they use stereoLink_ and
  // inStereoLink_, which those steps create.
  explicit SetupPage(PageContext& context) : EditorPage(context, kScreenSetup, "TabSetup") {
    outLink_ = new OutStLinkForm(&ctx.window);
    inLink_ = new InStLinkForm(&ctx.window);
    BuildModes();
    BuildSummer();
    BuildDelayCorrection();
    // The box is ticked under a guard, so its toggled handler does not run again before 1 is
    // written.
    outLink_->onOk = [this] {
      SetChecked(stereoLink_, true);
      Bind("StereoLink").Edit(1);
    };
    // This untick has no guard, so the toggled handler runs again with on false.
    outLink_->onCancel = [this] { stereoLink_->setChecked(false); };
    inLink_->onOk = [this](int item) {
      Bind("InStereoLink").Edit(item);
      SetIndex(inStereoLink_, item);
    };
    // Cancel puts the list back to the InStereoLink value the model holds, so the pick is dropped.
    inLink_->onCancel = [this] { SetIndex(inStereoLink_, Setup(mc::InStereoLink)); };
  }

  // Channels are not selectable here: every select button is unpressed and disabled.
  void PageShown() override {
    EditorPage::PageShown();
    for (int c = 0; c < kChannelCount; ++c) {
      ctx.window.SetSelectPressed(c, false);
      ctx.window.selectButton(c)->setEnabled(false);
    }
  }

 private:
  // The pointer from ScreenBinding is dereferenced, so control must name a binding of
  // kScreenSetup.
  BRWin& Bind(const char* control) { return *ScreenBinding(ctx.screens, kScreenSetup, control); }
  int Setup(int mcix) const { return ctx.editor.model().SetupValue(mcix); }

  // Moves a box or list without running its handler's edit.
  void SetChecked(QCheckBox* box, bool on) {
    RefreshGuard guard(ctx.screens);
    box->setChecked(on);
  }
  void SetIndex(QComboBox* list, int item) {
    RefreshGuard guard(ctx.screens);
    list->setCurrentIndex(item);
  }

  QLabel* Caption(const char* text, int x, int y, int w = 120) {
    auto* l = new QLabel(QString::fromUtf8(text), this);
    l->setGeometry(x, y, w, 16);
    return l;
  }

  // Fills the list from the scale and gives its binding a refresh that moves the list. BuildSummer
  // and BuildDelayCorrection set another refresh on the same binding afterwards.
  QComboBox* List(const char* name, const char* caption, const ListScale& scale, int x, int y,
                  int w) {
    auto* list = Named(new QComboBox(this), name, QString::fromUtf8(caption));
    for (int i = 0; i < scale.Steps(); ++i) list->addItem(Qs(scale.Format(i)));
    list->setGeometry(x, y, w, 21);
    Bind(name).SetRefresh([this, list](BRWin&, int v) { SetIndex(list, v); });
    return list;
  }

  QCheckBox* Check(const char* name, const char* caption, int x, int y, int w) {
    auto* box =
        Named(new QCheckBox(QString::fromUtf8(caption), this), name, QString::fromUtf8(caption));
    box->setGeometry(x, y, w, 20);
    // Any nonzero value ticks the box.
    Bind(name).SetRefresh([this, box](BRWin&, int v) { SetChecked(box, v != 0); });
    return box;
  }

  void BuildModes() {
    Caption("Out Configuration", 6, 4);
    opMode_ = List("OpMode", "Out Configuration", OpModeScale, 6, 20, 120);
    // ChangeOperatingMode may ask yes/no questions through the editor's message box. The list is
    // then set, under a guard, to the item it returns, which can differ from the item picked.
    connect(opMode_, &QComboBox::currentIndexChanged, this, [this](int item) {
      if (ctx.screens.Refreshing || item < 0) return;
      const int shown =
          ChangeOperatingMode(ctx.editor.model(), item, true, [this](const std::string& q) {
            return ctx.editor.MessageBox(q, MsgIcon::Question, MsgButtons::YesNo) == MsgResult::Yes;
          });
      SetIndex(opMode_, shown);
    });

    stereoLink_ = Check("StereoLink", "Out Stereo Link", 6, 48, 140);
    connect(stereoLink_, &QCheckBox::toggled, this, [this](bool on) {
      // OutStereoLinkClicked picks the action from the new state, whether the user caused it (not
      // Refreshing), and the current OpMode. Ask opens the dialog, whose callbacks finish the
      // change.
      switch (OutStereoLinkClicked(on, !ctx.screens.Refreshing, Setup(mc::OpMode))) {
        case OutLinkAction::None:
          break;
        case OutLinkAction::Write0:
          Bind("StereoLink").Edit(0);
          break;
        case OutLinkAction::Untick:
          stereoLink_->setChecked(false);
          break;
        case OutLinkAction::Ask:
          outLink_->Open(Setup(mc::OpMode));
          break;
      }
    });

    Caption("In Stereo Link", 6, 74);
    inStereoLink_ = List("InStereoLink", "In Stereo Link", InStereoLinkScale, 6, 90, 120);
    // A pick only opens the dialog. The parameter is written in onOk, and onCancel restores the
    // list.
    connect(inStereoLink_, &QComboBox::currentIndexChanged, this, [this](int item) {
      if (ctx.screens.Refreshing || item < 0) return;
      inLink_->Open(item);
    });

    Caption("In A + B Source", 6, 118);
    auto* source = List("cbABSource", "In A + B Source", ABSourceScale, 6, 134, 120);
    connect(source, &QComboBox::currentIndexChanged, this, [this](int item) {
      if (!ctx.screens.Refreshing && item >= 0) Bind("cbABSource").Edit(item);
    });

    auto* mute = Check("MuteOuts", "Mute Outs when Power On", 6, 164, 180);
    connect(mute, &QCheckBox::toggled, this, [this](bool on) {
      if (ctx.screens.Refreshing) return;
      Bind("MuteOuts").Edit(on ? 1 : 0);
      // MuteOuts and CbDelayUnit are followed by SyncToPcExecute after their edit.
      ctx.editor.SyncToPcExecute();
    });
  }

  void BuildSummer() {
    const int x = 196;
    Caption("Sum", x, 4, 60);
    summer_ = List("Summer", "Sum", SummerScale, x, 20, 80);
    // This refresh also updates the diagram, so a summer value from any source redraws the arrows.
    Bind("Summer").SetRefresh([this](BRWin&, int v) {
      SetIndex(summer_, v);
      ShowSummer(v);
    });
    connect(summer_, &QComboBox::currentIndexChanged, this, [this](int item) {
      if (ctx.screens.Refreshing || item < 0) return;
      Bind("Summer").Edit(item);
      ShowSummer(item);
    });
    // The diagram: one arrow per input that feeds the "+".
    const char* names[3] = {"ImgSumRA", "ImgSumRB", "ImgSumRC"};
    const char* letters[3] = {"A", "B", "C"};
    // Input B uses "#a08000", as it does on the routing page.
    const char* colours[3] = {"#ff0000", "#a08000", "#0000ff"};
    for (int i = 0; i < 3; ++i) {
      auto* arrow = Named(
          new QLabel(QStringLiteral("%1 \u2500\u2500\u25B6").arg(QLatin1String(letters[i])), this),
          names[i], QStringLiteral("Input %1 feeds the sum").arg(QLatin1String(letters[i])));
      arrow->setGeometry(x + 88, 6 + i * 16, 40, 16);
      arrow->setStyleSheet(
          QStringLiteral("color: %1; font-weight: bold;").arg(QLatin1String(colours[i])));
      arrow->setVisible(false);
      sumPictures_[i] = arrow;
    }
    auto* plus = Named(new QLabel(QStringLiteral("+"), this), "Button1", QStringLiteral("Sum"));
    plus->setGeometry(x + 130, 14, 24, 24);
    plus->setAlignment(Qt::AlignCenter);
    plus->setFrameShape(QFrame::Panel);
    plus->setFrameShadow(QFrame::Raised);
    plus->setStyleSheet(QStringLiteral("font-weight: bold; color: #008000;"));

    const char* gains[3] = {"SumAGain", "SumBGain", "SumCGain"};
    const char* spins[3] = {"CSpinAgain", "CSpinBgain", "CSpinCgain"};
    const char* captions[3] = {"Sum Gain A", "Sum Gain B", "Sum Gain C"};
    // One scale is shared by all three gain fields. The lambdas read ctx.number at call time, so
    // text follows the number format in force when it is formatted or read.
    const StepField::Scale scale{
        [this](int v) { return Qs(GainScale::Format(v, ctx.number)); },
        [this](const QString& t) { return GainScale::Read(t.toStdString(), ctx.number); },
        GainScale::kSteps - 1};
    for (int i = 0; i < 3; ++i) {
      Caption(captions[i], x, 58 + i * 44, 100);
      auto* field = new StepField(ctx, this, gains[i], spins[i], QString::fromLatin1(captions[i]),
                                  &Bind(gains[i]), scale);
      field->Place(x, 74 + i * 44, 70);
      Bind(gains[i]).SetRefresh([field](BRWin&, int v) { field->Show(v); });
    }
  }

  void BuildDelayCorrection() {
    auto* group = new QGroupBox(QStringLiteral("Delay Correction"), this);
    group->setGeometry(370, 4, 180, 120);
    Caption("Air temperature", 380, 24);
    auto* corr = Check("cbTempCorr", "On", 380, 42, 50);
    corr->setAccessibleDescription(QStringLiteral("Air temperature correction On"));
    connect(corr, &QCheckBox::toggled, this, [this](bool on) {
      if (!ctx.screens.Refreshing) Bind("cbTempCorr").Edit(on ? 1 : 0);
    });
    // Format and read take DelayUnit from the model on each call. DelayUnitChanged therefore only
    // needs Rewrite to show the temperature in the new unit.
    temperature_ = new StepField(
        ctx, this, "TempEdit", "TempSpin", QStringLiteral("Air temperature"), &Bind("TempEdit"),
        {[this](int v) { return Qs(TemperatureScale::Format(v, Setup(mc::DelayUnit))); },
         [this](const QString& t) {
           return TemperatureScale::Read(t.toStdString(), Setup(mc::DelayUnit));
         },
         TemperatureScale::kSteps - 1});
    temperature_->Place(440, 42, 60);
    Bind("TempEdit").SetRefresh([this](BRWin&, int v) { temperature_->Show(v); });

    Caption("Delay Unit", 380, 72);
    auto* unit = List("CbDelayUnit", "Delay Unit", DelayUnitScale, 380, 90, 130);
    Bind("CbDelayUnit").SetRefresh([this, unit](BRWin&, int v) {
      SetIndex(unit, v);
      DelayUnitChanged(v);
    });
    connect(unit, &QComboBox::currentIndexChanged, this, [this](int item) {
      if (ctx.screens.Refreshing || item < 0) return;
      Bind("CbDelayUnit").Edit(item);
      DelayUnitChanged(item);
      ctx.editor.SyncToPcExecute();
    });
  }

  // A nonzero delay display mode is kept equal to unit + 1; for example, unit 1 sets mode 2 unless
  // it is already 2. Mode 0 is left alone.
  void DelayUnitChanged(int unit) {
    temperature_->Rewrite();
    if (ctx.delayDisplayMode != 0 && ctx.delayDisplayMode != unit + 1)
      ctx.window.SetDelayDisplayMode(unit + 1);
  }

  void ShowSummer(int item) {
    // SummerPicturesFor says which inputs feed the sum for this summer item, and one arrow is
    // shown for each.
    const SummerPictures p = SummerPicturesFor(item);
    sumPictures_[0]->setVisible(p.a);
    sumPictures_[1]->setVisible(p.b);
    sumPictures_[2]->setVisible(p.c);
  }

  OutStLinkForm* outLink_ = nullptr;
  InStLinkForm* inLink_ = nullptr;
  QComboBox* opMode_ = nullptr;
  QComboBox* inStereoLink_ = nullptr;
  QComboBox* summer_ = nullptr;
  QCheckBox* stereoLink_ = nullptr;
  StepField* temperature_ = nullptr;
  std::array<QLabel*, 3> sumPictures_{};
};

}  // namespace

EditorPage* MakeSetupPage(PageContext& context) {
  return new SetupPage(context);
}

}  // namespace korvan
