/*
 * Checks the complex transfer functions behind the graphs against the magnitude-only curves and
 * against closed forms. The first tests compare crossover filters and EQ bands at each graph
 * column frequency with XOverFilterMag and EqBandMag, then check phases at the corner and sums of
 * crossover halves. ChainTest sets every output to a neutral chain in SetUp, changes controls
 * through StoreDirect and reads OutputChain::Of(model, output, withInput).At(f). It compares the
 * result with level, polarity, phase and delay formulas, with the display page's dB curve, and
 * with sums of two outputs that cancel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "graphs/column_freq.h"
#include "graphs/complex_response.h"
#include "graphs/eq_response.h"
#include "graphs/filter_response.h"
#include "graphs/output_chain.h"
#include "graphs/response_curves.h"
#include "graphs/xover_curve.h"
#include "model/control_ids.h"
#include "model/delay_scales.h"
#include "model/frequency_table.h"
#include "model/model.h"

namespace korvan {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Phase of h in degrees, since std::arg returns radians in [-π, π].
double Deg(Cplx h) {
  return std::arg(h) * 180.0 / kPi;
}

TEST(ComplexResponse, MagnitudesAreTheGraphsMagnitudes) {
  for (int type = 0; type < kXOverTypes; ++type)
    for (int step : {0, 120, 250, 320})
      for (bool hp : {false, true}) {
        const float fc = FrequencyAt(step);
        for (float f : ColumnFreq()) {
          const double want = XOverFilterMag(type, fc, hp, f);
          // Ratios are compared, so columns where the magnitude curve is practically zero are
          // skipped rather than divided by.
          if (want < 1e-30) continue;
          EXPECT_NEAR(std::abs(XOverFilterH(type, fc, hp, f)) / want, 1.0, 1e-5)
              << "type " << type << (hp ? " HP" : " LP") << " fc " << fc << " f " << f;
        }
      }
  for (int code = kEqParametric; code <= kEqHighShelf12; ++code)
    for (float gain : {-15.0f, -6.5f, -0.1f, 0.0f, 3.0f, 15.0f})
      for (float q : {0.1f, 1.0f, 10.0f})
        for (float f : ColumnFreq()) {
          const double want = EqBandMag(code, f, 1000.0f, q, gain);
          EXPECT_NEAR(std::abs(EqBandH(code, f, 1000.0f, q, gain)) / want, 1.0, 1e-5)
              << "code " << code << " gain " << gain << " q " << q << " f " << f;
        }
  // An EQ code of 7 and the off crossover type must both give exactly 1, a flat pass-through with
  // no phase.
  EXPECT_EQ(EqBandH(7, 100.0, 1000.0, 1.0, 6.0), Cplx(1.0));
  EXPECT_EQ(XOverFilterH(kXOverOff, 1000.0, false, 50.0), Cplx(1.0));
}

TEST(ComplexResponse, PhaseAtTheCornerAndAFlatLinkwitzRileySum) {
  struct Case {
    int type;
    bool hp;
    double deg;
  } cases[] = {{kBut6, false, -45}, {kBut6, true, 45},    {kBut12, false, -90},
               {kBut12, true, 90},  {kLR24, false, -180}, {kLR24, true, 180}};
  // Only the size of each angle is compared, since ±180° sit on the branch cut of std::arg. The
  // next two lines pin the sign for the low-pass cases.
  for (const Case& c : cases)
    EXPECT_NEAR(std::abs(Deg(XOverFilterH(c.type, 1000.0, c.hp, 1000.0))), std::abs(c.deg), 1e-4)
        << c.type << (c.hp ? " HP" : " LP");
  EXPECT_NEAR(Deg(XOverFilterH(kBut6, 1000.0, false, 1000.0)), -45.0, 1e-9);
  EXPECT_NEAR(Deg(XOverFilterH(kBut12, 1000.0, false, 1000.0)), -90.0, 1e-9);
  // The low and high half of a 4th-order Linkwitz-Riley crossover add up to an all-pass (to the
  // float precision of the table's damping).
  for (float f : ColumnFreq()) {
    const Cplx sum = XOverFilterH(kLR24, 800.0, false, f) + XOverFilterH(kLR24, 800.0, true, f);
    EXPECT_NEAR(std::abs(sum), 1.0, 1e-6) << f;
  }
  // A 2nd-order Butterworth pair in the same polarity cancels at the corner.
  const Cplx but =
      XOverFilterH(kBut12, 800.0, false, 800.0) + XOverFilterH(kBut12, 800.0, true, 800.0);
  EXPECT_NEAR(std::abs(but), 0.0, 1e-6);
  // atan2 of a negative-zero imaginary part with real -1 gives -π, so this checks that PhaseDegOf
  // still reports +180.
  EXPECT_DOUBLE_EQ(PhaseDegOf(Cplx(-1.0, -0.0)), 180.0);
}

// Outputs are addressed from kFirstOutputModix. SetUp is also called inside the loops below to
// undo the previous case.
class ChainTest : public ::testing::Test {
 protected:
  void Set(int output, int mcix, int v) { SetModule(kFirstOutputModix + output, mcix, v); }
  void SetModule(int modix, int mcix, int v) { model.StoreDirect(model.Ctrl(modix, mcix), v); }
  // withInput multiplies in the routed input's own gain and delay; without it only the output's
  // controls count.
  Cplx H(int output, double f, bool withInput = false) {
    return OutputChain::Of(model, output, withInput).At(f);
  }
  void SetUp() override {
    for (int o = 0; o < kCurveOutputs; ++o) {
      Set(o, mc::HPType, kXOverOff);
      Set(o, mc::LPType, kXOverOff);
      Set(o, mc::Level, mc::kZeroDbGain);
      Set(o, mc::Mute, 0);
      Set(o, mc::EqOn, 0);
      Set(o, mc::DelayOn, 0);
      Set(o, mc::ShortDelay, 0);
      Set(o, mc::Phase, 0);
      Set(o, mc::InvPolarity, 0);
    }
  }
  Model model;
};

TEST_F(ChainTest, EachControlActsAsItsClosedForm) {
  const double f = 1000.0;
  // Step sizes come from the model, so the expected phases use the same shortMs and longMs as the
  // chain.
  const DelayTimeSteps steps = TimeStepSizes(model);
  struct Case {
    const char* what;
    int mcix, value;
    Cplx want;
  } cases[] = {
      {"flat", mc::Level, mc::kZeroDbGain, 1.0},
      {"+6 dB", mc::Level, 210, std::pow(10.0, 0.3)},
      {"muted", mc::Mute, 1, 0.0},
      {"inverted", mc::InvPolarity, 1, -1.0},
      {"phase 45", mc::Phase, 9, std::polar(1.0, -kPi / 4)},
      {"short delay", mc::ShortDelay, 100,
       std::polar(1.0, -2 * kPi * f * 100 * steps.shortMs * 1e-3)},
      {"long delay while off", mc::LongDelay, 7, 1.0},
      {"EQ bands while off", mc::EqGain(0), 300, 1.0},
  };
  // Each case starts from the neutral chain and changes one control on output 0 at 1 kHz. For
  // example, ShortDelay 100 must equal exp(-j·2π·1000·100·shortMs/1000), and long delay or EQ gain
  // stays flat while DelayOn and EqOn are 0.
  for (const Case& c : cases) {
    SetUp();
    Set(0, c.mcix, c.value);
    const Cplx h = H(0, f);
    EXPECT_NEAR(std::abs(h - c.want), 0.0, 1e-9) << c.what << ": " << h;
  }
  SetUp();
  Set(0, mc::DelayOn, 1);
  Set(0, mc::LongDelay, 7);
  // With DelayOn set, multiplying by the opposite phase of 7 long steps at 10 Hz must leave an
  // angle of 0.
  EXPECT_NEAR(std::arg(H(0, 10.0) * std::polar(1.0, 2 * kPi * 10.0 * 7 * steps.longMs * 1e-3)), 0.0,
              1e-9);
  EXPECT_EQ(H(6, f), Cplx(0.0));
}

TEST_F(ChainTest, MagnitudeIsTheDisplayPagesCurveAndTheInputIsAddedOnRequest) {
  Set(2, mc::HPType, kLR24);
  Set(2, mc::HPFreq, 120);
  Set(2, mc::LPType, kBut18);
  Set(2, mc::LPFreq, 250);
  Set(2, mc::EqOn, 1);
  Set(2, mc::EqBandsShown, 1);
  Set(2, mc::EqFreq(0), 180);
  Set(2, mc::EqGain(0), 90);
  Set(2, mc::EqKind(0), 1);
  Set(2, mc::EqFreq(1), 60);
  Set(2, mc::EqGain(1), 240);
  Set(2, mc::EqKind(1), 0);
  Set(2, mc::Level, 130);
  ColumnCurve xover;
  ComputeXOverCurve(model, 2, xover);
  ResponseCurves curves;
  const int n = curves.ComputeBandCurves(model, kFirstOutputChannel + 2);
  for (int j = 0; j < kGraphColumns; j += 7) {
    // Every seventh column is checked: the crossover curve in dB plus the summed EQ bands, with
    // Level 130 accounting for the -2 dB term.
    const double want = 20 * std::log10(xover[j]) + curves.BandSum(n, j) - 2.0;
    EXPECT_NEAR(DbOf(H(2, ColumnFreq()[j])), want, 1e-3) << j;
  }
  // Its source's gain and delay join only with the input.
  const int source = model.Ctrl(kFirstOutputModix + 2, mc::Routing).value;
  // Input level 100 with 3 long delay steps must give a factor of 10^-0.25 (-5 dB) times the
  // delay's phase. H with the input must equal H without it times that factor.
  SetModule(kFirstInputModix + source, mc::Level, 100);
  SetModule(kFirstInputModix + source, mc::DelayOn, 1);
  SetModule(kFirstInputModix + source, mc::LongDelay, 3);
  const double f = 500.0;
  const Cplx in =
      std::polar(std::pow(10.0, -0.25), -2 * kPi * f * 3 * TimeStepSizes(model).longMs * 1e-3);
  EXPECT_NEAR(std::abs(H(2, f, true) - H(2, f) * in), 0.0, 1e-12);
}

TEST_F(ChainTest, PolarityAndAHalfPeriodDelayCancelASum) {
  Set(1, mc::InvPolarity, 1);
  // With one of two otherwise identical outputs inverted, the responses cancel at every column
  // frequency.
  for (float f : ColumnFreq()) EXPECT_NEAR(std::abs(H(0, f) + H(1, f)), 0.0, 1e-12);
  Set(1, mc::InvPolarity, 0);
  Set(1, mc::ShortDelay, 500);
  // tau is 500 short steps in seconds. At 0.5/tau the delay is half a period, so the sum cancels;
  // at 1/tau it is a full period, so the two add to 2.
  const double tau = 500 * static_cast<double>(TimeStepSizes(model).shortMs) * 1e-3;
  EXPECT_NEAR(std::abs(H(0, 0.5 / tau) + H(1, 0.5 / tau)), 0.0, 1e-9);
  EXPECT_NEAR(std::abs(H(0, 1.0 / tau) + H(1, 1.0 / tau)), 2.0, 1e-9);
  // Warmer air is faster: the same steps are a shorter delay.
  model.StoreDirect(model.Ctrl(kSetupModix, mc::TempCorrection), 1);
  model.StoreDirect(model.Ctrl(kSetupModix, mc::Temperature), 60);
  // With temperature correction on and a temperature set, the same 500 steps no longer make half a
  // period at 0.5/tau, so the sum stays above 0.1.
  EXPECT_GT(std::abs(H(0, 0.5 / tau) + H(1, 0.5 / tau)), 0.1);
}

}  // namespace
}  // namespace korvan
