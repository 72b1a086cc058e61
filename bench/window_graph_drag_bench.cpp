// Dragging a crossover handle in the window of an editor linked to korvan-sim (offscreen): the
// time from each mouse move to the X-Over graph's repaint, with the main timer sending the edits
// to the unit and reading its status reports meanwhile. Moves come every 8 ms, a fast mouse.

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QProcess>

#include <algorithm>
#include <vector>

#include "core/map_settings.h"
#include "editor/editor.h"
#include "link/posix_port.h"
#include "ui/main_window.h"
#include "ui/qt_scheduler.h"
#include "ui/qt_ui.h"

namespace korvan {
namespace {

// Counts Paint events reaching the watched object and passes each event on, so the graph still
// paints; the loop compares the count before and after each move.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(o, e);
  }
};

// pagePos is in the handle's parent coordinates and becomes local by subtracting handle->pos(). A
// move carries no causing button, a press or release the left one; sendEvent delivers it
// synchronously.
void Send(QWidget* handle, QEvent::Type type, QPoint pagePos, Qt::MouseButtons buttons) {
  const QPoint local = pagePos - handle->pos();
  QMouseEvent e(type, QPointF(local), QPointF(handle->mapToGlobal(local)),
                type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(handle, &e);
}

void CrossoverDragAgainstSim(benchmark::State& state) {
  QProcess sim;
  sim.start(QStringLiteral(KORVAN_SIM_PATH), {});
  if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000)) {
    state.SkipWithError("korvan-sim did not start");
    return;
  }
  const QString line = QString::fromUtf8(sim.readLine()).trimmed();
  if (!line.startsWith(QStringLiteral("port"))) {
    state.SkipWithError("korvan-sim printed no port");
    return;
  }
  MapSettings settings;
  QtScheduler scheduler;
  QtUi ui;
  PosixPortSystem ports;
  // The field after the first tab of the sim's first line is the port name, pinned under number 1.
  ports.Pin(1, line.section(QLatin1Char('\t'), 1).trimmed().toStdString());
  Editor editor(ui, scheduler, {.ports = &ports, .watcher = &scheduler});
  MainWindow window(editor, ui, settings);
  window.show();
  // Find the unit as the connect dialog's search does, then stay linked.
  Discovery& search = editor.discovery();
  search.view.portBox = {"COM 1"};
  search.view.portSelection = 0;
  search.StartSearch();
  QElapsedTimer searching;
  searching.start();
  // The search runs on Qt timers, so events are pumped in slices of at most 5 ms until its timer
  // stops or 8 s pass.
  while (search.SearchTimerRunning() && searching.elapsed() < 8000)
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  if (search.found.size() != 1 || !editor.port().IsOpen()) {
    state.SkipWithError("the unit was not found");
    return;
  }
  editor.SetRemoteMode(kRemoteLinked);
  editor.sender().SendRemoteMode(0x40);
  window.ShowPage(MainWindow::kXOver);
  QWidget* graph = window.findChild<QWidget*>(QStringLiteral("XOGraph"));
  QWidget* handle = window.findChild<QWidget*>(QStringLiteral("ImgX2"));
  PaintCounter counter;
  graph->installEventFilter(&counter);
  QApplication::processEvents();

  // The press lands 5 px inside the handle so the following moves drag it.
  Send(handle, QEvent::MouseButtonPress, handle->pos() + QPoint(5, 5), Qt::LeftButton);
  std::vector<double> ms;
  // x bounces in steps of 3: from 480 it goes to 483, dx flips to -3 and x comes back; at the low
  // end 147 flips it, so x spans 147 to 483.
  int x = 150, dx = 3;
  QElapsedTimer pace;
  pace.start();
  for (auto _ : state) {
    while (pace.elapsed() < 8) QApplication::processEvents(QEventLoop::AllEvents, 1);
    pace.restart();
    x += dx;
    if (x > 480 || x < 150) dx = -dx;
    const int before = counter.paints;
    QElapsedTimer clock;
    clock.start();
    Send(handle, QEvent::MouseMove, QPoint(x, handle->y() + 5), Qt::LeftButton);
    while (counter.paints == before && clock.elapsed() < 1000) QApplication::processEvents();
    const double t = clock.nsecsElapsed() / 1e6;
    ms.push_back(t);
    // Manual time is in seconds; t is in milliseconds.
    state.SetIterationTime(t / 1e3);
  }
  Send(handle, QEvent::MouseButtonRelease, QPoint(x, handle->y() + 5), Qt::NoButton);
  std::sort(ms.begin(), ms.end());
  // With 600 iterations the median is ms[300] and p99 is ms[594] of the sorted samples.
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
  state.counters["max_ms"] = ms.back();
  // The worst frame as a rate: 25 ms gives 40.
  state.counters["slowest_fps"] = 1000.0 / ms.back();
  editor.port().ClosePort();
  // The sim is stopped and waited on so its last output can be read below.
  sim.terminate();
  sim.waitForFinished(3000);
  // "stats RX TX LINESECONDS": what reached the unit.
  const QString stats = QString::fromUtf8(sim.readAllStandardOutput()).trimmed();
  state.counters["sim_rx_bytes"] = stats.section(QLatin1Char('\t'), 1, 1).toDouble();
}
BENCHMARK(CrossoverDragAgainstSim)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
}  // namespace korvan

int main(int argc, char** argv) {
  // The platform is picked when QApplication is built, so offscreen must be set first unless one
  // is already chosen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::benchmark::Initialize(&argc, argv);
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  return 0;
}
