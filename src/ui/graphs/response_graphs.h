#pragma once
// The frequency-response graphs: each widget is exactly its 390 x 177 paint area at page
// position (120, 6) and paints the curves the core computes from the model on every repaint,
// with aliased pens so every point lies on the row the core gives.

#include <QColor>
#include <QWidget>
#include <array>
#include <functional>

#include "graphs/column_freq.h"
#include "graphs/response_curves.h"
#include "graphs/xover_curve.h"
#include "ui/graphs/measurement_curves.h"

namespace korvan {

class Model;

// The colour-code colour of channel 0..9 (an output takes its source's).
QColor ChannelColour(const Model& model, int channel);
// The 8-point font of the graphs' scale and curve labels.
QFont GraphLabelFont();

class FrequencyGraph : public QWidget {
  Q_OBJECT
 public:
  FrequencyGraph(const Model& model, QWidget* page);
  // The rows of the measured, predicted and sum curves of the last repaint.
  const MeasurementRows& measurementRows() const { return measurementRows_; }

 protected:
  static void DrawCurve(QPainter& p, const ColumnRows& rows, const QColor& colour, int width);
  QColor Face() const;
  const Model& model_;
  ResponseCurves curves_;
  MeasurementRows measurementRows_;
};

// ChartEq (the shown channel's EQ bands in use, summed) or ChartDyn (its dynamic EQ filter).
class EqGraph : public FrequencyGraph {
  Q_OBJECT
 public:
  enum Kind { Bands, Dynamic };
  EqGraph(const Model& model, Kind kind, std::function<int()> channel, QWidget* page);
  const ColumnRows& rows() const { return rows_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Kind kind_;
  std::function<int()> channel_;
  ColumnRows rows_{};
};

// XOGraph: the crossovers of all outputs fed from the selected output's source, the selected
// one with a 2-pixel pen, each with its number label.
class XOverGraph : public FrequencyGraph {
  Q_OBJECT
 public:
  XOverGraph(const Model& model, std::function<int()> selectedOutput, QWidget* page);
  const ColumnRows& rows(int output) const { return rows_[output]; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<int()> selected_;
  std::array<ColumnRows, kCurveOutputs> rows_{};
};

// ChartDisplay: the complete response (EQ when on, plus crossover) of all six outputs.
class OverviewGraph : public FrequencyGraph {
  Q_OBJECT
 public:
  OverviewGraph(const Model& model, QWidget* page);
  const ColumnRows& rows(int output) const { return rows_[output]; }
  const MeasurementRows& predictedRows(int output) const { return predictedRows_[output]; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::array<ColumnRows, kCurveOutputs> rows_{};
  std::array<MeasurementRows, kCurveOutputs> predictedRows_{};
};

}  // namespace korvan
