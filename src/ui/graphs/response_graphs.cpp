/*
 * Paints the three frequency-response graph widgets, recomputing their curves from the model on
 * every repaint. Each graph fills its whole face with the button colour, draws curves from the
 * shared MeasurementBook behind its own curves and the sum of outputs in front, and repaints
 * whenever the book signals a change. The rows drawn are kept in members that the accessors
 * expose. AlignToRows shifts zoomed painting by half a point so aliased pens land on the same rows
 * as at 100 %.
 */
#include "ui/graphs/response_graphs.h"

#include <QPainter>
#include <QPolygon>

#include "graphs/graph_rows.h"
#include "graphs/overview_rows.h"
#include "model/control_ids.h"
#include "model/model.h"
#include "window/graph_geometry.h"
#include "window/strip_rules.h"

namespace korvan {
namespace {

// The routing value of the output's control, counted from kFirstOutputModix; outputs with equal
// values share a source and are drawn together on the X-Over graph.
int Source(const Model& model, int output) {
  return model.Ctrl((kFirstOutputModix + output), mc::Routing).value;
}

}  // namespace

// Inputs (channels 0..3) always pass source 0; for an output the routing value read at control
// channel + 1 joins the channel in choosing the colour index, the same rule
// MainWindow::ColourIndex uses.
QColor ChannelColour(const Model& model, int channel) {
  const int source = channel >= 4 ? model.Ctrl(channel + 1, mc::Routing).value : 0;
  const Rgb rgb = kChannelColours[ChannelColourIndex(channel, source)];
  return QColor(rgb.r, rgb.g, rgb.b);
}

QFont GraphLabelFont() {
  QFont f(QStringLiteral("Arial"));
  f.setPointSize(8);
  return f;
}

// WA_OpaquePaintEvent is allowed because every paintEvent fills the whole rect with Face first.
// qOverload picks the no-argument update among QWidget's overloads, so any change in the book
// repaints every graph.
FrequencyGraph::FrequencyGraph(const Model& model, QWidget* page) : QWidget(page), model_(model) {
  setGeometry(kGraphLeft, kGraphTop, kGraphWidth, kGraphHeight);
  setAttribute(Qt::WA_OpaquePaintEvent);
  connect(&MeasurementBook::Instance(), &MeasurementBook::Changed, this,
          qOverload<>(&QWidget::update));
}

QColor FrequencyGraph::Face() const {
  return palette().color(QPalette::Button);
}

namespace {

// At 100 % an aliased 1-pixel pen fills the pixel below and right of its point. Zoomed, the pen is
// d device pixels wide and centred on the point itself, straddling two rows: moved half a point it
// fills the zoomed pixels of its own row again.
void AlignToRows(QPainter& p) {
  if (p.device()->devicePixelRatioF() > 1) p.translate(0.5, 0.5);
}

// A label's frame, on the same pixels as at 100 %.
void DrawOutline(QPainter& p, const QRect& r) {
  p.save();
  AlignToRows(p);
  p.drawRect(r);
  p.restore();
}

}  // namespace

void FrequencyGraph::DrawCurve(QPainter& p, const ColumnRows& rows, const QColor& colour,
                               int width) {
  // One point per column: x is the column index and y the row the core computed for it.
  QPolygon points(kGraphColumns);
  for (int x = 0; x < kGraphColumns; ++x) points.setPoint(x, x, rows[x]);
  p.save();
  AlignToRows(p);
  p.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.drawPolyline(points);
  // The rasteriser may pass a corner a pixel off its row; the points themselves are exact.
  p.setPen(QPen(colour, 1));
  // Redrawn with a 1-pixel pen so each exact point lies on top of the wider polyline.
  p.drawPoints(points);
  p.restore();
}

EqGraph::EqGraph(const Model& model, Kind kind, std::function<int()> channel, QWidget* page)
    : FrequencyGraph(model, page), kind_(kind), channel_(std::move(channel)) {}

void EqGraph::paintEvent(QPaintEvent*) {
  const int channel = channel_();
  if (kind_ == Bands) {
    // The band count returned by ComputeBandCurves tells EqRows how many band curves to sum.
    const int n = curves_.ComputeBandCurves(model_, channel);
    curves_.EqRows(n, rows_);
  } else {
    curves_.ComputeDynCurve(model_, channel);
    curves_.DynRows(rows_);
  }
  QPainter p(this);
  p.fillRect(rect(), Face());
  p.save();
  AlignToRows(p);
  p.setPen(QColor(128, 128, 128));
  p.drawLine(0, kZeroDbRow, kGraphColumns, kZeroDbRow);
  p.restore();
  // Inputs are measured as targets after the outputs.
  if (kind_ == Bands)
    DrawMeasuredCurves(
        p, model_,
        channel >= kFirstOutputChannel ? channel - kFirstOutputChannel : kCurveOutputs + channel,
        ChannelColour(model_, channel), true, measurementRows_);
  // Drawn last so the channel's own curve covers the measured curves beneath it.
  DrawCurve(p, rows_, ChannelColour(model_, channel), 1);
}

XOverGraph::XOverGraph(const Model& model, std::function<int()> selectedOutput, QWidget* page)
    : FrequencyGraph(model, page), selected_(std::move(selectedOutput)) {}

void XOverGraph::paintEvent(QPaintEvent*) {
  const int selected = selected_();
  // Only outputs with this source are computed and drawn, all in the selected output's colour.
  const int source = Source(model_, selected);
  const QColor colour = ChannelColour(model_, kFirstOutputChannel + selected);
  QPainter p(this);
  p.fillRect(rect(), Face());
  p.setFont(GraphLabelFont());
  DrawMeasuredCurves(p, model_, selected, colour, false, measurementRows_);
  // Marks the outputs whose rows_ were computed in this repaint; only those are labelled, since
  // other entries may still hold rows from an earlier repaint.
  std::array<bool, kCurveOutputs> shown{};
  for (int o = 0; o < kCurveOutputs; ++o) {
    if (Source(model_, o) != source) continue;
    shown[o] = true;
    ComputeXOverRows(model_, o, rows_[o]);
    DrawCurve(p, rows_[o], colour, o == selected ? 2 : 1);
  }
  auto label = [&](int o, bool boxed) {
    const int m = (kFirstOutputModix + o);
    const LabelPos pos =
        XOverLabelPos(model_.Ctrl(m, mc::HPFreq).value, model_.Ctrl(m, mc::LPFreq).value, rows_[o]);
    // The selected label's square is filled first to blank the curves under it; the outline is one
    // pixel smaller because an aliased 1-pixel drawRect covers width + 1 pixels, so the frame
    // fills exactly kLabelSize pixels.
    if (boxed) {
      p.fillRect(pos.left, pos.top, kLabelSize, kLabelSize, Face());
      p.setPen(QPen(colour, 1));
      DrawOutline(p, QRect(pos.left, pos.top, kLabelSize - 1, kLabelSize - 1));
    }
    p.setPen(colour);
    p.drawText(QRect(pos.left + 4, pos.top + 1, kLabelSize, kLabelSize),
               Qt::AlignLeft | Qt::AlignTop, QString::number(o + 1));
  };
  for (int o = 0; o < kCurveOutputs; ++o)
    if (shown[o] && o != selected) label(o, false);
  // Drawn after the others so its box covers any label it overlaps.
  if (shown[selected]) label(selected, true);
  DrawSumCurve(p, model_, selected, measurementRows_);
}

OverviewGraph::OverviewGraph(const Model& model, QWidget* page) : FrequencyGraph(model, page) {}

void OverviewGraph::paintEvent(QPaintEvent*) {
  ComputeOverview(model_, curves_, rows_);
  QPainter p(this);
  p.fillRect(rect(), Face());
  p.setFont(GraphLabelFont());
  // Predicted curves for all outputs go down first, so every complete response curve and label is
  // drawn over them.
  for (int o = 0; o < kCurveOutputs; ++o) {
    DrawPredictedCurve(p, model_, o, ChannelColour(model_, kFirstOutputChannel + o),
                       predictedRows_[o]);
  }
  for (int o = 0; o < kCurveOutputs; ++o) {
    const QColor colour = ChannelColour(model_, kFirstOutputChannel + o);
    DrawCurve(p, rows_[o], colour, 1);
    const int m = (kFirstOutputModix + o);
    const LabelPos pos = OverviewLabelPos(model_.Ctrl(m, mc::HPFreq).value,
                                          model_.Ctrl(m, mc::LPFreq).value, rows_[o], o);
    p.fillRect(pos.left, pos.top, kLabelSize, kLabelSize, Face());
    p.setPen(QPen(colour, 1));
    DrawOutline(p, QRect(pos.left, pos.top, kLabelSize - 1, kLabelSize - 1));
    p.drawText(QRect(pos.left + 4, pos.top + 1, kLabelSize, kLabelSize),
               Qt::AlignLeft | Qt::AlignTop, QString::number(o + 1));
  }
  // This page has no selection of its own, so the sum uses the output the book reports as
  // selected.
  DrawSumCurve(p, model_, MeasurementBook::Instance().SelectedOutput(), measurementRows_);
}

}  // namespace korvan
