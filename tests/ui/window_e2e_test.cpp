// The real window, event loop and port layer against korvan-sim on a pseudo-terminal: a fader
// moved in the window reaches the unit, a change on the unit's panel moves the fader, and nothing
// is echoed.

#include <QApplication>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

#include "core/map_settings.h"
#include "editor/editor.h"
#include "link/posix_port.h"
#include "model/control_ids.h"
#include "support/log_lines.h"
#include "support/sim_process.h"
#include "support/temp_dir.h"
#include "ui/main_window.h"
#include "ui/qt_scheduler.h"
#include "ui/qt_ui.h"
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

}  // namespace
}  // namespace korvan::test
