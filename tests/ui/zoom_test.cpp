// The window at a zoom: the Zoom items and their keys, and mouse positions that map back to the
// same steps as at 100 %. The ctest entry window.zoom200 runs these (with the graph pages' curve
// checks) in a process scaled by QT_SCALE_FACTOR=2; the plain run checks them at 100 %.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>
#include <cmath>
#include <set>

#include "page_fixture.h"
#include "ui/graphs/graph_handle.h"
#include "ui/widgets/delay_handle.h"
#include "ui/zoom_menu.h"
#include "window/graph_geometry.h"
#include "window/zoom_steps.h"

namespace korvan::test {
namespace {

class ZoomTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    Drain();
  }
  // Mouse events as the window system sends them, at a point of the window in 100 % pixels: a
  // device pixel of a zoomed window is a fraction between two of them.
  void Mouse(QEvent::Type type, QPointF local) {
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    qt_handleMouseEvent(window.windowHandle(), local, window.mapToGlobal(local), buttons, button,
                        type, Qt::NoModifier, ++time_);
    QApplication::processEvents();
  }
  void Press(QWidget* handle) {
    Mouse(QEvent::MouseButtonPress, handle->mapTo(&window, QPointF(5, 5)));
  }
  void Release(QWidget* handle) {
    Mouse(QEvent::MouseButtonRelease, handle->mapTo(&window, QPointF(5, 5)));
  }
  void MoveToDevicePixel(QPoint device) {
    const qreal d = window.devicePixelRatio();
    Mouse(QEvent::MouseMove, QPointF(device.x() / d, device.y() / d));
  }
  // The same move at the 100 % pixel nearest to the device pixel (the toolkit rounds a widget's
  // mouse position to it).
  void MoveToPixel(QPoint device) {
    const qreal d = window.devicePixelRatio();
    Mouse(QEvent::MouseMove, QPointF(qRound(device.x() / d), qRound(device.y() / d)));
  }
  QPoint DeviceOf(QWidget* w, QPoint logical) {
    return QPoint(qRound(w->mapTo(&window, logical).x() * window.devicePixelRatio()),
                  qRound(w->mapTo(&window, logical).y() * window.devicePixelRatio()));
  }
  int time_ = 100000;
};

// Every device pixel a dragged handle passes gives the step of a 100 % pixel, the nearest.
TEST_F(ZoomTest, DragsGiveTheStepsOfTheSamePixelsAt100Percent) {
  const qreal d = window.devicePixelRatio();
  EXPECT_DOUBLE_EQ(d, qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                          ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                          : 1.0);
  window.ShowPage(MainWindow::kEq);
  Drain();
  auto* band = Find<GraphHandle>("ImgBand1");
  QWidget* page = band->parentWidget();
  Press(band);
  std::set<int> freqs, gains;
  const QPoint graphTopLeft = DeviceOf(page, QPoint(kGraphLeft - 4, kGraphTop - 4));
  const QPoint graphBottomRight =
      DeviceOf(page, QPoint(kGraphLeft + kGraphWidth + 4, kGraphTop + kGraphHeight + 4));
  // Along a row and down a column, every device pixel.
  MoveToPixel(QPoint(graphTopLeft.x(), (graphTopLeft.y() + graphBottomRight.y()) / 2 + 1));
  for (int x = graphTopLeft.x(); x < graphBottomRight.x(); ++x) {
    const QPoint device(x, (graphTopLeft.y() + graphBottomRight.y()) / 2 + 1);
    MoveToDevicePixel(device);
    const int freq = C(1, mc::EqFreq(0)).value, gain = C(1, mc::EqGain(0)).value;
    MoveToPixel(device);
    ASSERT_EQ(C(1, mc::EqFreq(0)).value, freq) << "device x " << x;
    ASSERT_EQ(C(1, mc::EqGain(0)).value, gain) << "device x " << x;
    freqs.insert(freq);
  }
  for (int y = graphTopLeft.y(); y < graphBottomRight.y(); ++y) {
    const QPoint device((graphTopLeft.x() + graphBottomRight.x()) / 2 + 1, y);
    MoveToDevicePixel(device);
    const int gain = C(1, mc::EqGain(0)).value;
    MoveToPixel(device);
    ASSERT_EQ(C(1, mc::EqGain(0)).value, gain) << "device y " << y;
    gains.insert(gain);
  }
  Release(band);
  // The drags passed every column's step and the whole gain range.
  EXPECT_GT(freqs.size(), 300u);
  EXPECT_TRUE(freqs.count(0) && freqs.count(kMaxFreqStep));
  EXPECT_TRUE(gains.count(0) && gains.count(kMaxGainStep));

  window.ShowPage(MainWindow::kShortDelay);
  Drain();
  auto* delay = Find<DelayHandle>("ImgRedS1");
  QWidget* track = delay->parentWidget();
  Press(delay);
  MoveToPixel(DeviceOf(track, QPoint(0, delay->y() + 11)));
  const QPoint start = DeviceOf(track, QPoint(0, delay->y() + 11));
  const QPoint end = DeviceOf(track, QPoint(track->width(), delay->y() + 11));
  std::set<int> delays;
  for (int x = start.x(); x < end.x(); ++x) {
    MoveToDevicePixel(QPoint(x, start.y()));
    const int steps = C(5, mc::ShortDelay).value;
    delays.insert(steps);
    const int left = delay->x();
    MoveToPixel(QPoint(x, start.y()));
    ASSERT_EQ(C(5, mc::ShortDelay).value, steps) << "device x " << x;
    ASSERT_EQ(delay->x(), left) << "device x " << x;
  }
  Release(delay);
  EXPECT_GT(delays.size(), 200u);
}

