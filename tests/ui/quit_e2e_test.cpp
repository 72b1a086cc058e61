// Quitting while a transfer waits for a unit: the program's event loop ends at once, the
// transfer is abandoned (said so in the log), the port is closed and nothing speaks up later.

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QTimer>

#include "sim_link.h"
#include "support/log_lines.h"
#include "support/sim_process.h"
#include "support/temp_dir.h"
#include "ui/connect_window.h"

namespace korvan::test {
namespace {

constexpr int kBoundMs = 8000;  // only keeps a broken run from hanging
constexpr int kNotQuit = 3;

TEST(QuitE2e, QuitDuringATransferEndsTheProgramAndClosesThePort) {
  TempDir dir, state;
  // The unit sends the first block of its set and then nothing more: the transfer waits.
  SimProcess sim(KORVAN_SIM_PATH,
                 {"--baud", "0", "--state", state.path(), "--stop-after-block", "0"});
  ASSERT_FALSE(sim.Port().empty());
  SimWindow w(sim.Port(), dir.path());
  // Linked as the program links: through the connect dialog, searched, then "&Return".
  w.window.connectWindow()->Open();
  LinkToSim(w.editor, kBoundMs);
  w.window.connectWindow()->Return();
  ASSERT_TRUE(w.window.isVisible());
  ASSERT_NE(w.editor.RemoteMode(), 0);

  std::vector<std::string> boxes;
  w.ui.boxAnswer = [&](const std::string& text) {
    boxes.push_back(text);
    return std::optional<MsgResult>(MsgResult::Ok);
  };
  w.editor.SyncToKVNExecute(false);
  ASSERT_TRUE(w.editor.ReplyTimerRunning());

  const bool quitOnClose = QApplication::quitOnLastWindowClosed();
  QApplication::setQuitOnLastWindowClosed(false);  // as the program runs
  QTimer::singleShot(300, &w.window,
                     [&] { w.window.findChild<QAction*>(QStringLiteral("Quit"))->trigger(); });
  QTimer::singleShot(kBoundMs, qApp, [] { QCoreApplication::exit(kNotQuit); });
  const int rc = QCoreApplication::exec();
  QApplication::setQuitOnLastWindowClosed(quitOnClose);

  EXPECT_EQ(rc, 0);
  EXPECT_FALSE(w.editor.port().IsOpen());
  EXPECT_FALSE(w.editor.ReplyTimerRunning());
  EXPECT_TRUE(LogHas(dir.path() + "/test.txt", "Transfer abandoned: the program ends"));
  QTest::qWait(300);
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  EXPECT_FALSE(w.editor.port().IsOpen());
}

}  // namespace
}  // namespace korvan::test
