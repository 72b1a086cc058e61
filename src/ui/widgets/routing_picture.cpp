/*
 * Draws the routing picture: SetSources stores the source of each of the six outputs and schedules
 * a repaint, and paintEvent draws one line per output with the end points and colour index that
 * RoutingLineFor gives for that output and its source.
 */
#include "ui/widgets/routing_picture.h"

#include <QPainter>

#include "ui/named.h"
#include "window/setup_rules.h"
#include "window/strip_rules.h"

namespace korvan {

RoutingPicture::RoutingPicture(QWidget* parent) : QWidget(parent) {
  Named(this, "ImgRout", QStringLiteral("Routing of the inputs to the outputs"));
  setFixedSize(60, 190);
}

void RoutingPicture::SetSources(const std::array<int, 6>& sources) {
  sources_ = sources;
  update();
}

void RoutingPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Antialiasing is off, so each line keeps the exact pixels and the solid channel colour.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(QRect(0, 0, 60, 190), palette().color(QPalette::Button));
  for (int out = 0; out < 6; ++out) {
    const RoutingLine l = RoutingLineFor(out, sources_[out]);
    const Rgb c = kChannelColours[l.colour];
    p.setPen(QPen(QColor(c.r, c.g, c.b), kRoutingPenWidth));
    p.drawLine(l.x0, l.y0, l.x1, l.y1);
  }
}

}  // namespace korvan
