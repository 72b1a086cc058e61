// The event loop's longest stall during a 100 000-byte firmware update (the editor's path, as
// korvan-tool update takes it) against korvan-sim at 38400 baud on a pseudo-terminal.
//
// A pseudo-terminal takes the editor's bytes at once, so the port here holds each write for its
// bytes' time on a 38400-baud line (10 bits a byte), as a real port's drain does. Two cases: the
// port's writer thread (what the editor does), and writes made by the caller on the loop's thread
// (how they were made before), for comparison. Reported: stall_ms, the longest gap between two
// iterations of the loop, and seconds, the update from block 0 queued to the last block out.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/event_loop.h"
#include "editor/editor.h"
#include "link/posix_port.h"
#include "transfer/transfers.h"

namespace korvan {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBaud = 38400;
constexpr size_t kImageBytes = 100000;

// korvan-sim on a pseudo-terminal of its own, paced at 38400 baud.
class Sim {
 public:
  Sim() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(fds[1], STDOUT_FILENO);
      ::close(fds[0]);
      ::close(fds[1]);
      ::execl(KORVAN_SIM_PATH, KORVAN_SIM_PATH, "--baud", "38400", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    out_ = fds[0];
    std::string text;
    pollfd p{out_, POLLIN, 0};
    while (text.find('\n') == std::string::npos && ::poll(&p, 1, 5000) > 0) {
      char buf[256];
      const ssize_t n = ::read(out_, buf, sizeof buf);
      if (n <= 0) break;
      text.append(buf, static_cast<size_t>(n));
    }
    if (text.rfind("port\t", 0) == 0) port_ = text.substr(5, text.find('\n') - 5);
  }
  ~Sim() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
  }
  const std::string& Port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string port_;
};

// A port whose writes take the line's time.
class PacedDevice : public PortDevice {
 public:
  PacedDevice(std::unique_ptr<PortDevice> inner, bool writerThread)
      : inner_(std::move(inner)), writerThread_(writerThread) {}
  int Fd() const override { return inner_->Fd(); }
  int BytesWaiting() override { return inner_->BytesWaiting(); }
  int Read(uint8_t* data, size_t max) override { return inner_->Read(data, max); }
  bool Write(const uint8_t* data, size_t count, int timeoutMs) override {
    if (!inner_->Write(data, count, timeoutMs)) return false;
    const auto lineTime = std::chrono::microseconds(count * 10'000'000 / kBaud);
    lineFreeAt_ = std::max(lineFreeAt_, Clock::now()) + lineTime;
    std::this_thread::sleep_until(lineFreeAt_);
    return true;
  }
  bool WriteWaits() const override { return writerThread_; }
  void SetRts(bool raised) override { inner_->SetRts(raised); }

 private:
  std::unique_ptr<PortDevice> inner_;
  bool writerThread_;
  Clock::time_point lineFreeAt_{};
};

class PacedPortSystem : public PortSystem {
 public:
  PacedPortSystem(PosixPortSystem& inner, bool writerThread)
      : inner_(inner), writerThread_(writerThread) {}
  std::unique_ptr<PortDevice> Open(int portNumber) override {
    std::unique_ptr<PortDevice> d = inner_.Open(portNumber);
    return d ? std::make_unique<PacedDevice>(std::move(d), writerThread_) : nullptr;
  }

 private:
  PosixPortSystem& inner_;
  bool writerThread_;
};

// Runs one loop iteration at a time, keeping the longest gap between two.
struct StallMeter {
  EventLoop& loop;
  Clock::duration longest{};
  Clock::time_point last = Clock::now();
  bool RunUntil(const std::function<bool()>& done, std::chrono::seconds bound) {
    const Clock::time_point end = Clock::now() + bound;
    while (!done()) {
      if (Clock::now() > end) return false;
      loop.RunOnce(1);
      const Clock::time_point now = Clock::now();
      longest = std::max(longest, now - last);
      last = now;
    }
    return true;
  }
};

void FirmwareUpdate(benchmark::State& state, bool writerThread) {
  Sim sim;
  if (sim.Port().empty()) {
    state.SkipWithError("korvan-sim gave no port");
    return;
  }
  std::vector<uint8_t> image(kImageBytes);
  std::mt19937 rng(11);
  for (uint8_t& b : image) b = static_cast<uint8_t>(rng());

  SilentUi ui;
  EventLoop loop;
  PosixPortSystem posix;
  posix.Pin(1, sim.Port());
  PacedPortSystem ports(posix, writerThread);
  Editor editor(ui, loop, {.ports = &ports, .watcher = &loop, .logFolder = std::nullopt});
  Discovery& d = editor.discovery();
  d.view.portBox = {"COM 1"};
  d.view.portSelection = 0;
  editor.port().presentMask |= 1;
  d.StartSearch();
  loop.RunUntil([&] { return !d.found.empty() || !d.SearchTimerRunning(); }, 5000);
  if (d.found.empty() || d.found[0].record.modelCode == 0) {
    state.SkipWithError("no Korvan answered");
    return;
  }
  d.selected = -1;
  d.Select(0);
  d.linkKind = 1;

  for (auto _ : state) {
    Transfers& t = editor.transfers();
    Filer& s = t.sender;
    s.fileType = kKindProgram;
    s.medium = kMediumSerial;
    s.buffer = image;
    s.size = static_cast<unsigned>(image.size());
    s.blockNo = 0;
    editor.SetRemoteMode(0x80);
    StallMeter meter{loop};
    const Clock::time_point start = Clock::now();
    t.stopServing = false;
    editor.SetBusy(true);
    t.ServeBlockRequest(kKindProgram, 0);
    if (!meter.RunUntil(
            [&] { return editor.RemoteMode() == 0 && editor.port().FramesQueued() == 0; },
            std::chrono::seconds(120))) {
      state.SkipWithError("the update did not end");
      return;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    state.counters["stall_ms"] = std::chrono::duration<double, std::milli>(meter.longest).count();
    state.counters["seconds"] = seconds;
    state.counters["failed_writes"] = static_cast<double>(editor.port().FailedWrites());
  }
}

void BM_FirmwareUpdateWriterThread(benchmark::State& s) {
  FirmwareUpdate(s, true);
}
void BM_FirmwareUpdateWritesOnTheLoop(benchmark::State& s) {
  FirmwareUpdate(s, false);
}

BENCHMARK(BM_FirmwareUpdateWriterThread)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_FirmwareUpdateWritesOnTheLoop)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace korvan

BENCHMARK_MAIN();
