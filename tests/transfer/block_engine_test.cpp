// The block protocol against a scripted unit: requests, checksums, limits and faults.

#include <gtest/gtest.h>

#include "link/sysex.h"
#include "transfer/block_stream.h"
#include "transfer/transfer_fixture.h"
#include "transfer/transfers.h"

namespace korvan::test {
namespace {

using Bytes = std::vector<uint8_t>;

class BlockEngineTest : public TransferTest {
 protected:
  // Shortcut to the editor's transfer engine, whose flags the tests set and read directly.
  Transfers& t() { return editor.transfers(); }
  // The cancel flag is cleared and the wanted set recorded before the request goes out. Link kind
  // 1 writes to the port, while kind 0 writes nothing, as NoLinkKindSendsNothing shows.
  void StartReceive(int code) {
    t().receiveCancelled = false;
    t().receivingSet = code;
    t().ReceiveDataSet(1, code);
  }
  // stopServing is cleared so the unit's block requests are answered.
  void StartSend(int code) {
    t().stopServing = false;
    t().sendingSet = code;
    t().SendDataSet(1, code);
  }
};

TEST_F(BlockEngineTest, EachDataSetArrivesWholeAndIsNotSentBack) {
  struct Case {
    int code;
    const char* what;
  };
  for (const Case c :
       {Case{kSetCurrent, "current"}, Case{kSetInternal, "internal"}, Case{kSetCard, "card"}}) {
    // Counted before each receive, to show that receiving writes no data blocks of its own.
    const size_t blocksBefore = Written(SYSEX_DATA_BLOCK).size();
    StartReceive(c.code);
    Pump(2000);
    const Bytes& image = c.code == kSetCurrent    ? unit.current
                         : c.code == kSetInternal ? unit.internal
                                                  : *unit.card;
    // The current set packs as file type 1. The internal bank packs with the serial medium and the
    // card bank with the disk medium, the same media that read each bank back.
    const Bytes got = c.code == kSetCurrent    ? PackOf(editor, 1, kMediumSerial)
                      : c.code == kSetInternal ? PackOf(editor, 0, kMediumSerial)
                                               : PackOf(editor, 0, kMediumDisk);
    EXPECT_EQ(got, image) << c.what;

    EXPECT_EQ(Written(SYSEX_DATA_BLOCK).size(), blocksBefore) << c.what;
    EXPECT_EQ(t().receivingSet, 0);
    EXPECT_FALSE(editor.Busy());
  }
  // Control (7, 2) reads 120 only once the received current set was applied.
  // BlocksThatAreNotWantedAreDropped uses the same mark.
  EXPECT_EQ(editor.model().Ctrl(7, 2).value, 120);
  // A received set queues no sync back to the PC.
  EXPECT_EQ(editor.SyncToPcRequests(), 0);
  EXPECT_TRUE(Logged("  Receiving file"));
  EXPECT_TRUE(Logged("Connected thru COM port 1"));
  // The bank image is several blocks: the progress window showed and closed.
  EXPECT_TRUE(ui.Saw("progress shown"));
  EXPECT_FALSE(ui.progressVisible);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(BlockEngineTest, ABlockWithABadChecksumIsAskedForAgain) {
  // FakeUnit flips the low bit of block 1's checksum byte once, then clears corruptBlock, so the
  // repeat arrives intact.
  unit.corruptBlock = 1;
  StartReceive(kSetInternal);
  Pump(2000);
  EXPECT_EQ(PackOf(editor, 0, kMediumSerial), unit.internal);
  const auto requests = Written(SYSEX_BLOCK_REQUEST);
  ASSERT_GE(requests.size(), 3u);
  // requests[0] asks for block 0. Both following requests ask for block 1: the bad copy and its
  // repeat.
  EXPECT_EQ(requests[1], MakeBlockRequest(0, 0, 1));
  EXPECT_EQ(requests[2], MakeBlockRequest(0, 0, 1));
  const Bytes block1 = DataBlockFrame(unit.internal, 0, 0, 1);
  // The checksum is the byte before F7, and the logged bad value is good ^ 1. For example, a good
  // 53 is logged as "Checksum error 52 : 53".
  const int good = block1[block1.size() - 2];
  EXPECT_TRUE(
      Logged("    1000 Checksum error " + std::to_string(good ^ 1) + " : " + std::to_string(good)));
}

// Block 0 is asked for again the way the data set was asked for: a block request for block 0
// would start the internal bank, so the card's comes by name again.
TEST_F(BlockEngineTest, ABadBlockZeroOfEveryDataSetIsAskedForAgainAsThatDataSet) {
  for (const int code : {kSetCurrent, kSetInternal, kSetCard}) {
    // Reset on each pass, because Serve clears corruptBlock after its one bad frame.
    unit.corruptBlock = 0;
    const size_t filesBefore = Written(SYSEX_FILE_REQUEST).size();
    StartReceive(code);
    Pump(2000);
    const Bytes got = code == kSetCurrent    ? PackOf(editor, 1, kMediumSerial)
                      : code == kSetInternal ? PackOf(editor, 0, kMediumSerial)
                                             : PackOf(editor, 0, kMediumDisk);
    const Bytes& want = code == kSetCurrent    ? unit.current
                        : code == kSetInternal ? unit.internal
                                               : *unit.card;
    EXPECT_EQ(got, want) << code;
    // Only the card set is asked for by file request: once at the start and once more for the bad
    // block 0.
    EXPECT_EQ(Written(SYSEX_FILE_REQUEST).size() - filesBefore, code == kSetCard ? 2u : 0u);
    EXPECT_EQ(t().receivingSet, 0);
  }
  EXPECT_TRUE(ui.boxes.empty());
}

// A line that echoes: our own request or block coming back ends the transfer with the search's
// box, instead of being taken for the unit's answer.
TEST_F(BlockEngineTest, OurOwnFramesComingBackEndTheTransferAsALoopedLine) {
  struct Case {
    bool send;
    int code;
  };
  for (const Case c : {Case{false, kSetCurrent}, Case{false, kSetCard}, Case{true, kSetCurrent}}) {
    ui.Clear();
    const size_t from = ports.writes.size();
    if (c.send)
      StartSend(c.code);
    else
      StartReceive(c.code);
    ASSERT_GT(ports.writes.size(), from);
    // The last frame the editor wrote comes straight back, as on a line that echoes.
    ports.Feed(ports.writes.back());
    // One communication interval lets the port read the echo and end the transfer.
    clock.Advance(SerialPort::kCommIntervalMs);
    ASSERT_EQ(ui.boxes.size(), 1u) << c.code;
    EXPECT_EQ(ui.boxes[0].text, "COM port in loop mode ?!?!");
    EXPECT_EQ(t().receivingSet, 0);
    EXPECT_TRUE(t().stopServing);
    EXPECT_FALSE(editor.connect().TransferTimerRunning());
    EXPECT_FALSE(editor.Busy());
  }
}

TEST_F(BlockEngineTest, BlocksThatAreNotWantedAreDropped) {
  StartReceive(kSetCurrent);
  Bytes frame = DataBlockFrame(unit.current, 1, 0, 0);
  Bytes notOne = frame;
  // Only byte 8 differs from the wanted frame.
  notOne[8] = 2;
  // Block 1 of another image arrives while block 0 is awaited.
  Bytes wrongNumber = DataBlockFrame(unit.internal, 0, 0, 1);
  // 13 header bytes, 1001 data bytes, a checksum byte and F7: more data than one block may hold,
  // which is logged.
  Bytes oversized(13, 0);
  std::copy(frame.begin(), frame.begin() + 13, oversized.begin());
  oversized.insert(oversized.end(), 1001, 0x01);
  oversized.push_back(0x00);
  oversized.push_back(0xF7);
  // Nine header bytes and F7, too short to be a block.
  Bytes truncated(frame.begin(), frame.begin() + 9);
  truncated.push_back(0xF7);
  for (const Bytes& f : {notOne, wrongNumber, oversized, truncated}) Receive(f);
  EXPECT_NE(editor.model().Ctrl(7, 2).value, 120);
  EXPECT_TRUE(Logged("nrbytes > SYS_EX_BLOCKSIZE"));
  // blockNo still 0 shows none of the four frames was taken.
  EXPECT_EQ(editor.transfers().receiver.blockNo, 0);
  // A cancelled receive takes nothing, even the wanted block.
  t().receiveCancelled = true;
  Receive(frame);
  EXPECT_NE(editor.model().Ctrl(7, 2).value, 120);
  t().receiveCancelled = false;
  // The whole series in order is taken and applied.
  for (unsigned k = 0; k < BlockCount(unit.current.size()); ++k)
    Receive(DataBlockFrame(unit.current, 1, 0, k));
  EXPECT_EQ(editor.model().Ctrl(7, 2).value, 120);
}

TEST_F(BlockEngineTest, AStreamThatCannotBeDecodedIsReportedAndNotApplied) {
  const int before = editor.model().Ctrl(7, 2).value;
  StartReceive(kSetCurrent);
  // The first block alone, announced as the only one: its length group promises more.
  const Bytes stream = EncodeStream(unit.current, 0, kBlockStreamBytes);
  const Bytes frame = MakeDataBlock(0, 1, 1, 0, stream, BlockChecksum(stream));
  Receive(frame);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "\nFile error:      \n\nFile has Illegal data");
  EXPECT_EQ(editor.model().Ctrl(7, 2).value, before);
  EXPECT_FALSE(editor.Busy());
  // A total of 0 blocks is illegal too.
  StartReceive(kSetCurrent);
  // Same single block, now with a total of 0.
  Receive(MakeDataBlock(0, 1, 0, 0, stream, BlockChecksum(stream)));
  EXPECT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(editor.model().Ctrl(7, 2).value, before);
}

TEST_F(BlockEngineTest, SendingAnswersEachRequestAndStopsServingAtTheEnd) {
  Model& m = editor.model();
  // An edit applied through ProcessChanges, so the sent image is not the one the editor started
  // with.
  m.EditValue(m.Ctrl(8, 2), 77);
  m.ProcessChanges();
  StartSend(kSetInternal);
  Pump(2000);
  EXPECT_EQ(unit.received.at(kSetInternal), PackOf(editor, 0, kMediumSerial));
  EXPECT_TRUE(t().stopServing);
  EXPECT_EQ(t().sendingSet, 0);
  EXPECT_TRUE(Logged("Sync Pc -> Korvan.."));
  EXPECT_TRUE(Logged("  Sending ..."));
  // A finished send is not served again.
  const size_t frames = Written(SYSEX_DATA_BLOCK).size();
  // A request after the end gets no frame, since stopServing is set.
  Receive(MakeBlockRequest(0, 0, 1));
  EXPECT_EQ(Written(SYSEX_DATA_BLOCK).size(), frames);
}

TEST_F(BlockEngineTest, RequestsOutsideTheImageOrOfAnotherKindAreIllegal) {
  // The unit never asks, so only block 0 goes out, as the assertion on frames checks.
  unit.asksForBlocks = false;
  StartSend(kSetInternal);
  Pump(100);
  const unsigned blocks = BlockCount(editor.transfers().sender.size);
  const size_t frames = Written(SYSEX_DATA_BLOCK).size();
  ASSERT_EQ(frames, 1u);
  for (const Bytes& request :
       {MakeBlockRequest(0, 1, 1), MakeBlockRequest(0, 0, blocks), MakeBlockRequest(0, 0, 16383)}) {
    ui.boxes.clear();
    Receive(request);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "\nFile error:      \n\nFile has Illegal data");
  }
  EXPECT_EQ(Written(SYSEX_DATA_BLOCK).size(), frames);
  // Nothing to send.
  ui.boxes.clear();
  // With no image left, a request even for block 0 is answered with "No File to Send".
  t().sender.FreeBuffer();
  t().sender.size = 0;
  t().ServeBlockRequest(0, 0);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "\nFile error:      \n\nNo File to Send");
}

