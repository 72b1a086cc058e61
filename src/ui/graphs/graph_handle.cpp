/*
 * Draws a small square handle on a graph page and passes its input on. paintEvent draws a filled
 * or outlined square and, when the handle has the focus, a focus frame. Key presses are offered to
 * the keyMoved callback. Left-button presses, moves and releases become Pressed, Moved (in page
 * coordinates) and Released. dragging_ keeps Moved and Released tied to a press, and both losing
 * the focus and being hidden call keyRunEnded.
 */
#include "ui/graphs/graph_handle.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ui/widgets/handle_focus.h"

#include "window/graph_geometry.h"

namespace korvan {

GraphHandle::GraphHandle(QWidget* page) : QWidget(page) {
  resize(kHandleSize, kHandleSize);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
}

void GraphHandle::SetColour(const QColor& colour) {
  // Each setter repaints only on a real change.
  if (colour == colour_) return;
  colour_ = colour;
  update();
}

void GraphHandle::SetOpaque(bool opaque) {
  if (opaque == opaque_) return;
  opaque_ = opaque;
  update();
}

void GraphHandle::SetDrawn(bool drawn) {
  if (drawn == drawn_) return;
  drawn_ = drawn;
  update();
}

void GraphHandle::paintEvent(QPaintEvent*) {
  if (!drawn_) return;
  QPainter p(this);
  // A transparent handle lets the curve below show through its middle.
  if (opaque_) p.fillRect(rect(), colour_);
  p.setPen(QPen(Qt::black, 1));
  // Sizes are one less because a 1-pixel outline covers both ends: with a 10-pixel handle the
  // black frame takes pixels 0 to 9, and the coloured ring takes 1 to 8.
  p.drawRect(0, 0, kHandleSize - 1, kHandleSize - 1);
  if (!opaque_) {
    p.setPen(QPen(colour_, 1));
    p.drawRect(1, 1, kHandleSize - 3, kHandleSize - 3);
  }
  if (hasFocus()) PaintFocusFrame(p, this);
}

void GraphHandle::keyPressEvent(QKeyEvent* event) {
  const std::optional<HandleKey> key = HandleKeyOf(event);
  // Keys that are not move keys, or that keyMoved turns down, go to QWidget's handler, which
  // passes them up to the page.
  if (key && keyMoved && keyMoved(*key, TenSteps(event))) return;
  QWidget::keyPressEvent(event);
}

void GraphHandle::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // The repaint draws or removes the focus frame.
  update();
}

void GraphHandle::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
  if (keyRunEnded) keyRunEnded();
}

void GraphHandle::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    // Other buttons are ignored, so they reach the page.
    event->ignore();
    return;
  }
  dragging_ = true;
  Q_EMIT Pressed();
}

void GraphHandle::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  Q_EMIT Moved(mapToParent(event->position().toPoint()));
}

void GraphHandle::mouseReleaseEvent(QMouseEvent* event) {
  // Releasing some other button during a drag does not end it.
  if (event->button() != Qt::LeftButton || !dragging_) return;
  dragging_ = false;
  Q_EMIT Released();
}

void GraphHandle::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (keyRunEnded) keyRunEnded();
  if (!dragging_) return;
  dragging_ = false;
  Q_EMIT Released();
}

}  // namespace korvan
