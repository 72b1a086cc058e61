#include "ui/widgets/delay_handle.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/named.h"
#include "window/delay_rules.h"
#include "window/strip_rules.h"

namespace korvan {

DelayHandle::DelayHandle(const char* name, int colour, int row, QWidget* track)
    : QWidget(track), colour_(colour), row_(row) {
  Named(this, name, QStringLiteral("Delay handle"));
  setFixedSize(kHandleSize, kHandleSize);
  setCursor(Qt::SizeHorCursor);
  setVisible(false);
}

void DelayHandle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const Rgb c = kChannelColours[colour_];
  p.setPen(QColor(64, 64, 64));
  p.setBrush(QColor(c.r, c.g, c.b));
  // A downward pointer: its tip marks the delay.
  const QPoint shape[5] = {{1, 1}, {20, 1}, {20, 12}, {11, 20}, {1, 12}};
  p.drawPolygon(shape, 5);
}

void DelayHandle::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging_ = true;
  Q_EMIT pressed();
}

void DelayHandle::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_) Q_EMIT dragged(static_cast<int>(event->position().x()));
}

void DelayHandle::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !dragging_) return;
  dragging_ = false;
  Q_EMIT released();
}

void DelayHandle::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!dragging_) return;
  dragging_ = false;
  Q_EMIT released();
}

}  // namespace korvan
