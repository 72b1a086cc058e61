#pragma once
// A 22-pixel delay handle on a horizontal track: a left-button press starts a drag, every move
// reports the mouse's x within the handle, the release ends it. It takes the keyboard focus and
// shows it with a frame; Left, Right, Home and End go to the page.

#include <QWidget>
#include <functional>

#include "window/handle_keys.h"

namespace korvan {

class DelayHandle : public QWidget {
  Q_OBJECT
 public:
  // colour: 0..3 for red, yellow, blue, green; row: the handle's tag.
  DelayHandle(const char* name, int colour, int row, QWidget* track);
  int row() const { return row_; }
  int colour() const { return colour_; }
  bool dragging() const { return dragging_; }

  // A move key pressed while the handle has the focus; false leaves the key to the window.
  std::function<bool(HandleKey key, bool tenSteps)> keyMoved;
  // The focus left the handle (or it was hidden): a run of key presses ends.
  std::function<void()> keyRunEnded;

 Q_SIGNALS:
  void dragged(int mouseX);
  // The left button went down on the handle, and came up again: the ends of one drag.
  void pressed();
  void released();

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
  int colour_;
  int row_;
  bool dragging_ = false;
};

}  // namespace korvan
