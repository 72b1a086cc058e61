#pragma once
// A 10 x 10 handle lying on a graph page: opaque for the selected item, transparent (only its
// outline) for the others. It may be left undrawn while it is dragged; it still receives the
// mouse until the button is released. Only the left button drags. It takes the keyboard focus
// (a click or Tab) and shows it with a frame; the arrow keys, Home and End go to the page.

#include <QColor>
#include <QWidget>
#include <functional>

#include "window/handle_keys.h"

namespace korvan {

class GraphHandle : public QWidget {
  Q_OBJECT
 public:
  explicit GraphHandle(QWidget* page);

  void SetColour(const QColor& colour);
  void SetOpaque(bool opaque);
  // An undrawn handle paints nothing but keeps the mouse.
  void SetDrawn(bool drawn);
  bool opaque() const { return opaque_; }
  bool drawn() const { return drawn_; }
  bool dragging() const { return dragging_; }

  // A move key pressed while the handle has the focus (tenSteps: Shift held); false when the
  // page does not move the handle that way, which leaves the key to the window.
  std::function<bool(HandleKey key, bool tenSteps)> keyMoved;
  // The focus left the handle (or it was hidden): a run of key presses ends.
  std::function<void()> keyRunEnded;

 Q_SIGNALS:
  void Pressed();
  // The mouse position while dragging, in the page's coordinates.
  void Moved(QPoint pagePos);
  void Released();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // Hidden mid-drag (its page left by a key), the handle gets no release: the drag ends here.
  void hideEvent(QHideEvent* event) override;

 private:
  QColor colour_{Qt::red};
  bool opaque_ = false;
  bool drawn_ = true;
  bool dragging_ = false;
};

}  // namespace korvan
