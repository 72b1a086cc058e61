/*
 * Draws a delay handle and turns its mouse and key input into signals and callbacks for the track.
 * Press, move and release set and clear dragging_ and emit pressed, dragged and released. Hiding
 * the handle in the middle of a drag ends the drag the same way, so every pressed is followed by a
 * released. Move keys go through HandleKeyOf to keyMoved, and losing the focus or being hidden
 * calls keyRunEnded.
 */
#include "ui/widgets/delay_handle.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ui/widgets/handle_focus.h"

#include "ui/named.h"
#include "window/delay_rules.h"
#include "window/strip_rules.h"

namespace korvan {

DelayHandle::DelayHandle(const char* name, int colour, int row, QWidget* track)
    : QWidget(track), colour_(colour), row_(row) {
  Named(this, name, QStringLiteral("Delay handle"));
  setFixedSize(kHandleSize, kHandleSize);
  setCursor(Qt::SizeHorCursor);
  setFocusPolicy(Qt::StrongFocus);
  // Starts hidden; the track's Layout shows the handles in use.
  setVisible(false);
}

void DelayHandle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // colour_ indexes kChannelColours directly, so it must be one of the table's entries.
  const Rgb c = kChannelColours[colour_];
  p.setPen(QColor(64, 64, 64));
  p.setBrush(QColor(c.r, c.g, c.b));
  // A downward pointer: its tip marks the delay.
  const QPoint shape[5] = {{1, 1}, {20, 1}, {20, 12}, {11, 20}, {1, 12}};
  p.drawPolygon(shape, 5);
  if (hasFocus()) PaintFocusFrame(p, this);
}

void DelayHandle::keyPressEvent(QKeyEvent* event) {
  const std::optional<HandleKey> key = HandleKeyOf(event);
  // A key that is not a handle key, or that keyMoved declines, goes to the default handling, which
  // passes it on to the parent.
  if (key && keyMoved && keyMoved(*key, TenSteps(event))) return;
  QWidget::keyPressEvent(event);
}

void DelayHandle::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // Repaints to draw or remove the focus frame.
  update();
}

void DelayHandle::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
  if (keyRunEnded) keyRunEnded();
}

void DelayHandle::mousePressEvent(QMouseEvent* event) {
  // Only the left button starts a drag.
  if (event->button() != Qt::LeftButton) return;
  dragging_ = true;
  Q_EMIT pressed();
}

void DelayHandle::mouseMoveEvent(QMouseEvent* event) {
  // The position is in the handle's own coordinates; the track adds the handle's left edge.
  if (dragging_) Q_EMIT dragged(static_cast<int>(event->position().x()));
}

void DelayHandle::mouseReleaseEvent(QMouseEvent* event) {
  // A release of another button, or one with no drag started here, is ignored.
  if (event->button() != Qt::LeftButton || !dragging_) return;
  dragging_ = false;
  Q_EMIT released();
}

void DelayHandle::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (keyRunEnded) keyRunEnded();
  if (!dragging_) return;
  dragging_ = false;
  Q_EMIT released();
}

}  // namespace korvan
