// The session kept while the editor runs: what one check costs on the window's thread (the
// state taken, compared and encoded; the file is written on the writer's thread), with and
// without a change, and one whole atomic write of the file (set + two full banks) on disk.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/manual_scheduler.h"
#include "editor/editor.h"
#include "editor/session_store.h"
#include "model/control_ids.h"

namespace korvan {
namespace {

// An editor whose banks are full: the factory presets in the internal bank (as the editor
// starts) and a copy of each in the card bank.
struct FullEditor {
  FullEditor() {
    for (int i = 0; i < kPresetsPerBank; ++i) {
      editor.presets().RecallPreset(kInternalBank, i);
      editor.presets().StorePreset(kCardBank, i);
    }
  }
  void Edit(int v) {
    Model& m = editor.model();
    m.EditValue(m.Ctrl(kFirstOutputModix + v % 6, mc::Level), v % 300);
    m.ProcessChanges();
  }
  SilentUi ui;
  ManualScheduler clock;
  Editor editor{ui, clock};
};

std::string TempFolder() {
  char name[] = "/tmp/korvan-session-bench-XXXXXX";
  return ::mkdtemp(name) ? name : "/tmp";
}

// An edit, then the check that writes it: on the writer's thread (background) or whole, with
// the atomic write to disk, on the caller's.
void CheckAfterEdits(benchmark::State& state, bool background) {
  FullEditor e;
  const std::string folder = TempFolder();
  SessionStore store(e.editor, folder, background);
  store.Start();
  int v = 0;
  for (auto _ : state) {
    state.PauseTiming();
    e.Edit(++v);
    state.ResumeTiming();
    store.CheckNow();
  }
  store.Flush();
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(store.Path()));
  std::filesystem::remove_all(folder);
}

void BM_SessionCheckAfterAnEdit(benchmark::State& state) {
  CheckAfterEdits(state, true);
}

void BM_SessionWholeWriteOnDisk(benchmark::State& state) {
  CheckAfterEdits(state, false);
}

void BM_SessionCheckUnchanged(benchmark::State& state) {
  FullEditor e;
  const std::string folder = TempFolder();
  SessionStore store(e.editor, folder, true);
  store.Start();
  for (auto _ : state) store.CheckNow();
  std::filesystem::remove_all(folder);
}

BENCHMARK(BM_SessionCheckAfterAnEdit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SessionCheckUnchanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SessionWholeWriteOnDisk)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvan

BENCHMARK_MAIN();
