// The connect dialog on its widgets, against korvan-sim on a pseudo-terminal: the real Qt
// scheduler, the real port layer, the user's clicks.

#include "ui/connect_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/ini_settings.h"
#include "editor/editor.h"
#include "link/posix_port.h"
#include "support/editor_files.h"
#include "support/sim_process.h"
#include "support/temp_dir.h"
#include "transfer/filer.h"
#include "ui/main_window.h"
#include "ui/named.h"
#include "ui/progress_window.h"
#include "ui/qt_scheduler.h"
#include "ui/qt_ui.h"

namespace korvan::test {
namespace {

// Bounds that only keep a broken run from hanging.
constexpr int kSearchBoundMs = 6000;
constexpr int kSyncBoundMs = 30000;

using Bytes = std::vector<uint8_t>;

class ConnectWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui.boxAnswer = [this](const std::string& text) -> std::optional<MsgResult> {
      boxes.push_back(text);
      return answer;
    };
    // Only COM 1 exists: the machine's own serial ports stay out of the tests.
    for (int n = 2; n <= 16; ++n) ports.Pin(n, dir.path() + "/no-such-port");
  }
  void PinSim(const SimProcess& sim) {
    ASSERT_FALSE(sim.Port().empty());
    ports.Pin(1, sim.Port());
  }
  template <typename W>
  W* Find(const char* name) {
    W* w = dialog()->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  ConnectWindow* dialog() { return window.connectWindow(); }
  // The "&Connect" menu item, as the user picks it.
  void ChooseConnect() {
    for (QAction* a : window.menuBar()->actions())
      if (a->objectName() == QLatin1String("Connection1")) a->trigger();
  }
  // Shows the window, opens the dialog and searches the line, as a user starts.
  void OpenAndSearch() {
    window.show();
    ChooseConnect();
    QTest::mouseClick(Find<QPushButton>("ReSearch"), Qt::LeftButton);
    ASSERT_TRUE(WaitIdle());
  }
  bool WaitIdle(int boundMs = kSearchBoundMs) {
    return QTest::qWaitFor(
        [this] { return !editor.Busy() && !editor.connect().TransferTimerRunning(); }, boundMs);
  }
  QStringList Listed() {
    QStringList out;
    auto* view = Find<QTreeWidget>("FoundView");
    for (int i = 0; i < view->topLevelItemCount(); ++i) out << view->topLevelItem(i)->text(0);
    return out;
  }
  QString SelectedName() {
    const auto items = Find<QTreeWidget>("FoundView")->selectedItems();
    return items.size() == 1 ? items.front()->text(0) : QString();
  }
  std::string SettingsFile() const {
    std::ifstream in(dir.path() + "/korvan-remote.ini");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  TempDir dir;
  QtScheduler scheduler;
  QtUi ui;
  IniSettings settings{dir.path() + "/korvan-remote.ini"};
  PosixPortSystem ports;
  Editor editor{ui, scheduler, {.ports = &ports, .watcher = &scheduler, .logFolder = dir.path()}};
  MainWindow window{editor, ui, settings};
  std::vector<std::string> boxes;
  MsgResult answer = MsgResult::Ok;
};

TEST_F(ConnectWindowTest, FirstStartSearchFindsTheSimAndClosesLinked) {
  SimProcess sim(KORVAN_SIM_PATH, {"--baud", "0"});
  PinSim(sim);
  window.show();
  ChooseConnect();
  ASSERT_TRUE(dialog()->isVisible());
  EXPECT_EQ(dialog()->windowTitle(), QStringLiteral("Korvan Synchronizing"));
  EXPECT_FALSE(window.isVisible());

  // No settings file: no search, the first port chosen, the defaults of the controls.
  EXPECT_FALSE(editor.Busy());
  EXPECT_EQ(Find<QComboBox>("CommPortBox")->currentText(), QStringLiteral("COM 1"));
  EXPECT_TRUE(Listed().isEmpty());
  EXPECT_TRUE(Find<QRadioButton>("DirXoverToPc")->isChecked());
  EXPECT_FALSE(Find<QRadioButton>("DirPCToXover")->isChecked());
  for (const char* box : {"DataSyncOne", "SyncInternPresets", "SyncCardPresets", "StayInSync"})
    EXPECT_TRUE(Find<QCheckBox>(box)->isChecked()) << box;
  EXPECT_FALSE(Find<QCheckBox>("StayInSync")->isEnabled());
  for (const char* off : {"SyncNow", "ButUpdate"})
    EXPECT_FALSE(Find<QPushButton>(off)->isEnabled()) << off;
  EXPECT_FALSE(Find<QLineEdit>("NameBox")->isEnabled());
  EXPECT_FALSE(Find<QComboBox>("ChanEdit")->isEnabled());
  EXPECT_EQ(Find<QComboBox>("ChanEdit")->count(), 16);
  EXPECT_EQ(Find<QLineEdit>("NameBox")->maxLength(), 47);
  EXPECT_EQ(Find<QPushButton>("SyncNow")->accessibleName(), QStringLiteral("SyncNow"));

  QTest::mouseClick(Find<QPushButton>("ReSearch"), Qt::LeftButton);
  EXPECT_TRUE(editor.Busy());
  EXPECT_FALSE(Find<QPushButton>("CloseButt")->isEnabled());
  // A search shows neither bar, percentage nor Cancel.
  ProgressWindow& progress = ui.progress();
  EXPECT_TRUE(progress.isVisible());
  EXPECT_EQ(progress.windowTitle(), QStringLiteral("Scanning Port COM 1 for KVNs"));
  for (const char* hidden : {"ProgressBar1", "Label1", "CancelBtn"})
    EXPECT_FALSE(progress.findChild<QWidget*>(QString::fromLatin1(hidden))->isVisibleTo(&progress))
        << hidden;
  ASSERT_TRUE(WaitIdle());
  ASSERT_EQ(Listed().size(), 1);
  EXPECT_EQ(Listed().front().trimmed(), QStringLiteral("KORVAN SIM"));
  EXPECT_EQ(SelectedName(), Listed().front());
  EXPECT_EQ(Find<QLineEdit>("NameBox")->text(), Listed().front());
  EXPECT_TRUE(Find<QLineEdit>("ModelBox")->text().startsWith(QStringLiteral("V ")));
  EXPECT_TRUE(Find<QPushButton>("SyncNow")->isEnabled());
  EXPECT_TRUE(Find<QCheckBox>("StayInSync")->isEnabled());
  // Every log line shows in the status line while the dialog is up.
  EXPECT_EQ(Find<QLabel>("StatusBar1")->text(), QStringLiteral("Connected to ") + Listed().front());
  EXPECT_TRUE(boxes.empty());

  QTest::mouseClick(Find<QPushButton>("CloseButt"), Qt::LeftButton);
  EXPECT_FALSE(dialog()->isVisible());
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.windowTitle(),
            QStringLiteral("Korvan Remote: Connected To ") + Listed().front());
  EXPECT_EQ(editor.RemoteMode(), 0x80);
  const std::string ini = SettingsFile();
  EXPECT_NE(ini.find("ComPort=1"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Device=" + editor.identity().current.textId), std::string::npos) << ini;
}

TEST_F(ConnectWindowTest, SavedPortSearchesPicksTheLastUsedAndRenamesFromTheNameBox) {
  SimProcess sim(KORVAN_SIM_PATH, {"--baud", "0", "--unit", "dev=1,name=ALPHA,version=1.16",
                                   "--unit", "dev=5,name=BRAVO,version=1.16"});
  PinSim(sim);
  settings.WriteInt("Communication", "ComPort", 1);
  settings.WriteInt("Remote", "InSync", 0);
  settings.WriteInt("Remote", "Direction", 0);
  settings.WriteString("Last", "Device", "DEV0074M04C01");
  settings.WriteInt("DEV0074M04C01", "Model", 116);
  settings.WriteInt("DEV0074M04C01", "DeviceNr", 4);
  settings.WriteString("DEV0074M04C01", "Name", "BRAVO");
  window.show();
  ChooseConnect();
  EXPECT_TRUE(Find<QRadioButton>("DirPCToXover")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>("StayInSync")->isChecked());
  ASSERT_TRUE(WaitIdle());
  ASSERT_EQ(Listed().size(), 2);
  EXPECT_EQ(SelectedName().trimmed(), QStringLiteral("BRAVO"));
  EXPECT_EQ(Find<QComboBox>("ChanEdit")->currentText(), QStringLiteral("5"));

  // Renamed from the box: the list re-sorts, and a new search hears the unit's new name.
  auto* name = Find<QLineEdit>("NameBox");
  name->setFocus();
  name->selectAll();
  QTest::keyClicks(name, QStringLiteral("AAA FIRST"));
  QTest::keyClick(name, Qt::Key_Return);
  EXPECT_EQ(Listed().front(), QStringLiteral("AAA FIRST"));
  EXPECT_EQ(SelectedName(), QStringLiteral("AAA FIRST"));
  QTest::mouseClick(Find<QPushButton>("ReSearch"), Qt::LeftButton);
  ASSERT_TRUE(WaitIdle());
  ASSERT_EQ(Listed().size(), 2);
  EXPECT_EQ(Listed().front().trimmed(), QStringLiteral("AAA FIRST"));

  // Closing without "Stay Synchronized": stand-alone, both units kept in the settings file.
  QTest::mouseClick(Find<QPushButton>("CloseButt"), Qt::LeftButton);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Korvan Remote: Stand Alone Mode"));
  EXPECT_EQ(editor.RemoteMode(), 0);
  EXPECT_FALSE(editor.port().IsOpen());
  const std::string ini = SettingsFile();
  EXPECT_NE(ini.find("[DEV0074M00C01]"), std::string::npos) << ini;
  EXPECT_NE(ini.find("[DEV0074M04C01]"), std::string::npos) << ini;
  EXPECT_NE(ini.find("InSync=0"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Direction=0"), std::string::npos) << ini;
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ConnectWindowTest, AnUnansweredSearchAbortedLeavesVirtual) {
  // A line nobody answers on.
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  ports.Pin(1, ::ptsname(master));
  window.show();
  ChooseConnect();
  answer = MsgResult::Abort;
  QTest::mouseClick(Find<QPushButton>("ReSearch"), Qt::LeftButton);
  ASSERT_TRUE(WaitIdle());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes.front(), "Could not connect to Korvan.\nCheck connection.");
  EXPECT_EQ(Listed(), QStringList{QStringLiteral("Virtual")});
  EXPECT_FALSE(Find<QPushButton>("SyncNow")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>("CloseButt")->isEnabled());
  QTest::mouseClick(Find<QPushButton>("CloseButt"), Qt::LeftButton);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Korvan Remote: Stand Alone Mode"));
  ::close(master);
}

TEST_F(ConnectWindowTest, SynchronizeBothWaysMovesAllThreeSetsByteForByte) {
  TempDir state;
  SimProcess sim(KORVAN_SIM_PATH, {"--baud", "0", "--state", state.path()});
  PinSim(sim);
  Model& m = editor.model();
  m.EditValue(m.Ctrl(7, 2), 120);
  m.ProcessChanges();
  editor.presets().StorePreset(kCardBank, 7);
  editor.SetFreeEqProcessing(25);  // short pauses between the sets
  const Bytes set = PackOf(editor, 1, kMediumSerial), internal = PackOf(editor, 0, kMediumSerial),
              card = PackOf(editor, 0, kMediumDisk);
  ASSERT_NO_FATAL_FAILURE(OpenAndSearch());

  // PC -> Korvan: the overwrite warning, then card, internal and current set.
  Find<QRadioButton>("DirPCToXover")->click();
  QTest::mouseClick(Find<QPushButton>("SyncNow"), Qt::LeftButton);
  EXPECT_FALSE(Find<QPushButton>("SyncNow")->isEnabled());
  ASSERT_TRUE(WaitIdle(kSyncBoundMs));
  ASSERT_EQ(boxes, std::vector<std::string>{"KVN-presets will be overwritten!"});
  EXPECT_EQ(Find<QLabel>("StatusBar1")->text(), QStringLiteral("Ok.."));
  EXPECT_TRUE(Find<QPushButton>("SyncNow")->isEnabled());
  QTest::mouseClick(Find<QPushButton>("CloseButt"), Qt::LeftButton);  // the sim writes on exit
  sim.Stop();
  EXPECT_EQ(ReadAll(state.path() + "/unit1-current.xpc"), set);
  EXPECT_EQ(ReadAll(state.path() + "/unit1-internal.kvn"), internal);
  EXPECT_EQ(ReadAll(state.path() + "/unit1-card.kvn"), card);

  // Korvan -> PC from a unit started with those files: everything comes back.
  SimProcess again(KORVAN_SIM_PATH, {"--baud", "0", "--state", state.path()});
  PinSim(again);
  m.EditValue(m.Ctrl(7, 2), 10);
  m.ProcessChanges();
  editor.presets().ClearPreset(kCardBank, 7);
  boxes.clear();
  ChooseConnect();
  ASSERT_TRUE(WaitIdle());  // the saved port searches at once
  Find<QRadioButton>("DirXoverToPc")->click();
  QTest::mouseClick(Find<QPushButton>("SyncNow"), Qt::LeftButton);
  ASSERT_TRUE(WaitIdle(kSyncBoundMs));
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(m.Ctrl(7, 2).value, 120);
  EXPECT_EQ(PackOf(editor, 1, kMediumSerial), set);
  EXPECT_EQ(PackOf(editor, 0, kMediumSerial), internal);
  EXPECT_EQ(PackOf(editor, 0, kMediumDisk), card);
}

TEST_F(ConnectWindowTest, WithoutACardTheSequenceWarnsAndGoesOn) {
  SimProcess sim(KORVAN_SIM_PATH, {"--baud", "0", "--no-card"});
  PinSim(sim);
  const Bytes card = PackOf(editor, 0, kMediumDisk);
  ASSERT_NO_FATAL_FAILURE(OpenAndSearch());
  editor.model().EditValue(editor.model().Ctrl(7, 2), 77);
  editor.model().ProcessChanges();
  QTest::mouseClick(Find<QPushButton>("SyncNow"), Qt::LeftButton);
  ASSERT_TRUE(WaitIdle(kSyncBoundMs));
  EXPECT_EQ(boxes, std::vector<std::string>{"No Card Presets Found"});
  EXPECT_EQ(PackOf(editor, 0, kMediumDisk), card);  // the editor's card bank kept
  EXPECT_NE(editor.model().Ctrl(7, 2).value, 77);    // the unit's current set came after
  EXPECT_TRUE(Find<QPushButton>("SyncNow")->isEnabled());
}

// Korvan -> PC from a unit that stops sending after the first block: after the reply time the
// user is told, and the editor keeps what it had.
TEST_F(ConnectWindowTest, AStalledUnitIsReportedAndNothingChanges) {
  SimProcess sim(KORVAN_SIM_PATH, {"--baud", "0", "--stop-after-block", "0"});
  PinSim(sim);
  Model& m = editor.model();
  m.EditValue(m.Ctrl(7, 2), 120);
  m.ProcessChanges();
  editor.presets().StorePreset(kInternalBank, 29);  // an empty slot in the unit's bank
  const Bytes set = PackOf(editor, 1, kMediumSerial), internal = PackOf(editor, 0, kMediumSerial);
  ASSERT_NO_FATAL_FAILURE(OpenAndSearch());
  Find<QCheckBox>("SyncCardPresets")->click();
  QTest::mouseClick(Find<QPushButton>("SyncNow"), Qt::LeftButton);
  ASSERT_TRUE(WaitIdle(kSyncBoundMs));
  EXPECT_EQ(boxes, std::vector<std::string>{"No response from " + editor.identity().current.name +
                                            " !!\nCheck connection."});
  EXPECT_EQ(PackOf(editor, 0, kMediumSerial), internal);
  EXPECT_EQ(PackOf(editor, 1, kMediumSerial), set);  // the current set was never asked for
  EXPECT_FALSE(ui.progress().isVisible());
  EXPECT_EQ(Find<QLabel>("StatusBar1")->text(), QStringLiteral("Check connection."));
  EXPECT_TRUE(Find<QPushButton>("SyncNow")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>("CloseButt")->isEnabled());
}

// PC -> Korvan to a unit that stops asking for blocks: Abort ends the send, Retry searches the
// port again and keeps the dialog busy until the search is done.
TEST_F(ConnectWindowTest, AUnitThatStopsAskingOffersAbortAndRetry) {
  // The unit's internal bank is empty, one block long: it is read whole before the send, and
  // the editor's bank of many blocks stalls after the first.
  PresetStore& presets = editor.presets();
  for (int slot = 0; slot < kPresetsPerBank; ++slot) presets.ClearPreset(kInternalBank, slot);
  TempDir state;
  std::ofstream(state.path() + "/unit1-internal.kvn", std::ios::binary) << [&] {
    const Bytes empty = PackOf(editor, 0, kMediumSerial);
    return std::string(empty.begin(), empty.end());
  }();
  for (int slot = 0; slot < 10; ++slot) presets.StorePreset(kInternalBank, slot);
  SimProcess sim(KORVAN_SIM_PATH,
                 {"--baud", "0", "--state", state.path(), "--stop-after-block", "0"});
  PinSim(sim);
  ASSERT_NO_FATAL_FAILURE(OpenAndSearch());
  Find<QRadioButton>("DirPCToXover")->click();
  Find<QCheckBox>("DataSyncOne")->click();
  Find<QCheckBox>("SyncCardPresets")->click();
  ui.diffAnswer = [](const std::string&, const std::vector<DifferenceRow>&) {
    return std::optional<bool>(true);
  };
  const std::string warning = "KVN-presets will be overwritten!";
  const std::string stalled = "!! File sending not completed !!\nCheck connection.";
  ui.boxAnswer = [&](const std::string& text) -> std::optional<MsgResult> {
    boxes.push_back(text);
    return text == warning ? MsgResult::Ok : answer;
  };

  answer = MsgResult::Abort;
  QTest::mouseClick(Find<QPushButton>("SyncNow"), Qt::LeftButton);
  ASSERT_TRUE(WaitIdle(kSyncBoundMs));
  EXPECT_EQ(boxes, (std::vector<std::string>{warning, stalled}));
  EXPECT_EQ(Find<QLabel>("StatusBar1")->text(), QStringLiteral("Check connection."));
  EXPECT_FALSE(ui.progress().isVisible());
  EXPECT_TRUE(Find<QPushButton>("CloseButt")->isEnabled());

  boxes.clear();
  answer = MsgResult::Retry;
  QTest::mouseClick(Find<QPushButton>("SyncNow"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.size() == 2; }, kSyncBoundMs));
  EXPECT_EQ(boxes, (std::vector<std::string>{warning, stalled}));
  EXPECT_TRUE(editor.discovery().searchPending);
  EXPECT_EQ(ui.progress().windowTitle(), QStringLiteral("Scanning Port COM 1 for KVNs"));
  EXPECT_FALSE(Find<QPushButton>("CloseButt")->isEnabled());
  EXPECT_FALSE(Find<QPushButton>("SyncNow")->isEnabled());
  ASSERT_TRUE(WaitIdle());
  ASSERT_EQ(Listed().size(), 1);
  EXPECT_EQ(SelectedName(), Listed().front());
  EXPECT_TRUE(Find<QPushButton>("SyncNow")->isEnabled());
}

// Cancel in the progress window ends a receive at once: nothing applied, nothing reported
// later, and the next synchronization runs whole.
TEST_F(ConnectWindowTest, CancelEndsAReceiveAndTheNextOneRunsWhole) {
  SimProcess sim(KORVAN_SIM_PATH, {"--baud", "0", "--drop-block", "1"});
  PinSim(sim);
  editor.presets().StorePreset(kInternalBank, 29);
  const Bytes internal = PackOf(editor, 0, kMediumSerial);
  ASSERT_NO_FATAL_FAILURE(OpenAndSearch());
  Find<QCheckBox>("SyncCardPresets")->click();
  Find<QCheckBox>("DataSyncOne")->click();
  QTest::mouseClick(Find<QPushButton>("SyncNow"), Qt::LeftButton);
  ProgressWindow& progress = ui.progress();
  auto* cancel = progress.findChild<QPushButton*>(QStringLiteral("CancelBtn"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return progress.isVisible(); }, kSyncBoundMs));
  ASSERT_TRUE(cancel->isVisibleTo(&progress));
  QTest::mouseClick(cancel, Qt::LeftButton);
  EXPECT_FALSE(progress.isVisible());
  EXPECT_FALSE(editor.Busy());
  EXPECT_EQ(Find<QLabel>("StatusBar1")->text(), QStringLiteral("Connected thru COM port 1"));
  QTest::qWait(ConnectDialog::kUploadTimeoutMs + 500);  // past the receive's reply time
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(PackOf(editor, 0, kMediumSerial), internal);

  QTest::mouseClick(Find<QPushButton>("SyncNow"), Qt::LeftButton);
  ASSERT_TRUE(WaitIdle(kSyncBoundMs));
  EXPECT_TRUE(boxes.empty());
  EXPECT_NE(PackOf(editor, 0, kMediumSerial), internal);  // the unit's bank, without slot 30
}

// Between the data sets of a PC -> Korvan sequence the dialog waits for the unit with everything
// disabled; the next set goes when the pause is over.
TEST_F(ConnectWindowTest, TheSequencePausesBetweenSetsWithTheDialogBusy) {
  TempDir state;
  SimProcess sim(KORVAN_SIM_PATH, {"--baud", "0", "--state", state.path()});
  PinSim(sim);
  const Bytes set = PackOf(editor, 1, kMediumSerial);
  ASSERT_NO_FATAL_FAILURE(OpenAndSearch());
  Find<QRadioButton>("DirPCToXover")->click();
  Find<QCheckBox>("SyncCardPresets")->click();
  QTest::mouseClick(Find<QPushButton>("SyncNow"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return editor.connect().SendTimerRunning(); }, kSyncBoundMs));
  EXPECT_EQ(Find<QLabel>("StatusBar1")->text(), QStringLiteral("Waiting for KVN finished"));
  EXPECT_EQ(ui.progress().windowTitle(), QStringLiteral("Synchronizing Current Settings"));
  for (const char* off : {"SyncNow", "CloseButt", "ReSearch", "ButUpdate"})
    EXPECT_FALSE(Find<QPushButton>(off)->isEnabled()) << off;
  EXPECT_FALSE(std::filesystem::exists(state.path() + "/unit1-current.xpc"));
  ASSERT_TRUE(WaitIdle(kSyncBoundMs));
  EXPECT_EQ(boxes, std::vector<std::string>{"KVN-presets will be overwritten!"});
  EXPECT_EQ(Find<QLabel>("StatusBar1")->text(), QStringLiteral("Ok.."));
  EXPECT_EQ(ReadAll(state.path() + "/unit1-current.xpc"), set);
}

TEST_F(ConnectWindowTest, SoftwareUpdateSendsTheProgramWithAMovingBarAndNoCancel) {
  TempDir state;
  SimProcess sim(KORVAN_SIM_PATH, {"--baud", "0", "--state", state.path()});
  PinSim(sim);
  const std::string backups = dir.path() + "/backups";
  editor.SetBackupFolder(backups);
  const std::string program = dir.path() + "/UPDATE.BIN";
  Bytes image(30000);
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7 + 3);
  std::ofstream(program, std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  ui.fileAnswer = [&](bool save, const std::string&) { return save ? std::string() : program; };
  ASSERT_NO_FATAL_FAILURE(OpenAndSearch());

  ProgressWindow& progress = ui.progress();
  auto* bar = progress.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
  std::vector<int> seen;  // the bar's positions while the program goes out (after the backups)
  QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) {
    if (progress.windowTitle() == QStringLiteral("Updating Software..")) seen.push_back(v);
  });
  bool cancelShown = false;
  QString note;  // the progress window's note while the program goes out
  QTest::mouseClick(Find<QPushButton>("ButUpdate"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        if (progress.isVisible() && progress.windowTitle() == QStringLiteral("Updating Software..")) {
          cancelShown |=
              progress.findChild<QWidget*>(QStringLiteral("CancelBtn"))->isVisibleTo(&progress);
          note = progress.note();
        }
        return !editor.Busy();
      },
      kSyncBoundMs));
  EXPECT_EQ(ui.fileDialogs.back().title, "Update Korvan with file...");
  EXPECT_EQ(ui.fileDialogs.back().defaultExtension, "BIN");
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0], "This will overwrite the Korvan\nwith a new program");
  EXPECT_EQ(boxes[1], "Please Restart the Korvan");
  EXPECT_FALSE(cancelShown);
  // The unit's three data sets were kept first: named while the program went out, and each
  // whole path in the box after the restart message.
  ASSERT_EQ(editor.BackupsKept().size(), 3u);
  EXPECT_TRUE(note.startsWith(QStringLiteral("Backups kept in ") + Qs(backups))) << note.toStdString();
  for (const std::string& path : editor.BackupsKept()) {
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_NE(boxes[2].find(path), std::string::npos) << boxes[2];
    EXPECT_TRUE(note.contains(Qs(std::filesystem::path(path).filename().string())))
        << note.toStdString();
  }
  EXPECT_TRUE(progress.note().isEmpty());  // gone with the update
  EXPECT_EQ(progress.windowTitle(), QStringLiteral("Updating Software.."));
  ASSERT_GT(seen.size(), 3u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), bar->maximum());
  EXPECT_EQ(editor.RemoteMode(), 0);  // the restarting unit is no longer linked
  sim.Stop();
  EXPECT_EQ(ReadAll(state.path() + "/unit1-firmware.bin"), image);
}

}  // namespace
}  // namespace korvan::test
