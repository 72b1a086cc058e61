#pragma once
// A 180 x 180 transfer-curve paint box (Dyn 2, Limiter): the grey reference and the curve in the
// channel's colour, 1-pixel pens without antialiasing. The page draws frame and labels around it.

#include <QColor>
#include <QWidget>
#include <functional>
#include <vector>

#include "window/dynamics_rules.h"

class QPainter;

namespace korvan {

class TransferGraph : public QWidget {
  Q_OBJECT
 public:
  // curve: asked for the curve and its colour at every paint.
  TransferGraph(const char* name, const QString& description, QWidget* parent,
                std::function<TransferCurve()> curve, std::function<QColor()> colour);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<TransferCurve()> curve_;
  std::function<QColor()> colour_;
};

// The axis labels and frame lines around a graph, in page coordinates.
void PaintGraphFrame(QPainter& p, const std::vector<AxisLabel>& labels, const GraphFrame& frame);

}  // namespace korvan
