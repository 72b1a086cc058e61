// The main window: strips, select buttons, menus and pages, driven as a user (or an
// accessibility client) drives them, over an editor on the manual clock.

#include "ui/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "core/manual_scheduler.h"
#include "core/map_settings.h"
#include "editor/editor.h"
#include "model/control_ids.h"
#include "ui/channel_strip.h"
#include "ui/qt_ui.h"
#include "page_fixture.h"

namespace korvan::test {
namespace {

// The main window's boxes are answered with OK.
class MainWindowTest : public PageTest {
 protected:
  // Set in the constructor, so every test of this fixture has OK as the answer to its boxes from
  // the start.
  MainWindowTest() { answer = MsgResult::Ok; }
};

TEST_F(MainWindowTest, TypedGainsFollowTheGainBoxRules) {
  // Each case types text into a gain box and checks the model step, the fader and the text shown
  // again. The expected data follow step = 150 + 10 × dB. For example, 0.7 dB gives 157, so the
  // fader shows 300 − 157 = 143.
  struct Case {
    const char* box;
    int modix;
    const char* typed;
    int step;
    const char* shown;
  } cases[] = {
      {"OutEdit3", 7, "0.7", 157, "0.7 dB"},
      {"InEditB", 2, "-20", 0, "-15 dB"},
      {"OutEdit6", 10, "3,5", 185, "3.5 dB"},
      {"InEditSum", 4, "12.34 dB", 273, "12.3 dB"},
  };
  for (const Case& c : cases) {
    // The box name and the modix are paired by hand: output boxes have modix 4 + n and input
    // letters count from 1, while strip indexes are modix − 1.
    auto* box = Find<QLineEdit>(c.box);
    Type(box, QString::fromUtf8(c.typed));
    EXPECT_EQ(C(c.modix, mc::Level).value, c.step) << c.typed;
    EXPECT_EQ(window.strip(c.modix - 1).fader()->value(), 300 - c.step) << c.typed;
    EXPECT_EQ(box->text().toStdString(), c.shown) << c.typed;
  }
  auto* box = Find<QLineEdit>("OutEdit3");
  // Text that is not a number must change nothing, and the box goes back to the text of the
  // current value.
  Type(box, QStringLiteral("loud"));
  EXPECT_EQ(box->text(), QStringLiteral("0.7 dB"));
  EXPECT_EQ(C(7, mc::Level).value, 157);
}

TEST_F(MainWindowTest, AFaderSetFromOutsideIsAnEditAndARefreshIsNot) {
  // An accessibility client sets the value; Qt emits only valueChanged.
  auto* fader = Find<QSlider>("Fader2");
  // Fader value 100 is step 300 − 100 = 200, which is 5 dB.
  fader->setValue(100);
  EXPECT_EQ(C(6, mc::Level).value, 200);
  EXPECT_EQ(Find<QLineEdit>("OutEdit2")->text(), QStringLiteral("5 dB"));
  EXPECT_TRUE(editor.model().EditedFlag);

  // A change from the unit moves the fader and the text, and edits nothing.
  editor.model().EditedFlag = false;
  // Step 120 is −3 dB and fader value 180. A value that arrives from the unit must not set
  // EditedFlag.
  ASSERT_TRUE(editor.model().ApplyReceivedEntry(6, mc::Level, 120));
  Drain();
  EXPECT_EQ(fader->value(), 180);
  EXPECT_EQ(Find<QLineEdit>("OutEdit2")->text(), QStringLiteral("-3 dB"));
  EXPECT_FALSE(editor.model().EditedFlag);
}

TEST_F(MainWindowTest, ShiftClickOnTheFirstOutputsMuteCopiesItToAllOutputs) {
  auto* mute1 = Find<QCheckBox>("Mute1");
  const bool before = mute1->isChecked();
  // Shift is the modifier that copies the first output's mute. The click point lies inside the box
  // so that the click toggles it.
  QTest::mouseClick(mute1, Qt::LeftButton, Qt::ShiftModifier, QPoint(8, mute1->height() / 2));
  Drain();
  // Outputs are modix 5..10 and strips 4..9.
  for (int out = 0; out < 6; ++out) {
    EXPECT_EQ(C(5 + out, mc::Mute).value, before ? 0 : 1) << out;
    EXPECT_EQ(window.strip(4 + out).mute()->isChecked(), !before) << out;
  }
  // Inputs stay as they were; a plain click changes its own box only.
  EXPECT_EQ(C(1, mc::Mute).value, before ? 1 : 0);
  auto* mute3 = Find<QCheckBox>("Mute3");
  QTest::mouseClick(mute3, Qt::LeftButton, Qt::NoModifier, QPoint(8, mute3->height() / 2));
  Drain();
  // Mute3 (modix 7) flips back alone, so modix 8 keeps the value copied by the shift-click.
  EXPECT_EQ(C(7, mc::Mute).value, before ? 1 : 0);
  EXPECT_EQ(C(8, mc::Mute).value, before ? 0 : 1);
}

TEST_F(MainWindowTest, ReceivedMuteShowsWithoutWritingBack) {
  editor.model().EditedFlag = false;
  ASSERT_TRUE(editor.model().ApplyReceivedEntry(3, mc::Mute, 1));
  Drain();
  EXPECT_TRUE(Find<QCheckBox>("MuteC")->isChecked());
  EXPECT_FALSE(editor.model().EditedFlag);
  // The refresh that showed the received mute has ended.
  EXPECT_FALSE(editor.screens()->Refreshing);
}

TEST_F(MainWindowTest, SelectButtonsFollowThePageShown) {
  window.ShowPage(MainWindow::kEq);
  QTest::mouseClick(window.selectButton(6), Qt::LeftButton);
  Drain();
  EXPECT_EQ(window.context().shownChannel, 6);
  // The EQ screen binds to the chosen channel's modix, which is the button index plus 1.
  EXPECT_EQ(editor.screens()->binding(kScreenEq, 0).modix, 7);
  EXPECT_EQ(C(7, mc::Select).value, 1);
  EXPECT_EQ(editor.model().SelectedModule, 7);
  for (int c = 0; c < kChannelCount; ++c) EXPECT_EQ(window.selectButton(c)->isChecked(), c == 6);

  window.ShowPage(MainWindow::kLongDelay);
  QTest::mouseClick(window.selectButton(1), Qt::LeftButton);
  // On the Long Delay page any input button checks all four input buttons together.
  for (int c = 0; c < kChannelCount; ++c) EXPECT_EQ(window.selectButton(c)->isChecked(), c < 4);
  window.ShowPage(MainWindow::kXOver);
  QTest::mouseClick(window.selectButton(9), Qt::LeftButton);
  // On the XOver page button 9 chooses output 9 − 4 = 5.
  EXPECT_EQ(window.context().selectedOutput, 5);
  EXPECT_EQ(window.context().shownChannel, 6);  // the EQ page's channel is its own
}

TEST_F(MainWindowTest, WindowShellMatchesItsContract) {
  EXPECT_EQ(window.centralWidget()->width(), MainWindow::kClientWidth);
  // The status bar's height counts toward the client height together with the central widget.
  EXPECT_EQ(window.centralWidget()->height() + window.statusBar()->height(),
            MainWindow::kClientHeight);
  EXPECT_EQ(window.currentPageIndex(), MainWindow::kRouting);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Korvan Remote: Stand Alone Mode"));
  const char* tabs[] = {"TabDisplay", "TabSetup", "TabRouting", "TabXOver", "TabEq",
                        "TabDyn1", "TabDyn2", "TabLimiter", "TabLongDelay", "TabShortDelay"};
  for (const char* t : tabs) EXPECT_NE(window.findChild<QWidget*>(QString::fromLatin1(t)), nullptr) << t;
  // Each named widget must carry its object name as its accessible name as well, so that an
  // accessibility client can find it.
  for (const char* name : {"FaderA", "InEditA", "MuteA", "InA", "Out6", "Panel0", "Panel2", "Ledited"}) {
    auto* w = window.findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_NE(w, nullptr) << name;
    EXPECT_EQ(w->accessibleName(), QString::fromLatin1(name));
  }
  EXPECT_EQ(Find<QCheckBox>("MuteA")->text(), QStringLiteral("Mute*"));
  EXPECT_EQ(Find<QCheckBox>("MuteB")->text(), QStringLiteral("Mute"));

  // The menu bar: captions in order, with the disabled dividers.
  QStringList captions;
  for (QAction* a : window.menuBar()->actions()) captions << a->text();
  // The "|" entries are the menu bar's disabled dividers, listed among the captions in order.
  EXPECT_EQ(captions, (QStringList{"&File", "&Edit", "&Store to..", "|", "&Recall nr..", "|", "&Connect", "|",
                                   "Quick Synchronize To KVN", "|", "&Options", "|", "&Help"}));
  QStringList file;
  for (QAction* a : window.menuBar()->actions().first()->menu()->actions())
    file << (a->isSeparator() ? QStringLiteral("-") : a->text() + QLatin1Char('=') + a->shortcut().toString());
  EXPECT_EQ(file, (QStringList{"Load Set=Ctrl+O", "Save Set=Ctrl+W", "Save Set As..=Ctrl+R", "-",
                               "Load Internal Presets=Ctrl+L", "Save Internal Presets=Ctrl+S",
                               "Save Internal Presets As..=Ctrl+A", "-",
                               "Load Card Presets=Ctrl+Alt+L", "Save Card Presets=Ctrl+Alt+S",
                               "Save Card Presets As..=Ctrl+Alt+A", "-", "Quit="}));
}

TEST_F(MainWindowTest, StatusReportsReachPanelsAndCaptionFollowsTheLink) {
  ui.MainStatus(1, "! PAGE LOCK !");
  EXPECT_EQ(Find<QLabel>("Panel1")->text(), QStringLiteral("! PAGE LOCK !"));
  ui.MainCaption("Korvan Remote: Connected To KORVAN SIM", true);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Korvan Remote: Connected To KORVAN SIM"));
  QAction* quick = window.findChild<QAction*>(QStringLiteral("SyncToKVN"));
  ASSERT_NE(quick, nullptr);
  // A "Connected" caption enables the quick sync action.
  EXPECT_TRUE(quick->isEnabled());
  ui.EditedMark(true);
  EXPECT_FALSE(window.editedLabel()->isHidden());
}

TEST_F(MainWindowTest, DelayDisplayOptionsAreARadioPair) {
  QAction* time = window.findChild<QAction*>(QStringLiteral("miDelayinT"));
  QAction* distance = window.findChild<QAction*>(QStringLiteral("miDelayinM"));
  ASSERT_TRUE(time && distance);
  EXPECT_TRUE(time->isChecked());
  distance->trigger();
  // Distance mode is stored as 1 plus the setup's delay unit, while time mode is 0.
  EXPECT_EQ(window.context().delayDisplayMode, 1 + editor.model().SetupValue(mc::DelayUnit));
  EXPECT_FALSE(time->isChecked());
  time->trigger();
  EXPECT_EQ(window.context().delayDisplayMode, 0);
}

TEST_F(MainWindowTest, ClosingTheWindowUnderAnOpenBoxEndsTheBoxWithoutAnAnswer) {
  ui.boxAnswer = nullptr;
  window.show();
  // As in the program: the box is asked from a handler of the running event loop.
  std::optional<MsgResult> r;
  // A zero-delay timer opens the box from inside the running event loop, so the box's own loop is
  // nested in it.
  QTimer::singleShot(0, &window, [&] {
    r = ui.MessageBox("Reset to LH LH LH ?", MsgIcon::Question, MsgButtons::YesNo);
  });
  // Closing the only window 100 ms later ends the box's nested loop, and also ends the outer exec,
  // since Qt quits by default when the last window closes.
  QTimer::singleShot(100, &window, [this] { window.close(); });
  QApplication::exec();
  // The box's own loop ended; the caller went on with the editor intact and got no "Yes".
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(*r, MsgResult::No);
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(editor.port().IsOpen());
  // After the close, the editor must still take received values and draw them: step 160 gives
  // fader value 140 on strip 4.
  ASSERT_TRUE(editor.model().ApplyReceivedEntry(5, mc::Level, 160));
  Drain();
  EXPECT_EQ(window.strip(4).fader()->value(), 140);
}

}  // namespace
}  // namespace korvan::test
