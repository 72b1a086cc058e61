// The chunk codec, the Filers and the block engine on their own: each built from the pieces its
// constructor names, no editor around them, with a host that records what the engine asks.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/manual_scheduler.h"
#include "link/frame_sender.h"
#include "link/reply_timers.h"
#include "link/serial_port.h"
#include "link/sysex.h"
#include "link/texter.h"
#include "model/model.h"
#include "model/presets.h"
#include "support/fake_port.h"
#include "support/fake_ui.h"
#include "transfer/chunk_codec.h"
#include "transfer/filer.h"
#include "transfer/transfer_host.h"
#include "transfer/transfers.h"

namespace korvan::test {
namespace {

class RecordingTransferHost : public TransferHost {
 public:
  void SetBusy(bool busy) override { calls.push_back(busy ? "busy" : "idle"); }
  void ContinueReceiveSequence(int after) override { Call("receive sequence", after); }
  void ContinueSendSequence(int after) override { Call("send sequence", after); }
  void ContinueBackup(int after) override { Call("backup", after); }
  void FirmwareSent() override { calls.push_back("firmware sent"); }
  bool KeepEditorCopy(int code) override {
    Call("keep editor copy", code);
    return true;
  }
  bool KeepUnitCopy(int code, std::span<const uint8_t>, std::string&) override {
    Call("keep unit copy", code);
    return true;
  }
  void BackupFailed(const std::string& why) override { calls.push_back("backup failed: " + why); }
  void LineEchoes() override { calls.push_back("line echoes"); }
  int LinkKind() const override { return 1; }
  bool SearchPending() const override { return false; }

  std::vector<std::string> calls;

 private:
  void Call(const char* what, int code) { calls.push_back(what + (" " + std::to_string(code))); }
};

// One side of a line: a stand-alone model and its presets, a port on COM 1, and the engine.
struct Side {
  Side() {
    presets.InitNameLists();
    presets.InitSnapshots();
    presets.InitDefaultPreset();
    port.portNumber = 1;
  }
  // The frames this side wrote with command cmd since the last call.
  std::vector<std::vector<uint8_t>> NewFrames(uint8_t cmd) {
    std::vector<std::vector<uint8_t>> out;
    for (; seen < ports.writes.size(); ++seen)
      if (ports.writes[seen].size() > 6 && ports.writes[seen][6] == cmd)
        out.push_back(ports.writes[seen]);
    return out;
  }

  FakeUi ui;
  ManualScheduler clock;
  FakePortSystem ports;
  Texter log{ui, std::nullopt};
  Model model;
  PresetStore presets{model, nullptr};
  ChunkCodec codec{model, presets, ui, nullptr};
  SerialPort port{ports, clock, log, nullptr};
  UnitIdentity identity;
  FrameSender frames{port, log, identity};
  ReplyTimers timers{clock};
  RecordingTransferHost host;
  Transfers engine{codec, port, frames, timers, log, ui, host};
  size_t seen = 0;
};

TEST(TransferPiecesTest, ACurrentSetCrossesFromOneEngineToAnother) {
  Side pc, unit;
  unit.model.EditValue(unit.model.Ctrl(7, 2), 120);
  unit.model.ProcessChanges();
  ASSERT_NE(pc.model.Ctrl(7, 2).value, 120);

  pc.engine.receiveCancelled = false;
  pc.engine.receivingSet = kSetCurrent;
  pc.engine.ReceiveDataSet(1, kSetCurrent);
  pc.NewFrames(SYSEX_BLOCK_REQUEST);  // block 0 comes unasked below
  unit.engine.stopServing = false;
  unit.engine.sendingSet = kSetCurrent;
  unit.engine.SendDataSet(1, kSetCurrent);
  // The line: each side takes what the other wrote, as the dispatcher would hand it over.
  size_t crossed = 0;
  for (int round = 0; round < 20; ++round) {
    const auto blocks = unit.NewFrames(SYSEX_DATA_BLOCK);
    crossed += blocks.size();
    for (const auto& f : blocks) pc.engine.OnDataBlock(f);
    const auto requests = pc.NewFrames(SYSEX_BLOCK_REQUEST);
    for (const auto& f : requests) unit.engine.OnBlockRequest(f);
    if (blocks.empty() && requests.empty()) break;
  }

  EXPECT_GT(crossed, 1u);  // the later blocks went out on request
  EXPECT_EQ(pc.model.Ctrl(7, 2).value, 120);
  EXPECT_EQ(pc.host.calls, (std::vector<std::string>{"keep editor copy 4", "idle"}));
  EXPECT_EQ(unit.host.calls, (std::vector<std::string>{"idle"}));
  EXPECT_EQ(pc.engine.receivingSet, 0);
  EXPECT_TRUE(unit.engine.stopServing);
  EXPECT_FALSE(pc.timers.AnyRunning());
  EXPECT_FALSE(unit.timers.AnyRunning());
  EXPECT_TRUE(pc.ui.boxes.empty());
  EXPECT_TRUE(unit.ui.boxes.empty());
}

TEST(TransferPiecesTest, AFilerOfFilesMovesNoBlocks) {
  Side side;
  Filer f(side.codec, side.ui, side.log);
  f.fileType = 1;
  f.medium = kMediumSerial;
  f.Pack();
  ASSERT_EQ(f.error, 0u);
  ASSERT_GT(f.size, 0u);
  f.Store();
  EXPECT_EQ(f.error, kFilerBadMedium);
  f.error = 0;
  f.ReceiveBlock(1, std::span<const uint8_t>(f.buffer.data(), 10), 0);
  EXPECT_EQ(f.error, kFilerBadMedium);
  EXPECT_TRUE(side.ports.writes.empty());
}

}  // namespace
}  // namespace korvan::test
