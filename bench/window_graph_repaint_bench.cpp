// One repaint of each response graph, rendered offscreen into an image as the window paints it:
// X-Over with six outputs on one source, EQ with nine bands, Dyn 1, and the Display page's
// overview of six outputs with nine bands each.

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "busy_bands.h"
#include "graphs/response_curves.h"
#include "graphs/xover_curve.h"
#include "model/control_ids.h"
#include "model/model.h"
#include "ui/graphs/response_graphs.h"

namespace korvan {
namespace {

// Every output on input A with nine bands away from 0 dB and steep filters.
void LoadBusySet(Model& model) {
  for (int m = 1; m <= 10; ++m) {
    auto set = [&](int mcix, int v) { model.StoreDirect(model.Ctrl(m, mcix), v); };
    SetBusyBands(model, model.Module(m));
    set(mc::DynEqGain, 220);
    set(mc::DynEqFreq, 150);
    if (m < 5) continue;
    const int o = m - 5;
    set(mc::Routing, 0);
    set(mc::HPType, 6 + (o % 5));
    set(mc::HPFreq, 20 + 50 * o);
    set(mc::LPType, 10 - (o % 5));
    set(mc::LPFreq, 60 + 50 * o);
  }
}

template <typename Make>
void Repaint(benchmark::State& state, Make make) {
  Model model;
  LoadBusySet(model);
  QWidget page;
  page.resize(556, 206);
  QWidget* graph = make(model, &page);
  QImage image(graph->size(), QImage::Format_RGB32);
  for (auto _ : state) {
    graph->render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
}

void BM_XOverRepaint(benchmark::State& state) {
  Repaint(state, [](Model& m, QWidget* page) {
    return new XOverGraph(
        m, [] { return 2; }, page);
  });
}
void BM_EqRepaint(benchmark::State& state) {
  Repaint(state, [](Model& m, QWidget* page) {
    return new EqGraph(
        m, EqGraph::Bands, [] { return 4; }, page);
  });
}
void BM_DynRepaint(benchmark::State& state) {
  Repaint(state, [](Model& m, QWidget* page) {
    return new EqGraph(
        m, EqGraph::Dynamic, [] { return 4; }, page);
  });
}
void BM_DisplayRepaint(benchmark::State& state) {
  Repaint(state, [](Model& m, QWidget* page) { return new OverviewGraph(m, page); });
}
BENCHMARK(BM_XOverRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EqRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DynRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DisplayRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvan

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
