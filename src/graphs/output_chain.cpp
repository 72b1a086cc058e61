/*
 * Builds an output's chain from the model: the feeding input's EQ, level and long delay when
 * asked, then the output's own, its high- and low-pass sections, short delay, phase and polarity.
 * The sections are stored and later multiplied into one complex gain times a pure delay; a mute or
 * an out-of-range index leaves gain_ at 0, which At reports as silence.
 */
#include "graphs/output_chain.h"

#include <algorithm>
#include <cmath>

#include "graphs/eq_response.h"
#include "graphs/filter_response.h"
#include "graphs/response_curves.h"
#include "graphs/step_values.h"
#include "graphs/xover_curve.h"
#include "model/control_ids.h"
#include "model/delay_scales.h"
#include "model/model.h"
#include "model/scales.h"

namespace korvan {
namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

void OutputChain::AddChannel(const Model& model, int modix, double longMs) {
  const Modul& m = model.Module(modix);
  if (m.Ctrl(mc::EqOn).value != 0) {
    // The bands the EQ graph draws: those in use, a band at 0 dB being flat.
    const int n = std::clamp(m.Ctrl(mc::EqBandsShown).value + 1, 1, kCurveBands);
    for (int b = 0; b < n; ++b) {
      const int gain = std::clamp(m.Ctrl(mc::EqGain(b)).value, 0, 300);
      if (gain == mc::kZeroDbGain) continue;
      Section s;
      if (EqBandSection(EqResponseCode(m.Ctrl(mc::EqKind(b)).value, m.Ctrl(mc::EqSlope(b)).value),
                        FrequencyOfStep(m.Ctrl(mc::EqFreq(b)).value),
                        QOfStep(m.Ctrl(mc::EqQ(b)).value), GainDbOfStep(gain), s))
        Add(s);
    }
  }
  // The level in dB becomes a linear factor, 10^(dB/20): -6 dB multiplies by about 0.5.
  gain_ *= std::pow(10.0, GainScale::Value(m.Ctrl(mc::Level).value) * 0.05);
  if (m.Ctrl(mc::DelayOn).value != 0)
    delay_ += std::clamp(m.Ctrl(mc::LongDelay).value, 0, kLongDelayMax) * longMs * 1e-3;
}

OutputChain OutputChain::Of(const Model& model, int output, bool withInput) {
  OutputChain c;
  if (output < 0 || output >= kCurveOutputs) {
    c.gain_ = 0.0;
    return c;
  }
  const int modix = kFirstOutputModix + output;
  const Modul& m = model.Module(modix);
  if (m.Ctrl(mc::Mute).value != 0) {
    c.gain_ = 0.0;
    return c;
  }
  const DelayTimeSteps steps = TimeStepSizes(model);
  if (withInput) {
    // Routing picks input A, B, C or Sum; a muted input silences every output it feeds.
    const int source = std::clamp(m.Ctrl(mc::Routing).value, 0, 3);
    const int inModix = kFirstInputModix + source;
    if (model.Module(inModix).Ctrl(mc::Mute).value != 0) {
      c.gain_ = 0.0;
      return c;
    }
    c.AddChannel(model, inModix, steps.longMs);
  }
  c.AddChannel(model, modix, steps.longMs);
  const auto addFilter = [&c](int type, float fc, bool highPass) {
    for (const FilterSection& s : XOverSections(type, highPass)) {
      const double corner = s.cornerFactor * fc;
      c.Add(s.firstOrder ? FirstOrderSection(corner, highPass)
                         : SecondOrderSection(corner, highPass, s.damping));
    }
  };
  addFilter(m.Ctrl(mc::HPType).value, FrequencyOfStep(m.Ctrl(mc::HPFreq).value), true);
  addFilter(m.Ctrl(mc::LPType).value, FrequencyOfStep(m.Ctrl(mc::LPFreq).value), false);
  c.delay_ += std::clamp(m.Ctrl(mc::ShortDelay).value, 0, kShortDelayMax) *
              static_cast<double>(steps.shortMs) * 1e-3;
  // Each phase step is 5 degrees: step 18 rotates the whole chain by -90 degrees.
  const double phase = std::clamp(m.Ctrl(mc::Phase).value, 0, kPhaseMax) * 5.0 * kPi / 180.0;
  c.gain_ *= std::polar(1.0, -phase);
  if (m.Ctrl(mc::InvPolarity).value != 0) c.gain_ = -c.gain_;
  return c;
}

OutputChain OutputChain::OfInput(const Model& model, int input) {
  OutputChain c;
  const int modix = kFirstInputModix + input;
  if (input < 0 || input > 3 || model.Module(modix).Ctrl(mc::Mute).value != 0) {
    c.gain_ = 0.0;
    return c;
  }
  c.AddChannel(model, modix, TimeStepSizes(model).longMs);
  return c;
}

Cplx OutputChain::At(double f) const {
  if (Silent()) return 0.0;
  // The delay as a linear phase: 1 ms at 250 Hz turns the response by -180 degrees.
  Cplx h = gain_ * std::polar(1.0, -2.0 * kPi * f * delay_);
  for (int i = 0; i < count_; ++i) h = sections_[i].Times(h, f);
  return h;
}

void OutputChain::Evaluate(std::span<const double> freqs, std::span<Cplx> out) const {
  const size_t n = std::min(freqs.size(), out.size());
  // Only as many points as both spans hold are filled; the rest of out is left as it was.
  for (size_t i = 0; i < n; ++i) out[i] = At(freqs[i]);
}

}  // namespace korvan
