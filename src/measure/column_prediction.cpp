/*
 * Prepares stored measurements for the response graph columns and predicts what they become after
 * edits. PrepareColumns rebuilds a model holding only the measurement's baseline controls,
 * evaluates that chain at the column frequencies, turns each measured point into a complex value
 * against it and estimates a pass-band level. A repaint then calls NowColumns with the live model
 * and PredictColumns, which scales each measured value by now over baseline. SumColumns adds the
 * chosen outputs together, and LevelRow and PhaseRow map complex values to pixel rows.
 */
#include "measure/column_prediction.h"

#include <algorithm>
#include <cmath>

#include "graphs/graph_rows.h"
#include "graphs/output_chain.h"
#include "measure/prediction.h"
#include "model/model.h"

namespace korvan {

std::span<const double> ColumnFreqs() {
  // Filled once, on the first call, from ColumnFreq(); every later call returns a span over the
  // same static array.
  static const std::array<double, kGraphColumns> freqs = [] {
    std::array<double, kGraphColumns> f{};
    for (int j = 0; j < kGraphColumns; ++j) f[j] = ColumnFreq()[j];
    return f;
  }();
  return freqs;
}

namespace {

// What a measurement of target was taken through: an output's chain with its input, or an
// input's processing alone.
OutputChain ChainOf(const Model& model, int target) {
  // Input targets are numbered after the outputs, so target kCurveOutputs + 2 becomes input index
  // 2.
  return IsInputTarget(target) ? OutputChain::OfInput(model, target - kCurveOutputs)
                               : OutputChain::Of(model, target, true);
}

}  // namespace

ColumnMeasurement PrepareColumns(const StoredMeasurement& m) {
  ColumnMeasurement c;
  c.output = m.output;
  // A default model with only the baseline's controls applied gives the chain as it stood when the
  // measurement was imported.
  Model baseline;
  ApplyBaseline(m.baseline, baseline);
  ChainOf(baseline, m.output).Evaluate(ColumnFreqs(), c.baseline);
  std::array<std::optional<MeasuredPoint>, kGraphColumns> points;
  // Columns outside the measurement's frequency range come back empty and are skipped below.
  MeasuredAt(m.data, ColumnFreqs(), points);
  std::vector<double> levels;
  for (int j = 0; j < kGraphColumns; ++j) {
    if (!points[j]) continue;
    // Without phase, the measured magnitude borrows the baseline's phase at this column.
    c.measured[j] = MeasuredValue(*points[j], m.data.HasPhase(), c.baseline[j]);
    levels.push_back(points[j]->db);
  }
  if (!levels.empty()) {
    // The pass band's level: the mean of what lies within 10 dB of the loudest column, so that
    // stop bands and the edges of the measurement do not pull it down.
    const double top = *std::max_element(levels.begin(), levels.end());
    double sum = 0;
    int n = 0;
    for (double db : levels)
      if (db >= top - 10.0) {
        sum += db;
        ++n;
      }
    // n is at least 1 because the loudest level passes its own test. For example, levels 80, 85
    // and 72 dB give top 85 and threshold 75, so the mean is (80 + 85) / 2 = 82.5. levelDb stays
    // empty when no column falls inside the measurement.
    c.levelDb = sum / n;
  }
  return c;
}

void NowColumns(const Model& model, int output, ColumnResponse& out) {
  ChainOf(model, output).Evaluate(ColumnFreqs(), out);
}

void PredictColumns(const ColumnMeasurement& m, const ColumnResponse& now, ColumnValues& out) {
  for (int j = 0; j < kGraphColumns; ++j)
    out[j] = m.measured[j] ? Predicted(*m.measured[j], now[j], m.baseline[j]) : std::nullopt;
}

void SumColumns(const Model& model, const std::array<bool, kCurveOutputs>& chosen,
                const std::array<const ColumnMeasurement*, kCurveOutputs>& measured,
                double modelScale, ColumnValues& sum) {
  // Every column starts engaged at zero, so AddToSum can add to it; a column it resets stays empty
  // for the remaining outputs.
  sum.fill(Cplx(0.0));
  ColumnResponse now;
  ColumnValues predicted;
  for (int o = 0; o < kCurveOutputs; ++o) {
    if (!chosen[o]) continue;
    NowColumns(model, o, now);
    // predicted is refilled only for a measured output; an unmeasured one gets an empty span
    // below, which makes AddToSum use the model response times modelScale.
    if (measured[o]) PredictColumns(*measured[o], now, predicted);
    AddToSum(now,
             measured[o] ? std::span<const std::optional<Cplx>>(predicted)
                         : std::span<const std::optional<Cplx>>(),
             modelScale, sum);
  }
}

int LevelRow(const std::optional<Cplx>& h, double referenceDb) {
  if (!h || *h == Cplx(0.0)) return kRowBelow;
  const double db = DbOf(*h) - referenceDb;
  // A halving of amplitude (20·log10 2 ≈ 6.02 dB) moves 48 rows down, about 7.97 rows per dB. A
  // level 6.02 dB under the reference lands 48 rows below kZeroDbRow.
  const double row = kZeroDbRow - db * (48.0 / (20.0 * std::log10(2.0)));
  // The bounds keep rows that round to 0..175; anything further out is clamped to a marker row.
  if (row >= 175.5) return kRowBelow;
  if (row < -0.5) return kRowAbove;
  return static_cast<int>(std::lround(row));
}

int PhaseRow(const std::optional<Cplx>& h) {
  if (!h || *h == Cplx(0.0)) return kRowBelow;
  // +180° maps to row 0 and −180° to twice kZeroDbRow. For example, +90° gives kZeroDbRow / 2.
  return static_cast<int>(std::lround(kZeroDbRow - PhaseDegOf(*h) * (kZeroDbRow / 180.0)));
}

}  // namespace korvan
