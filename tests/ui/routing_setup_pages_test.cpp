// The Routing and Sum / Setup pages, driven as a user drives them.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "page_fixture.h"
#include "ui/stereo_link_dialogs.h"

namespace korvan::test {
namespace {

// All state comes from PageTest; every message-box text is pushed to boxes and answered with
// answer.
class RoutingSetupTest : public PageTest {};

TEST_F(RoutingSetupTest, ARoutingChoiceWritesTheSourceAndRecolours) {
  window.ShowPage(MainWindow::kRouting);
  // Routing lists map to modules four higher: Routing2 writes module 6 here, and Routing6 below is
  // module 10; index 1 shows the yellow frame, hides the red one and turns the select button's
  // icon pure yellow.
  Find<QComboBox>("Routing2")->setCurrentIndex(1);
  Drain();
  EXPECT_EQ(C(6, mc::Routing).value, 1);
  EXPECT_FALSE(Find<QFrame>("Yellow2")->isHidden());
  EXPECT_TRUE(Find<QFrame>("Red2")->isHidden());
  EXPECT_EQ(window.ColourIndex(5), 1);
  const QImage icon = window.selectButton(5)->icon().pixmap(20, 4).toImage();
  EXPECT_EQ(icon.pixelColor(2, 2), QColor(255, 255, 0));

  // From the unit: the list follows, nothing is written back.
  editor.model().EditedFlag = false;
  ASSERT_TRUE(editor.model().ApplyReceivedEntry(10, mc::Routing, 3));
  Drain();
  EXPECT_EQ(Find<QComboBox>("Routing6")->currentIndex(), 3);
  EXPECT_FALSE(Find<QFrame>("Green6")->isHidden());
  EXPECT_FALSE(editor.model().EditedFlag);
}

// A shownChannel or selectedOutput of -1 skips that check for the case.
TEST_F(RoutingSetupTest, JumpButtonsChooseTheChannelAndThePage) {
  struct Case {
    const char* button;
    int page;
    int shownChannel, selectedOutput;
  } cases[] = {
      {"REq3", MainWindow::kEq, 6, -1},
      {"Button3", MainWindow::kDyn1, 3, -1},
      {"RXOver5", MainWindow::kXOver, -1, 4},
      {"RDlim2", MainWindow::kLimiter, -1, 1},
  };
  for (const Case& c : cases) {
    // Returning to Routing before each click makes every jump start from the same page.
    window.ShowPage(MainWindow::kRouting);
    QTest::mouseClick(Find<QPushButton>(c.button), Qt::LeftButton);
    EXPECT_EQ(window.currentPageIndex(), c.page) << c.button;
    if (c.shownChannel >= 0) {
      EXPECT_EQ(window.context().shownChannel, c.shownChannel) << c.button;
    }
    if (c.selectedOutput >= 0) {
      EXPECT_EQ(window.context().selectedOutput, c.selectedOutput) << c.button;
    }
  }
  window.ShowPage(MainWindow::kRouting);
  // RDelay4 checks select button 4 and enables only LDelay1 of the two boxes tested; RDelayB
  // checks button 0 and disables LDelay1.
  QTest::mouseClick(Find<QPushButton>("RDelay4"), Qt::LeftButton);
  EXPECT_EQ(window.currentPageIndex(), MainWindow::kLongDelay);
  EXPECT_TRUE(window.selectButton(4)->isChecked());
  EXPECT_TRUE(Find<QLineEdit>("LDelay1")->isEnabled());
  EXPECT_FALSE(Find<QLineEdit>("DelayA")->isEnabled());
  window.ShowPage(MainWindow::kRouting);
  QTest::mouseClick(Find<QPushButton>("RDelayB"), Qt::LeftButton);
  EXPECT_TRUE(window.selectButton(0)->isChecked());
  EXPECT_FALSE(Find<QLineEdit>("LDelay1")->isEnabled());
}

TEST_F(RoutingSetupTest, ModeChangeAsksAndResetsTheOutputs) {
  window.ShowPage(MainWindow::kSetup);
  auto* mode = Find<QComboBox>("OpMode");
  // The long delay of 100 marks the outputs: it survives the refused mode change and drops to 0
  // after the accepted reset.
  C(5, mc::LongDelay).value = 100;

  answer = MsgResult::No;
  mode->setCurrentIndex(3);
  Drain();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Reset to LH LH LH?\n\nAll output-settings will be lost!!!");
  // With No the list falls back to index 1, the mode the model still holds.
  EXPECT_EQ(mode->currentIndex(), 1);
  EXPECT_EQ(C(5, mc::LongDelay).value, 100);

  answer = MsgResult::Yes;
  mode->setCurrentIndex(3);
  Drain();
  EXPECT_EQ(C(0, mc::OpMode).value, 3);
  EXPECT_EQ(C(5, mc::LongDelay).value, 0);
  // The accepted reset mutes modules 5 to 10, sets the input link list to 2 and ticks the output
  // link, without opening either link dialog.
  for (int m = 5; m <= 10; ++m) EXPECT_EQ(C(m, mc::Mute).value, 1) << m;
  EXPECT_EQ(Find<QComboBox>("InStereoLink")->currentIndex(), 2);
  EXPECT_TRUE(Find<QCheckBox>("StereoLink")->isChecked());
  EXPECT_FALSE(Find<QDialog>("TStLinkForm")->isVisible());  // the reset asks nothing more
  EXPECT_FALSE(Find<QDialog>("TOutStLinkForm")->isVisible());

  // The same mode again asks nothing.
  boxes.clear();
  // Index 3 is now the held mode, so choosing it again asks nothing.
  mode->setCurrentIndex(3);
  Drain();
  EXPECT_TRUE(boxes.empty());
}

TEST_F(RoutingSetupTest, ALockedUnitRefusesTheModeChange) {
  window.ShowPage(MainWindow::kSetup);
  // With lock state 1 the change is refused without a box: the model keeps mode 1 and the list
  // returns to it.
  editor.SetLockState(1);
  Find<QComboBox>("OpMode")->setCurrentIndex(0);
  Drain();
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(C(0, mc::OpMode).value, 1);
  EXPECT_EQ(Find<QComboBox>("OpMode")->currentIndex(), 1);
}

TEST_F(RoutingSetupTest, OutStereoLinkWarnsAndWritesOnlyOnOk) {
  window.ShowPage(MainWindow::kSetup);
  auto* link = Find<QCheckBox>("StereoLink");
  auto* dialog = Find<OutStLinkForm>("TOutStLinkForm");
  ASSERT_EQ(C(0, mc::OutStereoLink).value, 0);
  // Ticking opens the warning with the loss text, but the model changes only on accept; reject
  // unticks the box and leaves 0.
  link->setChecked(true);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Out Stereo Link Warning"));
  EXPECT_EQ(dialog->lost()->text(), QStringLiteral("  456"));
  EXPECT_EQ(C(0, mc::OutStereoLink).value, 0);
  dialog->reject();
  EXPECT_FALSE(link->isChecked());
  EXPECT_EQ(C(0, mc::OutStereoLink).value, 0);

  link->setChecked(true);
  dialog->accept();
  Drain();
  EXPECT_TRUE(link->isChecked());
  EXPECT_EQ(C(0, mc::OutStereoLink).value, 1);
}

TEST_F(RoutingSetupTest, OutStereoLinkStaysOffInMono) {
  window.ShowPage(MainWindow::kSetup);
  Drain();  // the lists show item 0 until their bindings deliver
  // In mode 0 the tick is undone at once, no dialog opens and the model stays 0.
  Find<QComboBox>("OpMode")->setCurrentIndex(0);
  Drain();
  ASSERT_EQ(C(0, mc::OpMode).value, 0);
  auto* link = Find<QCheckBox>("StereoLink");
  EXPECT_FALSE(link->isChecked());
  link->setChecked(true);
  EXPECT_FALSE(link->isChecked());
  EXPECT_FALSE(Find<QDialog>("TOutStLinkForm")->isVisible());
  EXPECT_EQ(C(0, mc::OutStereoLink).value, 0);
}

TEST_F(RoutingSetupTest, InStereoLinkWarnsWithTheLoss) {
  window.ShowPage(MainWindow::kSetup);
  auto* list = Find<QComboBox>("InStereoLink");
  auto* dialog = Find<InStLinkForm>("TStLinkForm");
  const int before = C(0, mc::InStereoLink).value;
  // Index 3 proposes "A+B+C+SUM" and names "B+C+SUM" as lost; choosing the dialog's first entry
  // clears the loss, and reject restores both list and model.
  list->setCurrentIndex(3);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->set()->currentText(), QStringLiteral("A+B+C+SUM"));
  EXPECT_EQ(dialog->lost()->text(), QStringLiteral("B+C+SUM"));
  dialog->set()->setCurrentIndex(0);
  EXPECT_EQ(dialog->lost()->text(), QString());
  dialog->reject();
  EXPECT_EQ(list->currentIndex(), before);
  EXPECT_EQ(C(0, mc::InStereoLink).value, before);