TEST_F(BlockEngineTest, CardPresetsGoOutOnlyAfterTheUnitsFileRequest) {
  StartSend(kSetCard);
  // Only the announcement goes out at first. The upload timer waits for the unit's file request
  // before any block.
  ASSERT_EQ(Written(SYSEX_FILE_ANNOUNCE).size(), 1u);
  EXPECT_EQ(Written(SYSEX_FILE_ANNOUNCE)[0], MakeFileAnnounce(0, 0, "PRESETS"));
  EXPECT_TRUE(Written(SYSEX_DATA_BLOCK).empty());
  EXPECT_TRUE(editor.connect().UploadTimerRunning());
  Pump(2000);
  ASSERT_FALSE(Written(SYSEX_DATA_BLOCK).empty());
  // Byte 7 carries the kind; card presets go out as kind 0, like the internal bank.
  EXPECT_EQ(Written(SYSEX_DATA_BLOCK)[0][7], 0);
  EXPECT_EQ(unit.received.at(kSetCard), PackOf(editor, 0, kMediumDisk));
  EXPECT_FALSE(editor.connect().UploadTimerRunning());
}

TEST_F(BlockEngineTest, NoLinkKindSendsNothing) {
  t().SendDataSet(0, kSetCurrent);
  t().ReceiveDataSet(0, kSetCurrent);
  EXPECT_TRUE(ports.writes.empty());
  // The set was packed even though nothing was written.
  EXPECT_GT(t().sender.size, 0u);
  EXPECT_EQ(LogLines(dir.path() + "/test.txt").back(), "No communications port selected");
}

TEST_F(BlockEngineTest, ProgressShowsFromSixBlocksWithTheBarAndPercentage) {
  // 5 blocks: only the hourglass; 6 blocks: the window.
  for (unsigned bytes : {4000u, 4500u}) {
    ui.Clear();
    const Bytes image(bytes, 0xAB);
    const unsigned total = BlockCount(bytes);
    t().receiveCancelled = false;
    // Reset so the second series is taken from block 0 again.
    t().receiver.blockNo = 0;
    for (unsigned k = 0; k < total; ++k) Receive(DataBlockFrame(image, 2, 0, k));
    EXPECT_EQ(ui.Saw("progress shown"), total >= 6) << total;
    EXPECT_TRUE(ui.Saw("progress bar: " + std::to_string(total) + "/" + std::to_string(total)));
    EXPECT_TRUE(ui.Saw("progress %: 100%"));
  }
  // Block 1 of 6 is 16.7%, shown as 17%.
  EXPECT_TRUE(ui.Saw("progress %: 17%"));  // block 1 of 6
}

}  // namespace
}  // namespace korvan::test