// Every page is drawn at device pixels: a picture of the window has the zoom's size, not a
// stretched 100 % one, and text and frames fall between the pixels of the 100 % grid.
TEST_F(ZoomTest, EveryPageRendersAtTheZoomsDevicePixels) {
  const qreal d = window.devicePixelRatio();
  for (int i = 0; i < MainWindow::kPageCount; ++i) {
    window.ShowPage(i);
    Drain();
    const QImage image = window.grab().toImage();
    EXPECT_EQ(image.width(), qRound(window.width() * d)) << i;
    EXPECT_EQ(image.height(), qRound(window.height() * d)) << i;
    if (d < 2) continue;
    // A stretched picture repeats every pixel d times; a sharp one has edges on odd pixels.
    int edges = 0;
    for (int y = 0; y + 1 < image.height(); y += 2)
      for (int x = 0; x < image.width(); ++x) edges += image.pixel(x, y) != image.pixel(x, y + 1);
    EXPECT_GT(edges, 200) << i;
  }
}

TEST_F(ZoomTest, ZoomItemsKeysAndTheSettingsAskForARestart) {
  ZoomMenu* zoom = window.zoomMenu();
  ASSERT_NE(zoom, nullptr);
  int restarts = 0;
  zoom->restart = [&restarts] { ++restarts; };
  QMenu* options = nullptr;
  for (QAction* a : window.menuBar()->actions())
    if (a->text() == QLatin1String("&Options")) options = a->menu();
  ASSERT_NE(options, nullptr);
  QStringList texts;
  for (QAction* a : options->actions())
    if (a->text().startsWith(QLatin1String("Zoom "))) {
      texts << a->text();
      EXPECT_TRUE(a->isCheckable());
    }
  EXPECT_EQ(texts,
            (QStringList{"Zoom 100 %", "Zoom 125 %", "Zoom 150 %", "Zoom 200 %", "Zoom 250 %"}));
  EXPECT_EQ(zoom->current(), 100);  // nothing kept yet
  EXPECT_TRUE(zoom->item(0)->isChecked());

  zoom->item(3)->trigger();
  EXPECT_EQ(ReadZoom(settings), 200);
  EXPECT_EQ(settings.ReadInt("Zoom", "Percent", 0), 200);
  EXPECT_TRUE(zoom->item(3)->isChecked());
  EXPECT_EQ(restarts, 1);
  // The keys go a step from the zoom in use, which stays until the restart.
  QTest::keySequence(&window, QKeySequence(Qt::CTRL | Qt::Key_Plus));
  EXPECT_EQ(ReadZoom(settings), 125);
  QTest::keySequence(&window, QKeySequence(Qt::CTRL | Qt::Key_Minus));
  EXPECT_EQ(ReadZoom(settings), 100);
  EXPECT_EQ(restarts, 2);  // back to the zoom in use: no restart
  QTest::keySequence(&window, QKeySequence(Qt::CTRL | Qt::Key_Equal));
  EXPECT_EQ(ReadZoom(settings), 125);
  QTest::keySequence(&window, QKeySequence(Qt::CTRL | Qt::Key_0));
  EXPECT_EQ(ReadZoom(settings), 100);
  EXPECT_TRUE(zoom->item(0)->isChecked());
  EXPECT_EQ(restarts, 3);
}

}  // namespace
}  // namespace korvan::test
