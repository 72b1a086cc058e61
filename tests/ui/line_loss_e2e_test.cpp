// A linked window whose unit goes away under it (the simulator ends, its device disappears) and
// comes back on the same device: the window says so at once, keeps the edit made meanwhile, finds
// the unit by itself, shows what the unit would change and sends the edits when told to.

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "core/map_settings.h"
#include "editor/editor.h"
#include "link/posix_port.h"
#include "model/control_ids.h"
#include "support/editor_files.h"
#include "support/sim_process.h"
#include "support/temp_dir.h"
#include "ui/main_window.h"
#include "ui/qt_scheduler.h"
#include "ui/qt_ui.h"
#include "sim_link.h"

namespace korvan::test {
namespace {

constexpr int kBoundMs = 8000;  // only keeps a broken run from hanging

// The device the editor knows as COM 1: a link that can point at each simulator in turn, or
// at nothing (the adapter pulled out).
class Socket {
 public:
  explicit Socket(std::string path) : path_(std::move(path)) {}
  void PlugInto(const std::string& device) {
    Unplug();
    std::filesystem::create_symlink(device, path_);
  }
  void Unplug() { std::filesystem::remove(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

TEST(LineLossE2e, AnUnpluggedUnitIsFoundAgainAndGetsTheEditsMadeMeanwhile) {
  TempDir dir, state;
  const std::vector<std::string> simArgs = {"--baud", "38400", "--state", state.path()};
  auto first = std::make_unique<SimProcess>(KORVAN_SIM_PATH, simArgs);
  ASSERT_FALSE(first->Port().empty());
  Socket com1(dir.path() + "/com1");
  com1.PlugInto(first->Port());

  SimWindow w(com1.path(), dir.path());
  Editor& editor = w.editor;
  MainWindow& window = w.window;
  QtUi& ui = w.ui;
  std::vector<std::string> boxes;
  ui.boxAnswer = [&](const std::string& text) {
    boxes.push_back(text);
    return std::optional<MsgResult>(MsgResult::Ok);
  };
  std::vector<std::string> shownTitles;
  std::vector<DifferenceRow> shownRows;
  ui.diffAnswer = [&](const std::string& title, const std::vector<DifferenceRow>& rows) {
    shownTitles.push_back(title);
    shownRows = rows;
    return std::optional<bool>(true);
  };
  LinkToSim(editor, kBoundMs);
  if (HasFatalFailure()) return;
  const std::string name = editor.identity().current.name;
  QTest::qWait(300);  // a few status exchanges

  // The adapter is pulled out: the window says so without waiting for a timeout.
  first->Stop();
  first.reset();
  com1.Unplug();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return window.windowTitle().toStdString() == "Korvan Remote: Connection Lost To " + name;
      },
      kBoundMs));
  EXPECT_EQ(editor.RemoteMode(), kRemoteStandAlone);
  EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Panel0"))->text().toStdString(),
            "Line to " + editor.recovery().ShortName() + " lost: edits are kept, looking for it");

  // An edit while the unit is away stays in the editor.
  auto* fader = window.findChild<QSlider*>(QStringLiteral("Fader3"));
  ASSERT_NE(fader, nullptr);
  fader->setFocus();
  QTest::keyClick(fader, Qt::Key_PageUp);
  const int step = editor.model().Ctrl(7, mc::Level).value;
  QTest::qWait(LineRecovery::kProbeMs * 2);  // a probe or two finding nothing
  EXPECT_EQ(editor.recovery().state(), LineRecovery::State::Looking);

  // Plugged in again, a unit that kept its set from before: found by itself, the differences
  // shown, and the edits sent.
  SimProcess second(KORVAN_SIM_PATH, simArgs);
  ASSERT_FALSE(second.Port().empty());
  com1.PlugInto(second.Port());
  QElapsedTimer back;
  back.start();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return editor.recovery().state() == LineRecovery::State::Idle; }, kBoundMs));
  const qint64 foundMs = back.elapsed();
  std::fprintf(stderr, "found again %lld ms after the device returned\n",
               static_cast<long long>(foundMs));
  EXPECT_EQ(shownTitles, std::vector<std::string>{"Send edits to KORVAN SIM"});
  ASSERT_FALSE(shownRows.empty());
  EXPECT_EQ(editor.RemoteMode(), kRemoteLinked);
  EXPECT_EQ(window.windowTitle().toStdString(), "Korvan Remote: Connected To " + name);
  EXPECT_EQ(editor.model().Ctrl(7, mc::Level).value, step);

  // The unit now holds the editor's set, byte for byte (it writes a set as soon as it has it).
  const std::vector<uint8_t> set = PackOf(editor, 1, kMediumSerial);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return ReadAll(state.path() + "/unit1-current.xpc") == set; }, kBoundMs));
  window.close();
  EXPECT_TRUE(boxes.empty()) << boxes.front();
}

}  // namespace
}  // namespace korvan::test
