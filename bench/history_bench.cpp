// The undo history and the A/B switch: memory held per recorded step for the kinds of step a
// user makes, and, against korvan-sim at 38400 baud, the time from an A/B switch with 100
// differing controls to the last of its frames handed to the port and to the unit's status
// report that follows that frame (the unit has read it).

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <optional>

#include "core/event_loop.h"
#include "core/manual_scheduler.h"
#include "editor/editor.h"
#include "link/posix_port.h"
#include "model/control_ids.h"
#include "support/sim_process.h"

namespace korvan {
namespace {

constexpr int kSteps = 1000;

void StepMemory(benchmark::State& state, const std::function<void(Editor&, int)>& step) {
  for (auto _ : state) {
    SilentUi ui;
    ManualScheduler clock;
    Editor editor(ui, clock);
    for (int i = 0; i < kSteps; ++i) {
      step(editor, i);
      clock.Advance(2000);  // apart enough not to coalesce
    }
    editor.history().Settle();
    const double steps = static_cast<double>(editor.history().UndoCount());
    state.counters["steps"] = steps;
    state.counters["bytes_per_step"] = static_cast<double>(editor.history().Bytes()) / steps;
    state.counters["kB_per_1000_steps"] =
        static_cast<double>(editor.history().Bytes()) / steps * kSteps / 1024.0;
  }
}

void BM_StepMemoryOneControl(benchmark::State& s) {
  StepMemory(s, [](Editor& e, int i) {
    e.model().EditValue(e.model().Ctrl(kFirstOutputModix + i % 6, mc::Level), i % 300);
  });
}

void BM_StepMemoryLinkedPair(benchmark::State& s) {
  StepMemory(s, [](Editor& e, int i) {
    Model& m = e.model();
    if (i == 0) {
      m.EditValue(m.Setup(mc::OutStereoLink), 1);  // outputs 1-4, 2-5, 3-6
      return;
    }
    m.EditValue(m.Ctrl(kFirstOutputModix + i % 3, mc::Level), i % 300);
  });
}

void BM_StepMemoryRecall(benchmark::State& s) {
  StepMemory(s, [](Editor& e, int i) {
    // Two factory presets in turn: every step replaces the whole set.
    e.presets().RecallPreset(kInternalBank, 1 + i % 2);
  });
}

BENCHMARK(BM_StepMemoryOneControl)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepMemoryLinkedPair)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepMemoryRecall)->Iterations(1)->Unit(benchmark::kMillisecond);

constexpr int kBoundMs = 8000;

void BM_ABSwitchHundredControls(benchmark::State& state) {
  SilentUi ui;
  EventLoop loop;
  PosixPortSystem ports;
  test::SimProcess sim(KORVAN_SIM_PATH, {"--baud", "38400"});
  if (sim.Port().empty()) {
    state.SkipWithError("korvan-sim did not start");
    return;
  }
  Editor editor(ui, loop, {.ports = &ports, .watcher = &loop, .logFolder = std::nullopt});
  int reports = 0;
  editor.status().SetReportListener([&](const StatusReport&) { ++reports; });
  ports.Pin(1, sim.Port());
  Discovery& d = editor.discovery();
  d.view.portBox = {"COM 1"};
  d.view.portSelection = 0;
  d.StartSearch();
  if (!loop.RunUntil([&] { return !d.SearchTimerRunning(); }, kBoundMs) || d.found.size() != 1) {
    state.SkipWithError("no unit found");
    return;
  }
  editor.SetRemoteMode(kRemoteLinked);
  editor.sender().SendRemoteMode(0x40);
  auto quiet = [&] {
    const int until = reports + 2;
    return loop.RunUntil(
        [&] {
          return editor.live().QueueEmpty() && editor.model().QueueEmpty() && reports >= until;
        },
        kBoundMs);
  };

  // B: 100 controls away from A (gains and EQ band frequencies of the ten channels).
  Model& m = editor.model();
  editor.SwitchAB();
  for (int id = 1; id <= 10; ++id)
    for (int k = 0; k < 10; ++k) {
      MCtrl& c = m.Ctrl(id, k == 0 ? mc::Level : mc::EqFreq(k - 1));
      m.EditValue(c, c.value + 20 + k);
    }
  if (!quiet()) {
    state.SkipWithError("the edits were not sent");
    return;
  }

  double handedSum = 0, readSum = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    editor.SwitchAB();
    std::chrono::steady_clock::time_point handed, read;
    if (!loop.RunUntil([&] { return editor.live().QueueEmpty() && m.QueueEmpty(); }, kBoundMs)) {
      state.SkipWithError("the switch was not sent");
      return;
    }
    handed = std::chrono::steady_clock::now();
    const int after = reports;
    if (!loop.RunUntil([&] { return reports > after; }, kBoundMs)) {
      state.SkipWithError("no report after the last frame");
      return;
    }
    read = std::chrono::steady_clock::now();
    const double handedMs = std::chrono::duration<double, std::milli>(handed - t0).count();
    const double readMs = std::chrono::duration<double, std::milli>(read - t0).count();
    state.SetIterationTime(readMs / 1000.0);
    handedSum += handedMs;
    readSum += readMs;
    if (!quiet()) {
      state.SkipWithError("the line did not settle");
      return;
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["last_frame_handed_ms"] = handedSum / n;
  state.counters["unit_report_after_last_frame_ms"] = readSum / n;
  // 79 entries, then 21: two frames of 325 and 93 bytes, ten bits a byte.
  state.counters["line_time_of_frames_ms"] = (325.0 + 93.0) * 10.0 / 38400.0 * 1000.0;
  sim.Stop();
}

BENCHMARK(BM_ABSwitchHundredControls)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvan

BENCHMARK_MAIN();
