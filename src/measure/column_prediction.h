#pragma once
// Measurements on the response graphs: each prepared once for the 390 columns (its complex
// value and its baseline's response there), so that a repaint only evaluates the outputs' chains
// as the model holds them now.

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "graphs/column_freq.h"
#include "graphs/complex_response.h"
#include "graphs/xover_curve.h"
#include "measure/measurement_store.h"

namespace korvan {

using ColumnValues = std::array<std::optional<Cplx>, kGraphColumns>;
using ColumnResponse = std::array<Cplx, kGraphColumns>;

struct ColumnMeasurement {
  int output = 0;
  ColumnValues measured{};
  ColumnResponse baseline{};
  std::optional<double> levelDb;  // its pass band's level over the columns it covers
};
ColumnMeasurement PrepareColumns(const StoredMeasurement& m);

// The graph columns as doubles.
std::span<const double> ColumnFreqs();
// Output o's chain (with its input), or an input's (IsInputTarget), at the columns as the model
// holds it now.
void NowColumns(const Model& model, int output, ColumnResponse& out);
// measured × now / baseline per column.
void PredictColumns(const ColumnMeasurement& m, const ColumnResponse& now, ColumnValues& out);

// The complex sum of the chosen outputs: each its prediction when measured[o] is given, else its
// model response times modelScale (the level the measurements are drawn against).
void SumColumns(const Model& model, const std::array<bool, kCurveOutputs>& chosen,
                const std::array<const ColumnMeasurement*, kCurveOutputs>& measured,
                double modelScale, ColumnValues& sum);

// Rows of the crossover and overview graphs for a level in dB (48 pixels a halving, 0 dB at row
// 88), and of a phase view (+180° at the top, -180° at the bottom). Nothing gives kRowBelow.
int LevelRow(const std::optional<Cplx>& h, double referenceDb);
int PhaseRow(const std::optional<Cplx>& h);

}  // namespace korvan
