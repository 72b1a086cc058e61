// The window's start and its feel, on the offscreen platform (AMD EPYC figures in the README):
// - start to first frame: the editor, its screens and the main window built and shown until the
//   window's first paint has run, and the process's resident memory after it;
// - fader edit to frame on the wire: a fader moved in the window of a linked editor until the
//   parameter-change frame carrying it has arrived at the other end of its pseudo-terminal (the
//   main timer sends every 120 ms, so the median is about half a tick); with argument 1 the
//   same through ser2net on the loopback (an RFC 2217 network line in front of the
//   pseudo-terminal).
// `window_bench --zoom=200` runs them with the window zoomed (the toolkit's scale factor), as the
// editor starts at that zoom: every widget drawn at twice the pixels.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QSlider>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/map_settings.h"
#include "editor/editor.h"
#include "link/posix_port.h"
#include "support/gateway_process.h"
#include "ui/main_window.h"
#include "ui/qt_scheduler.h"
#include "ui/qt_ui.h"
#include "window/zoom_steps.h"

namespace korvan {
namespace {

long ResidentKiB() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(o, e);
  }
};

void StartToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    MapSettings settings;
    QtScheduler scheduler;
    QtUi ui;
    Editor editor(ui, scheduler);
    MainWindow window(editor, ui, settings);
    PaintCounter counter;
    window.installEventFilter(&counter);
    window.show();
    while (counter.paints == 0) QApplication::processEvents(QEventLoop::AllEvents, 5);
    state.SetIterationTime(clock.nsecsElapsed() / 1e9);
  }
  state.counters["rss_MiB"] = ResidentKiB() / 1024.0;
  state.counters["zoom_percent"] = qRound(qApp->devicePixelRatio() * 100);
}
BENCHMARK(StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void FaderEditToWire(benchmark::State& state) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  std::string line = ::ptsname(master);
  test::GatewayProcess gateway(line);
  if (state.range(0) == 1) {
    if (!gateway.Start()) {
      state.SkipWithError("ser2net did not start");
      return;
    }
    line = gateway.Url();
  }
  MapSettings settings;
  QtScheduler scheduler;
  QtUi ui;
  PosixPortSystem ports;
  ports.Pin(1, line);
  Editor editor(ui, scheduler, {.ports = &ports, .watcher = &scheduler});
  MainWindow window(editor, ui, settings);
  window.show();
  editor.port().portNumber = 1;
  if (!editor.port().OpenPort()) {
    state.SkipWithError("cannot open the line");
    return;
  }
  // A network line connects with its first frame: that is not the edit's time.
  editor.sender().SendSearch();
  QElapsedTimer up;
  up.start();
  while (editor.port().Connecting() && up.elapsed() < 5000)
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  editor.SetRemoteMode(kRemoteLinked);
  auto* fader = window.findChild<QSlider*>(QStringLiteral("Fader4"));
  // The other end of the line reads on its own thread, as a unit would: a write waits until its
  // bytes have left.
  std::mutex mutex;
  std::vector<uint8_t> seen;
  std::atomic<bool> stop{false};
  std::thread reader([&] {
    uint8_t buf[512];
    while (!stop) {
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n > 0) {
        std::lock_guard<std::mutex> lock(mutex);
        seen.insert(seen.end(), buf, buf + n);
      } else {
        ::usleep(200);
      }
    }
  });
  std::vector<double> ms;
  int position = 150;
  for (auto _ : state) {
    position = position == 150 ? 160 : 150;
    const int step = 300 - position;
    // The frame carries modix 8, mcix 2 and the step's two 7-bit halves.
    const uint8_t want[4] = {8, 2, static_cast<uint8_t>(step >> 7),
                             static_cast<uint8_t>(step & 0x7F)};
    {
      std::lock_guard<std::mutex> lock(mutex);
      seen.clear();
    }
    // Start at a random point of the 120 ms tick, as a user does.
    QElapsedTimer pause;
    pause.start();
    const int offset = static_cast<int>(ms.size() * 37 % 120);
    while (pause.elapsed() < offset) QApplication::processEvents(QEventLoop::AllEvents, 1);
    // Nobody answers the status requests here: end the wait for an answer, as a unit's report
    // would, so each edit meets a free line.
    editor.replyTimers().VuTimer().Stop();

    QElapsedTimer clock;
    clock.start();
    fader->setValue(position);
    bool arrived = false;
    while (!arrived && clock.elapsed() < 2000) {
      QApplication::processEvents(QEventLoop::AllEvents, 1);
      std::lock_guard<std::mutex> lock(mutex);
      arrived = std::search(seen.begin(), seen.end(), want, want + 4) != seen.end();
    }
    if (!arrived) {
      state.SkipWithError("the frame did not arrive");
      break;
    }
    const double t = clock.nsecsElapsed() / 1e6;
    ms.push_back(t);
    state.SetIterationTime(t / 1e3);
  }
  std::sort(ms.begin(), ms.end());
  if (!ms.empty()) {
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
  }
  stop = true;
  reader.join();
  editor.port().ClosePort();
  ::close(master);
}
BENCHMARK(FaderEditToWire)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

}  // namespace
}  // namespace korvan

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]).rfind("--zoom=", 0) != 0) continue;
    qputenv("QT_SCALE_FACTOR", korvan::ZoomFactorText(std::atoi(argv[i] + 7)).c_str());
    for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
    --argc;
    break;
  }
  QApplication app(argc, argv);
  ::benchmark::Initialize(&argc, argv);
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  return 0;
}
