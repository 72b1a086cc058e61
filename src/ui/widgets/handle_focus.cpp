/*
 * Keyboard helpers the handles share, and KeyRun, which makes a run of key presses one EditHistory
 * gesture. Press begins a gesture unless the one it opened is still in progress in the history.
 * End closes only a gesture that Press opened.
 */
#include "ui/widgets/handle_focus.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

#include "model/edit_history.h"

namespace korvan {

std::optional<HandleKey> HandleKeyOf(const QKeyEvent* event) {
  // Shift is not excluded here, because TenSteps reads it.
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
    return std::nullopt;
  switch (event->key()) {
    case Qt::Key_Left:
      return HandleKey::Left;
    case Qt::Key_Right:
      return HandleKey::Right;
    case Qt::Key_Up:
      return HandleKey::Up;
    case Qt::Key_Down:
      return HandleKey::Down;
    case Qt::Key_Home:
      return HandleKey::Home;
    case Qt::Key_End:
      return HandleKey::End;
    default:
      return std::nullopt;
  }
}

bool TenSteps(const QKeyEvent* event) {
  return (event->modifiers() & Qt::ShiftModifier) != 0;
}

void PaintFocusFrame(QPainter& painter, const QWidget* handle) {
  QPen pen(handle->palette().color(QPalette::Highlight), 2);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // The rectangle is inset one pixel so the 2-pixel pen falls inside the handle.
  painter.drawRect(QRectF(handle->rect()).adjusted(1, 1, -1, -1));
}

void KeyRun::Press(const std::string& name) {
  // If open_ is set but the history is no longer in a gesture, a new gesture begins under this
  // name.
  if (open_ && history_.InGesture()) return;
  history_.BeginGesture(name);
  open_ = true;
}

void KeyRun::End() {
  // A second End, as after a focus-out followed by a hide, does nothing.
  if (!open_) return;
  open_ = false;
  history_.EndGesture();
}

}  // namespace korvan
