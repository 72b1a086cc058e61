#include "tool/unit_session.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "editor/connect_dialog.h"
#include "tool/port_option.h"
#include "transfer/transfers.h"

namespace korvan::tool {
namespace {

// Bounds that only keep a broken line from hanging the tool: the editor's own timers end every
// transfer that stalls much sooner.
constexpr int64_t kTransferBoundMs = 30 * 60 * 1000;
// What may still be queued for the port when a transfer is over: a data block or a few frames.
constexpr int kSendWaitMs = 10000;

}  // namespace

int DataSetCode(const std::string& name) {
  if (name == "current") return kSetCurrent;
  if (name == "internal") return kSetInternal;
  if (name == "card") return kSetCard;
  return 0;
}

UnitSession::UnitSession(std::optional<std::string> backupFolder,
                         std::optional<std::string> logFolder)
    : editor_(ui_, loop_,
              {.ports = &ports_,
               .watcher = &loop_,
               .logFolder = std::move(logFolder),
               .backupFolder = std::move(backupFolder)}) {
  ui_.progressOnTerminal = ::isatty(STDERR_FILENO) == 1;
}

bool UnitSession::Connect(const std::string& port, int device, std::string& error) {
  const int number = ResolvePort(port, posix_, error);
  if (number == 0) return false;
  const std::string path = posix_.PathOf(number);
  error = PortProblem(path, false);
  if (!error.empty()) return false;
  Discovery& d = editor_.discovery();
  d.view.portBox = {"COM " + std::to_string(number)};
  d.view.portSelection = 0;
  editor_.port().presentMask |= 1u << (number - 1);
  ui_.lastBoxText.clear();
  d.StartSearch();
  auto wanted = [&] {
    for (const FoundEntry& e : d.found)
      if (e.record.modelCode != 0 && e.record.deviceNumber == device - 1) return true;
    return false;
  };
  loop_.RunUntil(
      [&] {
        return !d.SearchTimerRunning() || (device != 0 && wanted()) ||
               ui_.lastBoxText == kLoopModeBox;
      },
      kSearchBoundMs);
  int pick = -1;
  bool anyUnit = false;
  for (size_t i = 0; i < d.found.size(); ++i) {
    const IdentityRecord& r = d.found[i].record;
    if (r.modelCode == 0) continue;
    anyUnit = true;
    if (device != 0 && r.deviceNumber != device - 1) continue;
    pick = static_cast<int>(i);
    break;
  }
  // An echoing line is no line to a unit, whatever answered besides.
  if (pick < 0 || ui_.lastBoxText == kLoopModeBox) {
    error = LineProblem(editor_.port(), path);
    if (!error.empty()) return false;
    error = SearchFailure(ui_.lastBoxText, anyUnit, port, device);
    return false;
  }
  d.selected = -1;
  d.Select(pick);
  d.linkKind = 1;
  // Answers that come after the early end of the search must not change the selection.
  ui_.lastBox.clear();
  return true;
}

void UnitSession::StartStats() {
  startCounts_ = ports_.Counts();
  startMs_ = loop_.NowMs();
  failedAtStart_ = editor_.port().FailedWrites();
}

void UnitSession::EndStats() {
  endCounts_ = ports_.Counts();
  endMs_ = loop_.NowMs();
}

std::string UnitSession::StatsLine() const {
  char line[128];
  std::snprintf(line, sizeof line, "transfer\t%llu\t%llu\t%.3f",
                static_cast<unsigned long long>(endCounts_.sent - startCounts_.sent),
                static_cast<unsigned long long>(endCounts_.received - startCounts_.received),
                static_cast<double>(endMs_ - startMs_) / 1000.0);
  return line;
}

bool UnitSession::RunUntilDone(const std::function<bool()>& done, std::string& error) {
  const bool ok = loop_.RunUntil([&] { return done() || !ui_.lastBox.empty(); }, kTransferBoundMs);
  // The command ends when the transfer does: the frames still queued for the port (the last
  // block of a send) go out first.
  const bool sent = editor_.port().WaitSent(kSendWaitMs);
  EndStats();
  ui_.EndProgressLine();
  if (!ui_.lastBox.empty() && !done()) {
    error = ui_.lastBox;
    return false;
  }
  if (!ok) {
    error = "the transfer did not end";
    return false;
  }
  if (!sent || editor_.port().FailedWrites() != failedAtStart_) {
    error = "the port did not take every frame (a write timed out or the line hung up)";
    return false;
  }
  return true;
}

bool UnitSession::Pull(int code, std::vector<uint8_t>& image, std::string& error) {
  Transfers& t = editor_.transfers();
  bool got = false;
  t.keepReceived = [&](int, std::span<const uint8_t> bytes) {
    image.assign(bytes.begin(), bytes.end());
    got = true;
  };
  StartStats();
  ui_.lastBox.clear();
  t.receiveCancelled = false;
  t.sequenceRunning = false;
  t.receivingSet = code;
  t.ReceiveDataSet(editor_.discovery().linkKind, code);
  const bool ok = RunUntilDone([&] { return got || t.receivingSet == 0; }, error);
  t.keepReceived = nullptr;
  if (ok && !got) {
    error = ui_.lastBox.empty() ? "the unit sent nothing" : ui_.lastBox;
    return false;
  }
  return ok;
}

bool UnitSession::BackUp(int mask, std::string& error) {
  bool done = false;
  StartStats();
  ui_.lastBox.clear();
  editor_.SetBusy(true);
  editor_.transfers().sequenceRunning = false;
  editor_.connect().BackUpUnitThen(mask, [&] { done = true; });
  const bool ok = RunUntilDone([&] { return done; }, error);
  editor_.SetBusy(false);
  return ok;
}

bool UnitSession::Push(int code, const std::vector<uint8_t>& image, std::string& error) {
  Transfers& t = editor_.transfers();
  StartStats();
  ui_.lastBox.clear();
  t.stopServing = false;
  t.sequenceRunning = false;
  t.sendingSet = code;
  const int completed = t.sendsCompleted;
  t.SendDataSet(editor_.discovery().linkKind, code, &image);
  if (!RunUntilDone([&] { return t.sendingSet == 0; }, error)) return false;
  // A send that ended without its last block (abandoned, refused) is no success.
  if (t.sendsCompleted == completed) {
    error = ui_.lastBox.empty() ? "the unit did not take the data set" : ui_.lastBox;
    return false;
  }
  // The last block must reach the unit, and the unit must have had its time to take the set
  // in, before the tool ends: a unit switched off at once would lose it.
  WaitForLine(editor_.connect().SendPauseMs());
  EndStats();
  return true;
}

void UnitSession::WaitForLine(int ms) {
  editor_.port().WaitSent(kSendWaitMs);
  if (PortDevice* device = editor_.port().Device(); device && device->Fd() >= 0)
    ::tcdrain(device->Fd());
  // The bytes of both directions share one 38400 8N1 line (10 bits a byte): the last cannot
  // have left before their line time from the start, whatever the port reported (a
  // pseudo-terminal does not pace).
  const ByteCounts now = ports_.Counts();
  const uint64_t bytes = (now.sent - startCounts_.sent) + (now.received - startCounts_.received);
  const int64_t lineEnd = startMs_ + static_cast<int64_t>((bytes * 10 * 1000 + 38399) / 38400);
  const int64_t wait = std::max<int64_t>(0, lineEnd - loop_.NowMs()) + ms;
  loop_.RunUntil([] { return false; }, wait);
}

bool UnitSession::Update(const std::vector<uint8_t>& image, std::string& message,
                         std::string& error) {
  Transfers& t = editor_.transfers();
  Filer& s = t.sender;
  s.fileType = kKindProgram;
  s.medium = kMediumSerial;
  s.buffer = image;
  s.size = static_cast<unsigned>(image.size());
  s.blockNo = 0;
  editor_.SetRemoteMode(0x80);
  StartStats();
  ui_.lastBox.clear();
  t.stopServing = false;
  editor_.SetBusy(true);
  t.ServeBlockRequest(kKindProgram, 0);
  const bool ok = RunUntilDone([&] { return editor_.RemoteMode() == 0; }, error);
  if (!ok) return false;
  message = ui_.lastBox;
  WaitForLine(0);
  EndStats();
  return true;
}

}  // namespace korvan::tool
