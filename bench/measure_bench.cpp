// What a repaint with measurements computes, and the import of a large measurement. Busy
// outputs: nine EQ bands each and the steepest crossover types, with their inputs.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "busy_bands.h"
#include "graphs/output_chain.h"
#include "measure/column_prediction.h"
#include "measure/measurement.h"
#include "model/control_ids.h"
#include "model/model.h"

namespace korvan {
namespace {

void LoadBusyOutputs(Model& model) {
  for (int o = 0; o < kCurveOutputs; ++o) {
    Modul& m = model.OutputModule(o);
    auto set = [&](int mcix, int v) { model.StoreDirect(m.Ctrl(mcix), v); };
    set(mc::Mute, 0);
    SetBusyBands(model, m);
    set(mc::HPType, 6 + (o % 5));
    set(mc::HPFreq, 20 + 10 * o);
    set(mc::LPType, 10 - (o % 5));
    set(mc::LPFreq, 250 + 10 * o);
    set(mc::ShortDelay, 100 * o);
    set(mc::Phase, o);
  }
}

// A measurement of n points from 10 Hz to 24 kHz, as text in a measurement program's export.
std::string MeasurementText(int n) {
  std::string text = "* Measurement data\n* Freq(Hz) SPL(dB) Phase(degrees)\n";
  char line[80];
  for (int k = 0; k < n; ++k) {
    const double f = 10.0 * std::pow(2400.0, k / (n - 1.0));
    std::snprintf(line, sizeof line, "%.6f %.3f %.2f\n", f, 90.0 + 3.0 * std::sin(k * 0.01),
                  std::remainder(-f * 0.36, 360.0));
    text += line;
  }
  return text;
}

StoredMeasurement Stored(const Model& model, int output) {
  std::string error;
  StoredMeasurement m;
  m.output = output;
  m.data = *ParseMeasurement(MeasurementText(2000), "bench", error);
  m.baseline = CaptureBaseline(model, output);
  return m;
}

// One output's chain over the 390 columns.
void BM_OutputChainColumns(benchmark::State& state) {
  Model model;
  LoadBusyOutputs(model);
  ColumnResponse now;
  for (auto _ : state) {
    NowColumns(model, 0, now);
    benchmark::DoNotOptimize(now);
  }
}
BENCHMARK(BM_OutputChainColumns)->Unit(benchmark::kMicrosecond);

// One repaint of the X-Over page with measurements: the selected output's predicted curve and
// the sum of all six outputs, each output measured.
void BM_PredictedCurveAndSixOutputSum(benchmark::State& state) {
  Model model;
  LoadBusyOutputs(model);
  std::array<ColumnMeasurement, kCurveOutputs> prepared;
  std::array<const ColumnMeasurement*, kCurveOutputs> measured{};
  for (int o = 0; o < kCurveOutputs; ++o) {
    prepared[o] = PrepareColumns(Stored(model, o));
    measured[o] = &prepared[o];
  }
  // The edit the prediction follows.
  model.StoreDirect(model.OutputModule(0).Ctrl(mc::LPFreq), 200);
  const std::array<bool, kCurveOutputs> all = {true, true, true, true, true, true};
  ColumnResponse now;
  ColumnValues predicted, sum;
  for (auto _ : state) {
    NowColumns(model, 0, now);
    PredictColumns(prepared[0], now, predicted);
    SumColumns(model, all, measured, 1.0, sum);
    benchmark::DoNotOptimize(predicted);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_PredictedCurveAndSixOutputSum)->Unit(benchmark::kMicrosecond);

// Reading a 65 536-point export and preparing it for the graph.
void BM_Import65536Points(benchmark::State& state) {
  const std::string text = MeasurementText(65536);
  Model model;
  for (auto _ : state) {
    std::string error;
    StoredMeasurement m;
    m.data = *ParseMeasurement(text, "bench", error);
    m.baseline = CaptureBaseline(model, 0);
    benchmark::DoNotOptimize(PrepareColumns(m));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Import65536Points)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvan

BENCHMARK_MAIN();
