// Transfers on lines and folders that do not cooperate: a copy of the editor's data that cannot
// be kept, a unit that names its file request, a unit without a card.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "editor/connect_dialog.h"
#include "link/sysex.h"
#include "transfer/transfer_fixture.h"
#include "transfer/transfers.h"

namespace korvan::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

class TransferFaultsTest : public TransferTest {
 protected:
  ConnectDialog& dlg() { return editor.connect(); }
  bool SawBox(const std::string& text) const {
    for (const FakeUi::Box& b : ui.boxes)
      if (b.text == text) return true;
    return false;
  }
  // Korvan -> PC of the current set alone.
  void ReceiveCurrentSet() {
    dlg().view.toUnit = false;
    dlg().view.cardPresets = dlg().view.internalPresets = false;
    dlg().SynchronizeClick(true);
    Pump(3000);
  }
};

// Folders that cannot take the editor's copy, each with the reason the user must read.
TEST_F(TransferFaultsTest, AnEditorCopyThatCannotBeKeptIsAskedAboutBeforeAnythingIsReplaced) {
  struct Case {
    const char* name;
    std::function<std::string(const std::string&)> make;  // returns the backup folder
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"a file where the folder should be",
       [](const std::string& d) {
         std::ofstream(d + "/plain") << "x";
         return d + "/plain";
       },
       " is not a folder"},
      {"a folder under a file",
       [](const std::string& d) {
         std::ofstream(d + "/file") << "x";
         return d + "/file/backups";
       },
       " cannot be created: "},
  };
  for (const Case& c : cases) {
    const std::string base = dir.path() + "/" + std::to_string(&c - cases.data());
    fs::create_directories(base);
    const std::string folder = c.make(base);
    editor.SetBackupFolder(folder);
    const int before = editor.model().Ctrl(7, 2).value;
    ASSERT_NE(before, 120);

    // Cancel: the editor's set stays, the sequence ends.
    ui.Clear();
    ui.Answer(MsgResult::Cancel);
    ReceiveCurrentSet();
    ASSERT_EQ(ui.boxes.size(), 1u) << c.name;
    EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::GoOnCancel) << c.name;
    EXPECT_NE(ui.boxes[0].text.find("the backup folder " + folder + c.reason), std::string::npos)
        << c.name << ": " << ui.boxes[0].text;
    EXPECT_EQ(editor.model().Ctrl(7, 2).value, before) << c.name;
    EXPECT_FALSE(editor.Busy()) << c.name;
    EXPECT_FALSE(editor.transfers().sequenceRunning) << c.name;

    // Quick Synchronize asks the same.
    ui.Clear();
    ui.Answer(MsgResult::Cancel);
    editor.SetRemoteMode(0x80);
    editor.SyncToKVNExecute(false);
    Pump(3000);
    editor.SetRemoteMode(0);
    ASSERT_EQ(ui.boxes.size(), 1u) << c.name;
    EXPECT_EQ(editor.model().Ctrl(7, 2).value, before) << c.name;

    // Go On: replaced without a copy.
    ui.Clear();
    ui.Answer(MsgResult::Ok);
    ReceiveCurrentSet();
    ASSERT_EQ(ui.boxes.size(), 1u) << c.name;
    EXPECT_EQ(editor.model().Ctrl(7, 2).value, 120) << c.name;
    EXPECT_FALSE(editor.Busy()) << c.name;
    // Back to the editor's own for the next case.
    editor.model().EditValue(editor.model().Ctrl(7, 2), before);
    editor.model().ProcessChanges();
  }
}

// Cancel on the first data set of a sequence leaves every later one unreceived.
TEST_F(TransferFaultsTest, CancelOnAnEditorCopyEndsTheSequence) {
  std::ofstream(dir.path() + "/plain") << "x";
  editor.SetBackupFolder(dir.path() + "/plain");
  const Bytes internalBefore = PackOf(editor, 0, kMediumSerial);
  const int before = editor.model().Ctrl(7, 2).value;
  ui.Answer(MsgResult::Ok);      // the card goes on without a copy
  ui.Answer(MsgResult::Cancel);  // the internal bank is kept
  dlg().SynchronizeClick(true);
  Pump(5000);
  EXPECT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(PackOf(editor, 0, kMediumDisk), *unit.card);
  EXPECT_EQ(PackOf(editor, 0, kMediumSerial), internalBefore);
  EXPECT_EQ(editor.model().Ctrl(7, 2).value, before);
  EXPECT_FALSE(editor.Busy());
}

// The unit answers the card's announcement with the same full request the backup sent: that is
// the unit asking for the card, not the line's echo.
TEST_F(TransferFaultsTest, AFileRequestLikeAnEarlierOneIsTheUnitsAnswer) {
  SilentUi blankUi;
  ManualScheduler blankClock;
  Editor blank(blankUi, blankClock);
  unit.card = PackOf(blank, 0, kMediumDisk);  // one block: its backup is one request
  unit.announceAnswer = MakeFileRequest(editor.sender().Device(), kKindBank, kCardPresetsName);
  dlg().view.toUnit = true;
  dlg().view.internalPresets = dlg().view.currentSet = false;
  dlg().SynchronizeClick(true);
  Pump(3000);
  EXPECT_FALSE(SawBox("COM port in loop mode ?!?!"));
  ASSERT_EQ(unit.received.count(kSetCard), 1u);
  EXPECT_EQ(unit.received.at(kSetCard), PackOf(editor, 0, kMediumDisk));
  Pump(dlg().SendTimerInterval() + 500);
  EXPECT_FALSE(editor.Busy());
}

// PC -> Korvan of all three to a unit without a card: the backup found none, so the card is
// left out and the internal bank and the current set go.
TEST_F(TransferFaultsTest, AUnitWithoutACardGetsTheOtherDataSets) {
  unit.card.reset();
  dlg().view.toUnit = true;
  dlg().SynchronizeClick(true);
  Pump(ConnectDialog::kUploadTimeoutMs + 15000);
  EXPECT_TRUE(SawBox("No Card Presets Found"));
  EXPECT_FALSE(SawBox("No response from UNIT !!\nCheck connection."));
  EXPECT_EQ(unit.received.count(kSetCard), 0u);
  EXPECT_EQ(unit.received.at(kSetInternal), PackOf(editor, 0, kMediumSerial));
  EXPECT_EQ(unit.received.at(kSetCurrent), PackOf(editor, 1, kMediumSerial));
  EXPECT_FALSE(editor.Busy());

  // Without a backup before it (a store keeping the unit in step), the unanswered announcement
  // says the same and the rest still goes.
  unit.received.clear();
  ui.Clear();
  dlg().syncMask = kSetCard | kSetCurrent;
  dlg().SynchronizeClick(false);
  Pump(ConnectDialog::kUploadTimeoutMs + 10000);
  EXPECT_TRUE(SawBox("No Card Presets Found"));
  EXPECT_FALSE(SawBox("No response from UNIT !!\nCheck connection."));
  EXPECT_EQ(unit.received.count(kSetCurrent), 1u);
  EXPECT_FALSE(editor.Busy());
}

}  // namespace
}  // namespace korvan::test
