/*
 * Paints transfer curves. TransferGraph calls its curve and colour callbacks at every paint and
 * draws the grey reference polyline under the coloured curve. PaintGraphFrame draws the axis
 * labels in 9-pixel text and the four grey frame lines with the page's own painter.
 */
#include "ui/widgets/transfer_graph.h"

#include <QFont>
#include <QPainter>
#include <QPolygon>

#include "ui/named.h"

namespace korvan {
namespace {

// Points become polygon vertices one for one and in order, so drawPolyline draws them as an open
// line.
QPolygon Polyline(const std::vector<CurvePoint>& points) {
  QPolygon poly;
  for (const CurvePoint& p : points) poly << QPoint(p.x, p.y);
  return poly;
}

}  // namespace

TransferGraph::TransferGraph(const char* name, const QString& description, QWidget* parent,
                             std::function<TransferCurve()> curve, std::function<QColor()> colour)
    : QWidget(parent), curve_(std::move(curve)), colour_(std::move(colour)) {
  Named(this, name, description);
  setFixedSize(180, 180);
}

void TransferGraph::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(QRect(0, 0, 180, 180), palette().color(QPalette::Button));
  const TransferCurve c = curve_();
  // A grey line with fewer than two points is skipped. Dyn2Curve leaves it empty at unity gain and
  // LimiterCurve leaves it empty at the top threshold.
  if (c.grey.size() >= 2) {
    p.setPen(QPen(QColor(128, 128, 128), 1));
    p.drawPolyline(Polyline(c.grey));
  }
  p.setPen(QPen(colour_(), 1));
  p.drawPolyline(Polyline(c.curve));
}

void PaintGraphFrame(QPainter& p, const std::vector<AxisLabel>& labels, const GraphFrame& f) {
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QColor(0, 0, 0));
  QFont font = p.font();
  font.setPixelSize(9);
  p.setFont(font);
  for (const AxisLabel& l : labels) {
    // The coordinates are the label's top left, as the form places its labels.
    p.drawText(QRect(l.x, l.y - 1, 40, 12), Qt::AlignLeft | Qt::AlignTop,
               QString::fromLatin1(l.text));
  }
  p.setPen(QColor(128, 128, 128));
  p.drawLine(f.x0, f.y0, f.x0, f.y1);
  p.drawLine(f.x1, f.y0, f.x1, f.y1);
  p.drawLine(f.x0, f.y0, f.x1, f.y0);
  p.drawLine(f.x0, f.y1, f.x1, f.y1);
}

}  // namespace korvan
