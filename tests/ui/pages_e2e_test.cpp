// The routing, setup, delay, dynamics and limiter pages against korvan-sim: an edit on each page
// reaches the unit, and changes made on the unit's panel show on the pages.

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <algorithm>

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

constexpr int kBoundMs = 10000;  // only keeps a broken run from hanging

TEST(PagesE2e, EditsReachTheUnitAndPanelChangesShow) {
  TempDir dir;
  const std::string trace = dir.path() + "/sim.err";
  SimProcess sim(KORVAN_SIM_PATH,
                 {"--baud", "38400", "--trace", "--panel", "8:65=3@5000", "--panel",
                  "9:71=100@5000", "--panel", "0:2=6@5000", "--panel", "6:75=62@5000"},
                 trace);
  ASSERT_FALSE(sim.Port().empty());

  SimWindow w(sim.Port(), dir.path());
  Editor& editor = w.editor;
  MainWindow& window = w.window;

  LinkToSim(editor, kBoundMs);
  if (HasFatalFailure()) return;

  auto find = [&](const char* name) {
    QWidget* w = window.findChild<QWidget*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  };
  auto type = [&](const char* name, const char* text) {
    auto* box = static_cast<QLineEdit*>(find(name));
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::fromLatin1(text));
    QTest::keyClick(box, Qt::Key_Return);
  };

  window.ShowPage(MainWindow::kRouting);
  static_cast<QComboBox*>(find("Routing2"))->setCurrentIndex(2);
  window.ShowPage(MainWindow::kSetup);
  static_cast<QComboBox*>(find("Summer"))->setCurrentIndex(4);
  window.ShowPage(MainWindow::kLongDelay);
  window.SelectButtonClicked(4);
  type("LDelay1", "10");
  window.ShowPage(MainWindow::kShortDelay);
  type("Phase3", "45");
  window.ShowPage(MainWindow::kDyn2);
  type("DynThresDB", "-20");
  window.ShowPage(MainWindow::kLimiter);
  type("ThresDB2", "-6");

  // The unit's panel: output 4 fed from Sum, output 5's limiter at -14 dB, the summer on "B+C",
  // output 2's short delay at 62 steps.
  window.ShowPage(MainWindow::kLimiter);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return static_cast<QLineEdit*>(find("ThresDB5"))->text() == QStringLiteral("-14 dB"); },
      kBoundMs));
  EXPECT_EQ(static_cast<QComboBox*>(find("Routing4"))->currentIndex(), 3);
  EXPECT_EQ(static_cast<QComboBox*>(find("Summer"))->currentIndex(), 6);
  window.ShowPage(MainWindow::kShortDelay);
  QTest::qWait(600);
  EXPECT_EQ(static_cast<QLineEdit*>(find("SDelay2"))->text(), QStringLiteral("0.36 ms"));
  window.close();
  sim.Stop();
  const auto lines = LogLines(trace);
  auto count = [&](const std::string& l) { return std::count(lines.begin(), lines.end(), l); };
  EXPECT_EQ(count("change\t6\t65\t2"), 1);
  EXPECT_EQ(count("change\t0\t2\t4"), 1);
  EXPECT_EQ(count("change\t5\t5\t69"), 1);
  EXPECT_EQ(count("change\t7\t74\t9"), 1);
  EXPECT_EQ(count("change\t1\t12\t400"), 1);
  EXPECT_EQ(count("change\t6\t71\t180"), 1);
  EXPECT_EQ(count("change\t9\t71\t100"), 0);  // the panel's change is not echoed
}

}  // namespace
}  // namespace korvan::test
