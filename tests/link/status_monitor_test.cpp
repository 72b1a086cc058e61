// Status reports decoded into meters, locks, the free EQ figure and the error popup.

#include "link/status_monitor.h"

#include <gtest/gtest.h>

#include <vector>

#include "link/sysex.h"
#include "support/link_fixture.h"

namespace korvan::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Opens COM1 for each test and names the unit "LEFT", the name the error popup shows.
class StatusTest : public LinkTest {
 protected:
  void SetUp() override {
    OpenCom1();
    editor.identity().current.name = "LEFT";
  }
  // Builds a 16-byte status body. Byte 13 starts at the current free figure so that a report
  // leaves that figure alone unless a case sets it; the listed index-value pairs then overwrite
  // their bytes.
  void Report(std::initializer_list<std::pair<int, int>> bytes) {
    Bytes r(16, 0);
    r[13] = static_cast<uint8_t>(editor.status().FreeEqProcessing);
    for (auto [k, v] : bytes) r[k] = static_cast<uint8_t>(v);
    Receive(MakeStatus(1, r));
  }
};

// The same report under different meter selectors. Levels and limit flags do not depend on them,
// while the dyn and lim meters do. kMeterHidden zeroes both, and kLimiterOff zeroes lim. Byte 10
// is the gain against a centre of 17: 5 gives 12 below it, 20 gives 3 above it, and 17 gives
// neither.
TEST_F(StatusTest, MetersLimiterFlagsAndGainMetersFollowTheSelectors) {
  struct Case {
    const char* what;
    int dynSel, limSel, r10;
    std::array<int, 3> dyn;
    std::array<int, 2> lim;
  } cases[] = {
      {"both pages hidden", kMeterHidden, kMeterHidden, 5, {0, 0, 0}, {0, 0}},
      {"gain below the centre", 4, 2, 5, {9, 12, 0}, {3, 4}},
      {"gain at the centre", 4, kLimiterOff, 17, {9, 0, 0}, {0, 0}},
      {"gain above the centre", 0, 5, 20, {9, 0, 3}, {3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    editor.status().dynSelector = c.dynSel;
    editor.status().limSelector = c.limSel;
    // Byte 9 shows up as the first dyn value. Bytes 11 and 12 show up as lim {3, 4} whenever the
    // limiter page is shown.
    Report({{0, 0x0F}, {2, 3}, {3, 0x27}, {8, 0x21}, {9, 9}, {10, c.r10}, {11, 3}, {12, 4}});
    const MeterValues& m = ui.meters;
    EXPECT_EQ(m.levels, (std::array<int, 9>{7, 0, 3, 7, 0, 0, 0, 0, 1}));
    EXPECT_EQ(m.limits, (std::array<bool, 6>{true, false, false, false, false, true}));
    EXPECT_EQ(m.dyn, c.dyn);
    EXPECT_EQ(m.lim, c.lim);
  }
}

TEST_F(StatusTest, TheRequestCarriesTheSelectorsPlusTwo) {
  editor.status().dynSelector = 9;
  editor.status().limSelector = kLimiterOff;
  editor.SendStatusRequest();
  ASSERT_EQ(ports.writes.size(), 1u);
  // Each selector goes out plus two: 9 becomes 11, and kLimiterOff goes out as 1, so kLimiterOff
  // is -1. Sending starts the VU timer that waits for the reply.
  EXPECT_EQ(ports.writes[0], (Bytes{0xF0, 0x7D, 0, 0, 0x20, 0x0E, 0x44, 11, 1, 0xF7}));
  EXPECT_TRUE(editor.replyTimers().VuTimer().Running());
}

// In byte 15, value 1 is the page lock and value 2 the global lock: 3 sets both, and 2 keeps only
// the global one. While byte 14 carries an error, byte 15 is read as the failed operation, so the
// locks are not touched.
TEST_F(StatusTest, LockBitsSetAndClearTheStatusPanelsAndErrorsLeaveThem) {
  Report({{15, 3}});
  EXPECT_EQ(editor.status().LockState, 3);
  EXPECT_EQ(ui.mainStatus[1], "! PAGE LOCK !");
  EXPECT_EQ(ui.mainStatus[2], "! GLOBAL LOCK !");
  Report({{14, 9}, {15, 0}});  // an error: the lock stays as it was
  EXPECT_EQ(editor.status().LockState, 3);
  EXPECT_EQ(ui.mainStatus[1], "! PAGE LOCK !");
  Report({{15, 2}});
  EXPECT_EQ(ui.mainStatus[1], "");
  EXPECT_EQ(ui.mainStatus[2], "! GLOBAL LOCK !");
  Report({});
  EXPECT_EQ(editor.status().LockState, 0);
  EXPECT_EQ(ui.mainStatus[2], "");
}

TEST_F(StatusTest, TheFreeFigureIsShownWhenItChanges) {
  Report({{13, 37}});
  EXPECT_EQ(editor.status().FreeEqProcessing, 37);
  // The figure goes to status panel 0.
  EXPECT_EQ(ui.mainStatus[0], "Free EQ Processing : 37 %");
  ui.Clear();
  Report({{13, 37}});
  // An unchanged figure writes nothing new to the panel.
  EXPECT_FALSE(ui.Saw("status 0: Free EQ Processing : 37 %"));
}

// Byte 14 is the error type and byte 15 the operation. The popup titles them with the unit's
// identity name.
TEST_F(StatusTest, ErrorTextsFromTypeAndOperation) {
  struct Case {
    int type, op;
    const char* what;
    const char* why;
  } cases[] = {
      {9, 0, "Cannot Recall", "Preset is Locked"},
      {6, 3, "Unkown Error", "Card Error"},
      {3, 1, "Cannot Store", "Card not Found"},
      {10, 2, "Cannot Copy", "Destination Preset is Locked"},
      {11, 4, "Cannot Delete", "Destination Preset(s) is Locked"},
      {1, 5, "Cannot Lock / Unlock", "Card Error"},
      {14, 100, "Cannot Format", "Card Error"},
      {12, 0, "Cannot change Parameter", "Parameter is locked"},
      {13, 1, "Cannot change Parameter", "Not enough EQ-bands available"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Report({{14, c.type}, {15, c.op}});
    EXPECT_EQ(editor.status().ErrorType, c.type);
    EXPECT_EQ(editor.status().ErrorOperation, c.op);
    EXPECT_EQ(ui.popupName, "LEFT");
    EXPECT_EQ(ui.popupWhat, c.what);
    EXPECT_EQ(ui.popupWhy, c.why);
  }
}

TEST_F(StatusTest, ThePopupClosesAfterFourSecondsAndShowingItAgainRestartsTheClock) {
  Report({{14, 9}});
  EXPECT_TRUE(ui.popupVisible);
  clock.Advance(3000);
  // The popup opened at 0 and was refreshed at 3000, so it closes at 7000: it is still up at 6900
  // and gone by 7100, with its timer stopped.
  Report({{14, 6}, {15, 1}});  // refreshed: four more seconds from here
  EXPECT_EQ(ui.popupWhy, "Card Error");
  clock.Advance(3900);
  EXPECT_TRUE(ui.popupVisible);
  clock.Advance(200);
  EXPECT_FALSE(ui.popupVisible);
  EXPECT_FALSE(editor.errorPopup().AutoPopTimerRunning());
}

// Changing f[7] to 15 makes it disagree with the 16 bytes that follow. The report is then not
// read, yet it still ends the VU wait.
TEST_F(StatusTest, AReportOfTheWrongLengthIsNotReadButEndsTheWait) {
  editor.SendStatusRequest();
  Bytes r(16, 0);
  r[15] = 3;
  Bytes f = MakeStatus(1, r);
  f[7] = 15;
  Receive(f);
  EXPECT_FALSE(editor.replyTimers().VuTimer().Running());
  EXPECT_EQ(editor.status().LockState, 0);
  EXPECT_EQ(ui.meterUpdates, 0);
  // Short, with a matching count: not read either.
  Receive(MakeStatus(1, Bytes{7, 7, 7}));
  EXPECT_EQ(ui.meterUpdates, 0);
}

// The first main-timer tick in remote mode sends a status request. With no reply within kVuMs, the
// mode falls to 0 and recovery starts looking. Its probe, sent after kProbeMs, is a search frame,
// and no message box opens.
TEST_F(StatusTest, AStatusRequestLeftUnansweredLosesTheLineWithoutABox) {
  editor.SetRemoteMode(0x80);
  clock.Advance(MainTimer::kFirstTickMs);
  ASSERT_EQ(ports.writes.size(), 1u);
  clock.Advance(ReplyTimers::kVuMs - 10);
  // 10 ms before the time-out, nothing more has been sent and the mode is kept.
  EXPECT_EQ(ports.writes.size(), 1u);
  EXPECT_EQ(editor.RemoteMode(), 0x80);
  clock.Advance(10);
  // Stand-alone, and the line is searched for the unit instead of asked for its status.
  EXPECT_EQ(editor.RemoteMode(), 0);
  EXPECT_EQ(editor.recovery().state(), LineRecovery::State::Looking);
  clock.Advance(LineRecovery::kProbeMs);
  ASSERT_EQ(ports.writes.size(), 2u);
  EXPECT_EQ(ports.writes[1][6], SYSEX_SEARCH);
  EXPECT_TRUE(ui.boxes.empty());
}

}  // namespace
}  // namespace korvan::test
