// The real window, event loop and port layer against korvan-sim on a pseudo-terminal: a fader
// moved in the window reaches the unit, a change on the unit's panel moves the fader, and nothing
// is echoed; a store kept in step sends what it changed.

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

#include "editor/editor.h"
#include "model/control_ids.h"
#include "support/editor_files.h"
#include "support/log_lines.h"
#include "support/sim_process.h"
#include "support/temp_dir.h"
#include "ui/main_window.h"
#include "ui/preset_menus.h"
#include "ui/store_dialog.h"
#include "sim_link.h"

namespace korvan::test {
namespace {

constexpr int kBoundMs = 8000;  // only keeps a broken run from hanging

TEST(WindowE2e, AFaderReachesTheUnitAndThePanelMovesTheFaderWithoutEcho) {
  TempDir dir;
  const std::string trace = dir.path() + "/sim.err";
  SimProcess sim(KORVAN_SIM_PATH, {"--baud", "38400", "--trace", "--panel", "6:2=111@4000"}, trace);
  ASSERT_FALSE(sim.Port().empty());

  SimWindow w(sim.Port(), dir.path());
  Editor& editor = w.editor;
  MainWindow& window = w.window;

  LinkToSim(editor, kBoundMs);
  if (HasFatalFailure()) return;

  // The user moves output 3's fader two pages up with the keyboard.
  auto* fader = window.findChild<QSlider*>(QStringLiteral("Fader3"));
  ASSERT_NE(fader, nullptr);
  fader->setFocus();
  QTest::keyClick(fader, Qt::Key_PageUp);
  QTest::keyClick(fader, Qt::Key_PageUp);
  const int step = 300 - fader->value();
  EXPECT_EQ(step, 170);
  EXPECT_EQ(editor.model().Ctrl(7, mc::Level).value, step);

  // The unit's panel sets output 2 to step 111 four seconds after it started.
  auto* fader2 = window.findChild<QSlider*>(QStringLiteral("Fader2"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return fader2->value() == 300 - 111; }, kBoundMs));
  EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("OutEdit2"))->text(),
            QStringLiteral("-3.9 dB"));
  // A few more exchanges, then the unit's record of what it received.
  QTest::qWait(600);
  window.close();
  sim.Stop();
  const auto lines = LogLines(trace);
  auto count = [&](const std::string& l) { return std::count(lines.begin(), lines.end(), l); };
  EXPECT_EQ(count("change\t7\t2\t" + std::to_string(step)), 1);
  EXPECT_EQ(count("panel\t6\t2\t111"), 1);
  EXPECT_EQ(count("change\t6\t2\t111"), 0);  // not echoed
}

// Storing into internal preset 5 with "Keep KVN synchronized" ticked: the unit receives the
// internal bank, then the current set, and nothing for its card.
TEST(WindowE2e, AStoreKeptInStepSendsTheInternalBankThenTheSetButNotTheCard) {
  TempDir dir, state;
  SimProcess sim(KORVAN_SIM_PATH, {"--baud", "0", "--state", state.path()});
  ASSERT_FALSE(sim.Port().empty());
  SimWindow w(sim.Port(), dir.path());
  std::vector<std::string> boxes;
  w.ui.boxAnswer = [&](const std::string& text) {
    boxes.push_back(text);
    return std::optional<MsgResult>(MsgResult::Yes);
  };
  LinkToSim(w.editor, kBoundMs);
  if (HasFatalFailure()) return;

  w.window.presetMenus()->item(true, kInternalBank, 4)->trigger();
  StoreDialog& dialog = *w.window.presetMenus()->storeDialog();
  ASSERT_TRUE(dialog.isVisible());
  auto* syncAlso = dialog.findChild<QCheckBox*>(QStringLiteral("cbSyncAlso"));
  EXPECT_TRUE(syncAlso->isEnabled());
  EXPECT_TRUE(syncAlso->isChecked());
  dialog.findChild<QLineEdit*>(QStringLiteral("PresetName"))->setText(QStringLiteral("LIVE"));
  QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btOK")), Qt::LeftButton);
  EXPECT_EQ(boxes, std::vector<std::string>{"Preset nr 5 is not empty, Overwrite?"});

  // The unit writes each memory as soon as it has it whole: the order they arrive in.
  const std::string internal = state.path() + "/unit1-internal.kvn";
  const std::string current = state.path() + "/unit1-current.xpc";
  std::vector<std::string> arrived;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        for (const std::string* f : {&internal, &current})
          if (std::filesystem::exists(*f) &&
              std::find(arrived.begin(), arrived.end(), *f) == arrived.end())
            arrived.push_back(*f);
        return arrived.size() == 2 && !w.editor.Busy();
      },
      kBoundMs * 4));
  EXPECT_EQ(arrived, (std::vector<std::string>{internal, current}));
  EXPECT_EQ(ReadAll(internal), PackOf(w.editor, 0, kMediumSerial));
  EXPECT_EQ(ReadAll(current), PackOf(w.editor, 1, kMediumSerial));
  EXPECT_FALSE(std::filesystem::exists(state.path() + "/unit1-card.kvn"));
}

}  // namespace
}  // namespace korvan::test
