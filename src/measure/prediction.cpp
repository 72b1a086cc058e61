/*
 * Turns measured points into complex values and predicts each response by scaling its measurement
 * with the change of its chain since the baseline. AddToSum then combines outputs column by
 * column, using either their predictions or the scaled model response.
 */
#include "measure/prediction.h"

#include <cmath>

#include "graphs/column_freq.h"

namespace korvan {
namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

std::vector<double> ResponseFrequencies(int points) {
  std::vector<double> f;
  if (points <= 0) {
    f.assign(ColumnFreq().begin(), ColumnFreq().end());
    return f;
  }
  f.resize(points);
  for (int k = 0; k < points; ++k)
    f[k] = points == 1 ? 20.0 : 20.0 * std::pow(1000.0, k / static_cast<double>(points - 1));
  return f;
}

Cplx MeasuredValue(const MeasuredPoint& p, bool hasPhase, Cplx baseline) {
  const double mag = std::pow(10.0, p.db / 20.0);
  if (hasPhase) return std::polar(mag, p.phaseDeg * kPi / 180.0);
  // A silent baseline has no phase to borrow, so the value stays real.
  return baseline == Cplx(0.0) ? Cplx(mag) : mag * baseline / std::abs(baseline);
}

std::optional<Cplx> Predicted(Cplx measured, Cplx now, Cplx baseline) {
  if (baseline == Cplx(0.0)) return std::nullopt;
  return measured * now / baseline;
}

void PredictCurve(const Measurement& m, std::span<const double> freqs, std::span<const Cplx> now,
                  std::span<const Cplx> baseline, PredictedCurve& out) {
  const size_t n = freqs.size();
  std::vector<std::optional<MeasuredPoint>> points(n);
  MeasuredAt(m, freqs, points);
  out.measured.assign(n, std::nullopt);
  out.predicted.assign(n, std::nullopt);
  for (size_t k = 0; k < n; ++k) {
    if (!points[k]) continue;
    const Cplx measured = MeasuredValue(*points[k], m.HasPhase(), baseline[k]);
    out.measured[k] = measured;
    out.predicted[k] = Predicted(measured, now[k], baseline[k]);
  }
}

void AddToSum(std::span<const Cplx> model, std::span<const std::optional<Cplx>> predicted,
              double modelScale, std::span<std::optional<Cplx>> sum) {
  for (size_t k = 0; k < sum.size(); ++k) {
    // A column already emptied by an earlier output stays empty.
    if (!sum[k]) continue;
    if (predicted.empty()) {
      *sum[k] += model[k] * modelScale;
    } else if (predicted[k]) {
      *sum[k] += *predicted[k];
    } else {
      // A measured output without a prediction here makes the whole sum unknown in this column.
      sum[k].reset();
    }
  }
}

}  // namespace korvan
