#pragma once
// What a measured output will sound like after an edit: the measurement times the change of its
// processing since it was measured (the baseline), and the complex sum of several outputs.

#include <optional>
#include <span>
#include <vector>

#include "graphs/complex_response.h"
#include "measure/measurement.h"

namespace korvan {

// The frequencies of the response lines: the 390 graph columns for points 0, else that many
// log-spaced points from 20 Hz to 20 kHz (points >= 2).
std::vector<double> ResponseFrequencies(int points);

// The measured response as a complex value. A measurement without phase takes the phase of its
// baseline: a level was measured, the processing's phase is the best guess for the rest.
Cplx MeasuredValue(const MeasuredPoint& p, bool hasPhase, Cplx baseline);

// measured × now / baseline; nothing where the baseline is silent.
std::optional<Cplx> Predicted(Cplx measured, Cplx now, Cplx baseline);

// Both over rising frequencies: nothing outside the measurement's range.
struct PredictedCurve {
  std::vector<std::optional<Cplx>> measured;
  std::vector<std::optional<Cplx>> predicted;
};
void PredictCurve(const Measurement& m, std::span<const double> freqs, std::span<const Cplx> now,
                  std::span<const Cplx> baseline, PredictedCurve& out);

// Adds one output's contribution to a sum: its prediction where it has a measurement (an empty
// predicted span means none; a point outside the measurement's range makes the sum nothing
// there), else its model response times modelScale.
void AddToSum(std::span<const Cplx> model, std::span<const std::optional<Cplx>> predicted,
              double modelScale, std::span<std::optional<Cplx>> sum);

}  // namespace korvan
