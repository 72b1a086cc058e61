#pragma once
// A 22-pixel delay handle on a horizontal track: a left-button press starts a drag, every move
// reports the mouse's x within the handle, the release ends it.

#include <QWidget>

namespace korvan {

class DelayHandle : public QWidget {
  Q_OBJECT
 public:
  // colour: 0..3 for red, yellow, blue, green; row: the handle's tag.
  DelayHandle(const char* name, int colour, int row, QWidget* track);
  int row() const { return row_; }
  int colour() const { return colour_; }
  bool dragging() const { return dragging_; }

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
  // Hidden mid-drag (its page left by a key), the handle gets no release: the drag ends here.
  void hideEvent(QHideEvent* event) override;

 private:
  int colour_;
  int row_;
  bool dragging_ = false;
};

}  // namespace korvan
