#pragma once
// A 10 x 10 handle lying on a graph page: opaque for the selected item, transparent (only its
// outline) for the others. It may be left undrawn while it is dragged; it still receives the
// mouse until the button is released. Only the left button drags.

#include <QColor>
#include <QWidget>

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
  // Hidden mid-drag (its page left by a key), the handle gets no release: the drag ends here.
  void hideEvent(QHideEvent* event) override;

 private:
  QColor colour_{Qt::red};
  bool opaque_ = false;
  bool drawn_ = true;
  bool dragging_ = false;
};

}  // namespace korvan
