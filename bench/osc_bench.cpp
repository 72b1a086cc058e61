// The OSC remote control: from an OSC message sent to the editor to its parameter-change frame
// arriving at the unit (a pseudo-terminal played by the benchmark, which answers the status
// requests), sent at random moments of the 120 ms main timer period, and how many messages a second
// the server handles without losing one.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "../tests/remote/osc_client.h"
#include "core/event_loop.h"
#include "core/manual_scheduler.h"
#include "editor/editor.h"
#include "link/live_exchange.h"
#include "link/posix_port.h"
#include "link/sysex.h"
#include "model/control_ids.h"
#include "remote/osc_server.h"

namespace korvan {
namespace {

using Clock = std::chrono::steady_clock;

struct Pty {
  int master = -1;
  std::string slave;
  Pty() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
    slave = ::ptsname(master);
  }
  ~Pty() {
    if (master >= 0) ::close(master);
  }
};

void BM_OscMessageToFrameAtTheUnit(benchmark::State& state) {
  Pty pty;
  if (pty.slave.empty()) return state.SkipWithError("no pseudo-terminal");
  SilentUi ui;
  EventLoop loop;
  PosixPortSystem ports;
  ports.Pin(1, pty.slave);
  Editor editor(ui, loop, {.ports = &ports, .watcher = &loop});
  editor.port().portNumber = 1;
  if (!editor.port().OpenPort()) return state.SkipWithError("cannot open the pseudo-terminal");
  editor.SetRemoteMode(kRemoteLinked);
  int reports = 0;
  editor.status().SetReportListener([&](const StatusReport&) { ++reports; });
  remote::OscServer server(editor, loop, &loop, [](const std::string&) {});
  std::string error;
  if (!server.Start({remote::kLoopback, 0}, {}, error)) return state.SkipWithError(error.c_str());

  // The unit: answers each status request, and notes when the awaited change arrives.
  std::vector<uint8_t> pending;
  std::array<uint8_t, 4> awaited{};
  bool arrived = false;
  Clock::time_point arrivedAt;
  loop.WatchReadable(pty.master, [&] {
    uint8_t buf[512];
    ssize_t n;
    while ((n = ::read(pty.master, buf, sizeof buf)) > 0)
      pending.insert(pending.end(), buf, buf + n);
    for (;;) {
      const auto end = std::find(pending.begin(), pending.end(), SYSEX_END);
      if (end == pending.end()) break;
      const std::vector<uint8_t> frame(pending.begin(), end + 1);
      pending.erase(pending.begin(), end + 1);
      if (frame.size() <= kCommandOffset) continue;
      if (frame[kCommandOffset] == SYSEX_STATUS_REQUEST) {
        const Frame reply = MakeStatus(1, std::vector<uint8_t>(16, 0));
        (void)!::write(pty.master, reply.data(), reply.size());
      } else if (frame[kCommandOffset] == SYSEX_PARAM_CHANGES &&
                 std::search(frame.begin(), frame.end(), awaited.begin(), awaited.end()) !=
                     frame.end()) {
        arrived = true;
        arrivedAt = Clock::now();
      }
    }
  });

  test::OscClient cue;
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> offset(0, 119);
  std::vector<double> samples;
  int n = 0;
  for (auto _ : state) {
    const int step = 100 + (n++ % 100);
    awaited = Model::EncodeChange(5, mc::Level, step);
    arrived = false;
    // Cues come at any moment of the main timer's period, not just after its tick.
    loop.RunUntil([] { return false; }, offset(rng));
    const auto sent = Clock::now();
    cue.Send(server.Bound(),
             {"/korvan/param", {remote::Int(5), remote::Int(mc::Level), remote::Int(step)}});
    if (!loop.RunUntil([&] { return arrived; }, 2000))
      return state.SkipWithError("the change did not reach the unit within 2 s");
    const double ms = std::chrono::duration<double, std::milli>(arrivedAt - sent).count();
    state.SetIterationTime(ms / 1000);
    samples.push_back(ms);
  }
  std::sort(samples.begin(), samples.end());
  state.counters["median_ms"] = samples[samples.size() / 2];
  state.counters["max_ms"] = samples.back();
  state.counters["reports"] = reports;
}
BENCHMARK(BM_OscMessageToFrameAtTheUnit)
    ->UseManualTime()
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

// Messages taken from the socket, decoded and run as edits; each batch is one client's second
// (at the flood limit), and every edit of it must have landed.
void BM_OscMessagesHandled(benchmark::State& state) {
  SilentUi ui;
  ManualScheduler clock;
  Editor editor(ui, clock);
  remote::OscServer server(editor, clock, nullptr, [](const std::string&) {});
  std::string error;
  if (!server.Start({remote::kLoopback, 0}, {}, error)) return state.SkipWithError(error.c_str());
  test::OscClient cue;
  constexpr int kBatch = remote::OscServer::kMessagesPerSecond;
  int round = 0;
  for (auto _ : state) {
    for (int k = 0; k < kBatch; ++k)
      cue.Send(server.Bound(),
               {"/korvan/param",
                {remote::Int(1 + k % 10), remote::Int(mc::Level), remote::Int((k + round) % 301)}});
    test::WaitReadable(server.Fd());
    server.ReadPending();
    for (int c = 0; c < 10; ++c)
      if (editor.model().Ctrl(1 + c, mc::Level).value != (kBatch - 10 + c + round) % 301)
        return state.SkipWithError("a message was lost");
    ++round;
    clock.Advance(1000);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_OscMessagesHandled)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvan

BENCHMARK_MAIN();