  list->setCurrentIndex(2);
  // Accept writes index 2, and the list keeps it once the binding delivers.
  dialog->accept();
  Drain();
  EXPECT_EQ(C(0, mc::InStereoLink).value, 2);
  EXPECT_EQ(list->currentIndex(), 2);
  EXPECT_FALSE(dialog->isVisible());

  // A change from the unit shows no dialog.
  ASSERT_TRUE(editor.model().ApplyReceivedEntry(0, mc::InStereoLink, 1));
  // The list follows the received value while the dialog stays hidden, since only a choice made in
  // the list prompts.
  Drain();
  EXPECT_EQ(list->currentIndex(), 1);
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(RoutingSetupTest, SumGainsAndTemperatureReadTypedText) {
  window.ShowPage(MainWindow::kSetup);
  // A comma works as the decimal point: -3.5 dB is step 115 and shows as "-3.5 dB"; "loud" cannot
  // be read and leaves both value and text unchanged.
  Type("SumAGain", QStringLiteral("-3,5"));
  EXPECT_EQ(C(0, mc::SumGainA).value, 115);
  EXPECT_EQ(Text("SumAGain"), QStringLiteral("-3.5 dB"));
  Type("SumAGain", QStringLiteral("loud"));
  EXPECT_EQ(C(0, mc::SumGainA).value, 115);
  EXPECT_EQ(Text("SumAGain"), QStringLiteral("-3.5 dB"));

  // Fahrenheit: 68 °F is step 40, 0 °F step 2. With delays shown as distance, the delay pages
  // follow the unit to feet.
  window.SetDelayDisplayMode(1);
  // Index 1 switches the unit to Fahrenheit, and the display mode set to 1 just above becomes 2.
  Find<QComboBox>("CbDelayUnit")->setCurrentIndex(1);
  Drain();
  EXPECT_EQ(window.context().delayDisplayMode, 2);
  EXPECT_EQ(Text("TempEdit"), QStringLiteral("68 °F"));
  // A bare "0" is read in the shown unit, step 2; "68 °F" gives step 40, and the up button adds
  // one step, 41.
  Type("TempEdit", QStringLiteral("0"));
  EXPECT_EQ(C(0, mc::Temperature).value, 2);
  Type("TempEdit", QStringLiteral("68 °F"));
  EXPECT_EQ(C(0, mc::Temperature).value, 40);
  QTest::mouseClick(Find<QWidget>("TempSpin")->findChild<QToolButton*>("TempSpinUp"),
                    Qt::LeftButton);
  Drain();
  EXPECT_EQ(C(0, mc::Temperature).value, 41);

  // The summer diagram follows its list.
  Find<QComboBox>("Summer")->setCurrentIndex(5);
  Drain();
  EXPECT_EQ(C(0, mc::Summer).value, 5);
  // Summer 5 shows the RA and RC images and hides RB.
  EXPECT_FALSE(Find<QLabel>("ImgSumRA")->isHidden());
  EXPECT_TRUE(Find<QLabel>("ImgSumRB")->isHidden());
  EXPECT_FALSE(Find<QLabel>("ImgSumRC")->isHidden());
}

}  // namespace
}  // namespace korvan::test
