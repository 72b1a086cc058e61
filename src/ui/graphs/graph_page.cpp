/*
 * Paints each graph page's fixed parts: a black fill for every rectangle in kGraphFrame, then the
 * frequency and level scale labels in the graph label font and the window text colour.
 */
#include "ui/graphs/graph_page.h"

#include <QFontMetrics>
#include <QPainter>

#include "ui/graphs/response_graphs.h"
#include "window/graph_geometry.h"

namespace korvan {

void GraphPage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  for (const PixelRect& r : kGraphFrame) p.fillRect(r.left, r.top, r.width, r.height, Qt::black);
  p.setFont(GraphLabelFont());
  p.setPen(palette().color(QPalette::WindowText));
  const QFontMetrics fm(p.font());
  auto draw = [&](const ScaleLabel& l) {
    // Label positions give the top of the text; adding the ascent gives the baseline that drawText
    // expects.
    p.drawText(QPoint(l.left, l.top + fm.ascent()), QString::fromLatin1(l.text));
  };
  for (const ScaleLabel& l : kFrequencyLabels) draw(l);
  for (const ScaleLabel& l : kLevelLabels) draw(l);
}

}  // namespace korvan
