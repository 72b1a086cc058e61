/*
 * Exercises SerialPort through the LinkTest fixture's fake port system and manual clock. The fake
 * records what reaches the line in order, as events such as "rts 1", "write N", "rts 0" and "close
 * N". The first tests cover RTS timing, writes and prepared frames on a closed port, port
 * scanning, settings that are refused, and the buffer across a close. SlowLineTest makes the fake
 * line block its writes, so frames queue and leave from the port's writer thread. HoldLine and
 * ReleaseLine decide when the line moves, and WaitSent and WaitForEvent let the test wait for that
 * thread, bounded by kBoundMs.
 */
#include "link/serial_port.h"

#include <gtest/gtest.h>

#include <thread>

#include "link/sysex.h"
#include "support/link_fixture.h"

namespace korvan::test {
namespace {

using SerialPortTest = LinkTest;
using Events = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

// Each write raises RTS before it writes. The drop is scheduled 5 ms after a write and re-armed by
// the next one, so with writes at 0 and 1 ms RTS falls at 6 ms, not at 5.
TEST_F(SerialPortTest, RtsStaysUpThroughBackToBackWritesAndDrops5msAfterTheLast) {
  OpenCom1();
  const Frame f = MakeSearch();
  editor.port().WriteFrame(f);
  clock.Advance(1);
  editor.port().WriteFrame(f);
  clock.Advance(4);  // 5 ms after the first write: its timer was re-armed by the second
  EXPECT_EQ(ports.events, (Events{"rts 1", "write 8", "rts 1", "write 8"}));
  // At 6 ms, 5 ms after the second write, the drop finally comes.
  clock.Advance(1);
  EXPECT_EQ(ports.events, (Events{"rts 1", "write 8", "rts 1", "write 8", "rts 0"}));
}

TEST_F(SerialPortTest, WritesOnAClosedPortSendNothing) {
  // A closed port answers -1. PrepareFrame still hands out writable storage, but SendPreparedFrame
  // puts none of it on the line.
  EXPECT_EQ(editor.port().WriteFrame(MakeSearch()), -1);
  editor.port().PrepareFrame(9)[0] = 0xF0;
  editor.port().SendPreparedFrame();
  EXPECT_TRUE(ports.writes.empty());
  EXPECT_FALSE(editor.port().OpenPort());  // portNumber 0: not even tried
  EXPECT_EQ(ports.openCount, 0);
}

TEST_F(SerialPortTest, PreparedFrameIsSentOnceAndReleased) {
  OpenCom1();
  uint8_t* p = editor.port().PrepareFrame(3);
  p[0] = 0xF0, p[1] = 0x01, p[2] = 0xF7;
  editor.port().SendPreparedFrame();
  // The first send released the prepared frame, so the second finds nothing to send.
  editor.port().SendPreparedFrame();
  ASSERT_EQ(ports.writes.size(), 1u);
  EXPECT_EQ(ports.writes[0], (std::vector<uint8_t>{0xF0, 0x01, 0xF7}));
}

TEST_F(SerialPortTest, ScanListsPortsSortedAsTextAndSetsTheMask) {
  ports.present = {1, 3, 12};
  std::vector<std::string> box;
  editor.port().ScanPorts(box);
  // Entries sort as text, so "COM 12" comes before "COM 3". The mask sets bit n-1 for COM n: bits
  // 0, 2 and 11 for ports 1, 3 and 12.
  EXPECT_EQ(box, (std::vector<std::string>{"COM 1", "COM 12", "COM 3"}));
  EXPECT_EQ(editor.port().presentMask, 0b100000000101u);
  EXPECT_EQ(ports.openNow, 0);
  EXPECT_TRUE(Logged("Looking for COM ports .."));
}

TEST_F(SerialPortTest, APortThatRejectsTheSettingsStaysClosed) {
  ports.rejecting = {1};
  editor.port().portNumber = 1;
  // A refused open leaves the port closed, but it blocks nothing: the next OpenPort tries again
  // and records the port it opened.
  EXPECT_FALSE(editor.port().OpenPort());
  ports.rejecting.clear();
  EXPECT_TRUE(editor.port().OpenPort());
  EXPECT_EQ(editor.port().openedPort, 1);
}

TEST_F(SerialPortTest, CloseLogsStopsCommTimerAndReopenGivesAnEmptyBuffer) {
  OpenCom1();
  EXPECT_TRUE(editor.port().CommTimerRunning());
  Receive({0xF0, 0x7D, 0x00});  // half a frame stays in the buffer
  EXPECT_EQ(editor.port().Buffer()->fill, 3u);
  editor.port().ClosePort();
  EXPECT_TRUE(Logged("Closing COM port."));
  EXPECT_FALSE(editor.port().CommTimerRunning());
  // While closed there is no buffer at all, so the three bytes of the half frame cannot reach the
  // buffer the reopen allocates.
  EXPECT_EQ(editor.port().Buffer(), nullptr);
  ASSERT_TRUE(editor.port().OpenPort());
  EXPECT_EQ(editor.port().Buffer()->fill, 0u);
}

// A port whose writes wait for the line, as a real one: frames go out from its writer thread.
class SlowLineTest : public LinkTest {
 protected:
  // Only keeps a broken writer from hanging the test.
  static constexpr int kBoundMs = 5000;
  void SetUp() override {
    ports.slowLine = true;
    OpenCom1();
  }
  // Gives the event the fake logs for a write of f: "write" and its byte count, "write 8" for a
  // search frame.
  static std::string WriteOf(const Frame& f) { return "write " + std::to_string(f.size()); }
};

TEST_F(SlowLineTest, WritesReturnAtOnceAndFramesLeaveInOrderWithRtsUpUntilAfterTheLast) {
  const Frame a = MakeSearch(), b = MakeRemoteMode(0, 0x40), c = MakeSetName(0, "NAME");
  ports.HoldLine();
  // With the line held, WriteFrame still returns 1 at once, because frames are queued rather than
  // written by the caller.
  for (const Frame* f : {&a, &b, &c}) EXPECT_EQ(editor.port().WriteFrame(*f), 1);
  // The first frame is still on the held line: the caller did not wait for it.
  EXPECT_EQ(editor.port().FramesQueued(), 3u);
  ports.ReleaseLine();
  // An empty queue comes before RTS falls, so the test also waits for "rts 0" before it reads the
  // event list.
  ASSERT_TRUE(editor.port().WaitSent(kBoundMs));
  EXPECT_EQ(editor.port().FramesQueued(), 0u);
  ASSERT_TRUE(ports.WaitForEvent("rts 0", kBoundMs));
  EXPECT_EQ(ports.Writes(), (std::vector<Bytes>{a, b, c}));
  // Queued back-to-back: RTS never drops between them.
  EXPECT_EQ(ports.Events(),
            (Events{"rts 1", WriteOf(a), "rts 1", WriteOf(b), "rts 1", WriteOf(c), "rts 0"}));
  EXPECT_EQ(editor.port().FailedWrites(), 0u);
}

TEST_F(SlowLineTest, ClosingSendsWhatIsQueuedFirst) {
  ports.HoldLine();
  const Frame f = MakeSearch();
  for (int i = 0; i < 3; ++i) editor.port().WriteFrame(f);
  // ClosePort waits until the queue has drained, so the line has to be released from another
  // thread or the close would wait on it.
  std::thread line([this] { ports.ReleaseLine(); });
  editor.port().ClosePort();
  line.join();
  EXPECT_EQ(ports.Writes(), (std::vector<Bytes>(3, f)));
  EXPECT_EQ(ports.Events().back(), "close 1");
  // Nothing is left queued after the close, so WaitSent succeeds without waiting.
  EXPECT_TRUE(editor.port().WaitSent(0));
}

TEST_F(SlowLineTest, ClosingOnAStuckLineEndsWithTheTimeOutOfTheFrameOnItAndDropsTheRest) {
  ports.HoldLine();  // never released: a write gives up after its time-out (about 1 s)
  const Frame f = MakeSearch();
  editor.port().WriteFrame(f);
  editor.port().WriteFrame(f);
  editor.port().ClosePort();
  EXPECT_FALSE(editor.port().IsOpen());
  EXPECT_TRUE(ports.Writes().empty());
  // Only one write reached the fake. For this 8-byte frame it was given kWriteTimeoutMs + 8; the
  // second frame was dropped before any write.
  EXPECT_EQ(ports.writeTimeouts, (std::vector<int>{SerialPort::kWriteTimeoutMs + 8}));
  // RTS still falls after the failed write, and it falls before the close.
  EXPECT_EQ(ports.Events(), (Events{"rts 1", "write 8", "rts 0", "close 1"}));
  EXPECT_EQ(editor.port().FailedWrites(), 1u);
}

TEST_F(SlowLineTest, AHangUpUnderAWriteFailsTheQueueAndTheReceiveTickClosesThePort) {
  ports.HoldLine();
  const Frame f = MakeSearch();
  editor.port().WriteFrame(f);
  editor.port().WriteFrame(f);
  ports.hungUp = true;
  ports.ReleaseLine();
  ASSERT_TRUE(editor.port().WaitSent(kBoundMs));
  // Both frames count as failed: the one on the line and the one behind it. The port stays open
  // until the receive tick notices the hang-up.
  EXPECT_EQ(editor.port().FailedWrites(), 2u);
  EXPECT_TRUE(ports.Writes().empty());
  clock.Advance(SerialPort::kCommIntervalMs);
  EXPECT_FALSE(editor.port().IsOpen());
  EXPECT_TRUE(Logged("Comm Error: line hung up"));
  // After that close, writes are refused as on any closed port.
  EXPECT_EQ(editor.port().WriteFrame(f), -1);
}

}  // namespace
}  // namespace korvan::test
