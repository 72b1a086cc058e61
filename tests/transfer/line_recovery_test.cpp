// A linked unit whose line goes away: the editor says so and keeps the edits, finds the same
// unit again once its line is back, and links again, showing first what the unit would change.

#include "editor/line_recovery.h"

#include <gtest/gtest.h>

#include "core/map_settings.h"
#include "transfer_fixture.h"

namespace korvan::test {
namespace {

// Fixture that starts every test from a linked editor. Its unit already holds the editor's current
// set, answers status requests and reports the editor's own free equalisation figure, so any
// difference seen later comes from what the test does while the line is down.
class LineRecoveryTest : public TransferTest {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    // The unit holds what the editor holds, as after a synchronisation.
    unit.current = PackOf(editor, 1, kMediumSerial);
    editor.SetRemoteMode(kRemoteLinked);
    unit.answersStatus = true;
    unit.freeEq = editor.status().FreeEqProcessing;
  }
  // Simulates pulling the adapter: the port reports a hang-up, no port is listed as present, and
  // one communication interval passes so the editor's polling can notice.
  void Unplug() {
    ports.hungUp = true;
    ports.present.clear();
    clock.Advance(SerialPort::kCommIntervalMs);
  }
  // Restores the adapter as port 1 without the hang-up, and clears buffered input so bytes queued
  // before the outage are not read as answers.
  void PlugBackIn() {
    ports.hungUp = false;
    ports.input.clear();
    ports.present = {1};
  }
  // Pumps like TransferTest::Pump, answering each search with the given units' identities.
  void PumpAnswering(int ms, std::vector<std::string> names = {"UNIT"}) {
    // Time moves in whole communication intervals, so the loop runs ms divided by the interval,
    // rounded up, times.
    for (int t = 0; t < ms; t += SerialPort::kCommIntervalMs) {
      // searchesSeen_ persists across calls, so each write is inspected once and no search is
      // answered twice. A write counts as a search when its byte at index 6 is SYSEX_SEARCH, and
      // writes of six bytes or fewer are skipped so that index exists. Each listed name gets its
      // own identity answer.
      for (; searchesSeen_ < ports.writes.size(); ++searchesSeen_)
        if (ports.writes[searchesSeen_].size() > 6 &&
            ports.writes[searchesSeen_][6] == SYSEX_SEARCH)
          for (const std::string& n : names) ports.Feed(MakeIdentity(0, 1, 16, n));
      // The simulated unit answers before time moves on, so replies are in place for the editor's
      // next tick.
      unit.Step();
      clock.Advance(SerialPort::kCommIntervalMs);
    }
  }
  // Always edits control (7, 2), which the tests read back through Ctrl(7, 2).
  void Edit(int value = 40) {
    Model& m = editor.model();
    m.EditValue(m.Ctrl(7, 2), value);
    clock.Advance(200);  // the main timer takes the change
  }
  // Index of the first write in ports.writes not yet checked for a search.
  size_t searchesSeen_ = 0;
};

// A hang-up drops the editor to stand-alone at once, with no message box. While the adapter is
// gone, an edit stays in the editor and no byte is written.
TEST_F(LineRecoveryTest, AHangUpSaysSoAtOnceKeepsTheEditsAndSendsNothing) {
  Unplug();
  EXPECT_EQ(editor.recovery().state(), LineRecovery::State::Looking);
  EXPECT_EQ(editor.RemoteMode(), kRemoteStandAlone);
  EXPECT_EQ(ui.mainCaption, "Korvan Remote: Connection Lost To UNIT");
  EXPECT_FALSE(ui.quickSync);
  EXPECT_EQ(ui.mainStatus[0], "Line to UNIT lost: edits are kept, looking for it");
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_TRUE(Logged("Line lost: the line hung up"));

  // Counted after the hang-up, so only writes made during the outage would change it.
  const size_t written = ports.writes.size();
  Edit();
  clock.Advance(5000);  // the adapter is still gone: nothing opens, nothing is written
  EXPECT_EQ(ports.writes.size(), written);
  EXPECT_EQ(editor.model().Ctrl(7, 2).value, 40);
  EXPECT_EQ(ui.mainStatus[0], "Line to UNIT lost: edits are kept, looking for it");
}

// With no edits, the recovered unit is linked again without a difference list and without any set
// being sent to it.
TEST_F(LineRecoveryTest, TheSameUnitBackWithoutEditsLinksAgainSilentlyWithinTwoSeconds) {
  Unplug();
  clock.Advance(3000);
  PlugBackIn();
  // 2000 ms is the bound the test name gives for finding the unit and linking again.
  PumpAnswering(2000);
  EXPECT_EQ(editor.recovery().state(), LineRecovery::State::Idle);
  EXPECT_EQ(editor.RemoteMode(), kRemoteLinked);
  EXPECT_EQ(ui.mainCaption, "Korvan Remote: Connected To UNIT");
  EXPECT_TRUE(ui.quickSync);
  EXPECT_EQ(ui.differenceLists, 0);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_TRUE(unit.received.empty());
  EXPECT_TRUE(Logged("Found UNIT again"));
  EXPECT_TRUE(Logged("Linked to UNIT again"));
}

// Runs the same outage twice: once accepting the difference list and once refusing it. Each pass
// edits a different value, so the kept edit of the second pass can be told apart from the first.
TEST_F(LineRecoveryTest, EditsMadeMeanwhileAreShownThenSentOrKept) {
  for (const bool send : {true, false}) {
    SCOPED_TRACE(send ? "send" : "stay stand-alone");
    // Links again before each pass, so each pass starts linked whatever the previous one left.
    editor.SetRemoteMode(kRemoteLinked);
    ports.events.clear();
    Unplug();
    const int value = send ? 40 : 60;
    Edit(value);
    PlugBackIn();
    // One answer is queued for the single difference list that reconnection shows.
    ui.differenceAnswers = {send};
    ui.differences.clear();
    unit.received.clear();
    PumpAnswering(2000);
    ASSERT_EQ(ui.differences.size(), 1u);
    EXPECT_EQ(ui.differencesTitle, "Send edits to UNIT");
    // The state is already Idle before any send, because answering the list ends the recovery
    // either way.
    EXPECT_EQ(editor.recovery().state(), LineRecovery::State::Idle);
    if (send) {
      PumpAnswering(3000);  // the current set goes out
      EXPECT_EQ(editor.RemoteMode(), kRemoteLinked);
      EXPECT_EQ(ui.mainCaption, "Korvan Remote: Connected To UNIT");
      ASSERT_EQ(unit.received.count(kSetCurrent), 1u);
      EXPECT_EQ(unit.received[kSetCurrent], PackOf(editor, 1, kMediumSerial));
      // Adopts what was received, so the next pass compares against the set the unit now holds.
      unit.current = unit.received[kSetCurrent];
    } else {
      EXPECT_EQ(editor.RemoteMode(), kRemoteStandAlone);
      // Refusing also leaves the port closed.
      EXPECT_FALSE(editor.port().IsOpen());
      EXPECT_EQ(ui.mainCaption, "Korvan Remote: Stand Alone Mode");
      EXPECT_TRUE(unit.received.empty());
      EXPECT_EQ(editor.model().Ctrl(7, 2).value, value);  // the edit is still the editor's
    }
  }
}

// A preset stored during the outage is listed as its own row. Going on sends the internal bank and
// then the current set, and the card bank, which was not touched, is not sent.
TEST_F(LineRecoveryTest, APresetStoredMeanwhileIsListedAndItsBankSentBeforeTheSet) {
  // The unit's internal bank starts equal to the editor's, so only the stored preset differs.
  unit.internal = PackOf(editor, 0, kMediumSerial);
  Unplug();
  // Slot 4 is listed as "Internal 5" because rows number slots from one.
  editor.presets().StorePreset(kInternalBank, 4);
  PlugBackIn();
  unit.received.clear();
  PumpAnswering(2000);
  ASSERT_EQ(ui.differences.size(), 1u);
  EXPECT_EQ(ui.differences[0].channel, "Internal 5");
  EXPECT_TRUE(ui.differences[0].preset);
  // The long pump gives both the bank and the set transfer time to finish.
  PumpAnswering(20000);
  EXPECT_EQ(editor.RemoteMode(), kRemoteLinked);
  ASSERT_EQ(unit.received.count(kSetInternal), 1u);
  EXPECT_EQ(unit.received[kSetInternal], PackOf(editor, 0, kMediumSerial));
  EXPECT_EQ(unit.received.count(kSetCurrent), 1u);
  EXPECT_EQ(unit.received.count(kSetCard), 0u);
}

// A unit that answers the search but does not send its set is not reported in a box. The recovery
// keeps looking, and once the read succeeds the one edit is listed as usual.
TEST_F(LineRecoveryTest, AUnitThatAnswersTheSearchButNotTheReadIsLookedForWithoutABox) {
  Unplug();
  Edit();
  PlugBackIn();
  unit.stopAfterBlock = 0;
  PumpAnswering(12000);
  EXPECT_NE(editor.recovery().state(), LineRecovery::State::Idle);
  EXPECT_EQ(editor.RemoteMode(), kRemoteStandAlone);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_TRUE(Logged("UNIT did not send its set: looking again"));

  // At -1 the unit answers the read in full.
  unit.stopAfterBlock = -1;
  PumpAnswering(8000);
  EXPECT_EQ(editor.RemoteMode(), kRemoteLinked);
  EXPECT_EQ(ui.differenceLists, 1);
  EXPECT_TRUE(ui.boxes.empty());
}

// An identity with another name neither ends the search nor replaces the remembered identity,
// though that answer is still recorded as a discovered unit.
TEST_F(LineRecoveryTest, OtherUnitsOnTheLineAreNotTakenForTheLostOne) {
  Unplug();
  PlugBackIn();
  PumpAnswering(1500, {"OTHER"});
  EXPECT_EQ(editor.recovery().state(), LineRecovery::State::Looking);
  EXPECT_EQ(editor.identity().current.name, "UNIT");
  EXPECT_TRUE(editor.discovery().found.size() == 1u);
}

// A loss is also detected when status requests go unanswered. Opening the connect dialog ends the
// recovery, so no further search probe is written after it.
TEST_F(LineRecoveryTest, ASilentUnitIsLostTooAndTheConnectDialogEndsTheSearch) {
  clock.Advance(MainTimer::kFirstTickMs);  // a status request goes out and is never answered
  // Waiting the reply time lets the unanswered request count as a loss.
  clock.Advance(ReplyTimers::kVuMs);
  EXPECT_EQ(editor.recovery().state(), LineRecovery::State::Looking);
  EXPECT_TRUE(Logged("Line lost: no answer to status requests"));
  EXPECT_TRUE(ui.boxes.empty());

  MapSettings settings;
  editor.connect().Open(settings);
  EXPECT_EQ(editor.recovery().state(), LineRecovery::State::Idle);
  // Counted after the dialog opens, so only writes made after it are checked.
  const size_t written = ports.writes.size();
  clock.Advance(2000);
  for (size_t i = written; i < ports.writes.size(); ++i)
    EXPECT_NE(ports.writes[i][6], SYSEX_SEARCH) << "a probe after the dialog took the line";
}

}  // namespace
}  // namespace korvan::test
