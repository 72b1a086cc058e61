// The editor on a network line: korvan-sim on a pseudo-terminal behind ser2net (a real RFC 2217
// gateway) on 127.0.0.1. The connect dialog adds the line, finds the unit on it and keeps the
// line in the settings; a linked window survives the gateway going away and coming back.

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/ini_settings.h"
#include "editor/editor.h"
#include "link/posix_port.h"
#include "sim_link.h"
#include "support/gateway_process.h"
#include "support/sim_process.h"
#include "support/temp_dir.h"
#include "ui/connect_window.h"
#include "ui/main_window.h"
#include "ui/qt_scheduler.h"
#include "ui/qt_ui.h"

namespace korvan::test {
namespace {

constexpr int kBoundMs = 10000;  // only keeps a broken run from hanging

TEST(NetLineE2e, TheDialogAddsALineFindsTheUnitOnItAndKeepsItInTheSettings) {
  TempDir dir;
  SimProcess sim(KORVAN_SIM_PATH, {"--baud", "0"});
  ASSERT_FALSE(sim.Port().empty());
  GatewayProcess gateway(sim.Port());
  ASSERT_TRUE(gateway.Start());

  QtScheduler scheduler;
  QtUi ui;
  std::vector<std::string> boxes;
  ui.boxAnswer = [&](const std::string& text) {
    boxes.push_back(text);
    return std::optional<MsgResult>(MsgResult::Abort);
  };
  const std::string ini = dir.path() + "/korvan-remote.ini";
  IniSettings settings(ini);
  PosixPortSystem ports;
  // No COM port of the machine's in the list.
  for (int n = 1; n <= 16; ++n) ports.Pin(n, dir.path() + "/no-such-port");
  Editor editor(ui, scheduler, {.ports = &ports, .watcher = &scheduler, .logFolder = dir.path()});
  MainWindow window(editor, ui, settings);
  window.show();
  editor.connect().view.stayInSync = true;
  ConnectWindow* dialog = window.connectWindow();
  dialog->Open();
  auto* box = dialog->findChild<QComboBox*>(QStringLiteral("CommPortBox"));
  auto* add = dialog->findChild<QPushButton*>(QStringLiteral("AddNetLine"));
  auto* remove = dialog->findChild<QPushButton*>(QStringLiteral("RemoveNetLine"));
  ASSERT_TRUE(box && add && remove);
  EXPECT_EQ(add->accessibleName(), QStringLiteral("AddNetLine"));
  EXPECT_FALSE(remove->isEnabled());

  // A URL that is no network line is refused with the usage sentence, and nothing is listed.
  std::pair<std::string, std::string> answer{"Broken", "rfc2217://"};
  dialog->askNetLine = [&] { return std::optional(answer); };
  QTest::mouseClick(add, Qt::LeftButton);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("is not a network line"), std::string::npos) << boxes[0];
  EXPECT_EQ(box->count(), 0);

  answer = {"Rack left", gateway.Url()};
  QTest::mouseClick(add, Qt::LeftButton);
  const QString caption = QString::fromStdString("Rack left (" + gateway.Url() + ")");
  ASSERT_EQ(box->count(), 1);
  EXPECT_EQ(box->currentText(), caption);
  EXPECT_TRUE(remove->isEnabled());

  QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ReSearch")), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return !editor.Busy() && !editor.discovery().SearchTimerRunning(); }, kBoundMs));
  ASSERT_EQ(editor.discovery().found.size(), 1u);
  EXPECT_EQ(editor.discovery().found[0].record.modelCode, 116);
  dialog->Return();
  EXPECT_EQ(editor.RemoteMode(), kRemoteLinked);

  // Kept in a section of its own; the COM port key is left as it was.
  std::stringstream text;
  text << std::ifstream(ini).rdbuf();
  EXPECT_NE(text.str().find("[NetworkLines]"), std::string::npos) << text.str();
  {
    IniSettings again(ini);
    EXPECT_EQ(again.ReadString("NetworkLines", "Name1", ""), "Rack left");
    EXPECT_EQ(again.ReadString("NetworkLines", "Url1", ""), gateway.Url());
    EXPECT_EQ(again.ReadString("NetworkLines", "Chosen", ""), gateway.Url());
    EXPECT_EQ(again.ReadInt("Communication", "ComPort", -1), -1);
  }

  // Opened again: the line is listed and chosen, and searched at once. Remove takes it away.
  dialog->Open();
  ASSERT_EQ(box->count(), 1);
  EXPECT_EQ(box->currentText(), caption);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return !editor.Busy() && !editor.discovery().SearchTimerRunning(); }, kBoundMs));
  EXPECT_EQ(editor.discovery().found.size(), 1u);
  QTest::mouseClick(remove, Qt::LeftButton);
  EXPECT_EQ(box->count(), 0);
  EXPECT_FALSE(editor.port().IsOpen());
  EXPECT_EQ(boxes.size(), 1u);
}

TEST(NetLineE2e, ALinkedWindowSurvivesTheGatewayGoingAwayAndComingBack) {
  TempDir dir, state;
  SimProcess sim(KORVAN_SIM_PATH, {"--baud", "0", "--state", state.path()});
  ASSERT_FALSE(sim.Port().empty());
  GatewayProcess gateway(sim.Port());
  ASSERT_TRUE(gateway.Start());

  SimWindow w(gateway.Url(), dir.path());
  Editor& editor = w.editor;
  std::vector<std::string> boxes;
  w.ui.boxAnswer = [&](const std::string& text) {
    boxes.push_back(text);
    return std::optional<MsgResult>(MsgResult::Ok);
  };
  int differencesShown = 0;
  w.ui.diffAnswer = [&](const std::string&, const std::vector<DifferenceRow>&) {
    ++differencesShown;
    return std::optional<bool>(true);
  };
  LinkToSim(editor, kBoundMs);
  if (HasFatalFailure()) return;
  const std::string name = editor.identity().current.name;
  QTest::qWait(300);  // a few status exchanges

  // The gateway goes: lost at once (its connection closes), looking for it.
  gateway.Stop();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return w.window.windowTitle().toStdString() == "Korvan Remote: Connection Lost To " + name;
      },
      kBoundMs));
  QTest::qWait(LineRecovery::kProbeMs * 2);  // probes that are refused
  EXPECT_EQ(editor.recovery().state(), LineRecovery::State::Looking);

  // Back: found again and linked without a question (nothing changed meanwhile).
  ASSERT_TRUE(gateway.Start());
  QElapsedTimer back;
  back.start();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return editor.recovery().state() == LineRecovery::State::Idle; }, kBoundMs));
  std::fprintf(stderr, "found again %lld ms after the gateway returned\n",
               static_cast<long long>(back.elapsed()));
  EXPECT_EQ(editor.RemoteMode(), kRemoteLinked);
  EXPECT_EQ(differencesShown, 0);
  EXPECT_EQ(w.window.windowTitle().toStdString(), "Korvan Remote: Connected To " + name);
  // And the line works: status reports come again.
  editor.replyTimers().VuTimer().Stop();
  EXPECT_TRUE(QTest::qWaitFor([&] { return editor.replyTimers().VuTimer().Running(); }, 2000));
  EXPECT_TRUE(boxes.empty()) << boxes.front();
}

}  // namespace
}  // namespace korvan::test
