/*
 * Computes the dynamics graphs as integer polylines. Pixels and At turn dB levels into pixels at 2
 * per dB, with input measured leftwards from column 179 and output downwards from row 0. The label
 * tables and meter channel codes are plain lookups the pages read.
 */
#include "window/dynamics_rules.h"

#include <cmath>

#include "link/status_monitor.h"
#include "model/list_scales.h"

namespace korvan {
namespace {

// trunc(-2 L + 0.5): the pixel distance of level L dB below 0 dB.
int Pixels(double level) {
  // For example, -15 dB gives trunc(30.5) = 30, and the +0.5 rounds non-negative results.
  return static_cast<int>(std::trunc(-2.0 * level + 0.5));
}
CurvePoint At(double input, double output) {
  return {179 - Pixels(input), Pixels(output)};
}

}  // namespace

TransferCurve Dyn2Curve(int gainStep, int thresholdStep, int ratioStep) {
  // Steps are tenths of a dB about a centre. Gain step 150 and threshold step 600 are 0 dB, so
  // gain step 170 is +2 dB.
  const double g = (gainStep - 150) * 0.1;
  const double t = (thresholdStep - 600) * 0.1;
  const double r = RatioScale::Value(ratioStep);
  TransferCurve c;
  if (gainStep == 150) {
    c.curve = {{0, 179}, {179, 0}};
    return c;
  }
  c.grey = {{0, 179}, {179, 0}};
  // k is the input where the ratio line through (t, t) meets output k + g. For example, t = -20, g
  // = 6 and r = 2 give k = -32.
  const double k = t - g / (1.0 - 1.0 / r);
  if (g > 0) {
    c.curve = {{-1, 180 - static_cast<int>(std::trunc(2.0 * g + 0.5))}, At(k, k + g), At(t, t)};
    if (thresholdStep != 600) c.curve.push_back({179, 0});
  } else {
    c.curve = {{-1, 180}, At(t, t)};
    if (thresholdStep == 600) return c;
    c.curve.push_back(At(k, k + g));
    if (k < 0) c.curve.push_back({179, Pixels(g)});
  }
  return c;
}

TransferCurve LimiterCurve(int thresholdStep) {
  // The step is clamped to 0..240 and halved, so h runs from 0 to 120. At 120 the knee sits at
  // (179, 0), and the flat part and the grey line are dropped.
  const int h = (thresholdStep < 0 ? 0 : thresholdStep > 240 ? 240 : thresholdStep) / 2;
  TransferCurve c;
  const CurvePoint knee{h + 59, 120 - h};
  if (h != 120) c.grey = {knee, {179, 0}};
  c.curve = {{0, 179}, knee};
  if (h != 120) c.curve.push_back({179, 120 - h});
  return c;
}

const std::vector<AxisLabel>& Dyn2AxisLabels() {
  static const std::vector<AxisLabel> labels = {
      {"-90", 160, 190}, {"-75", 190, 190}, {"-60", 220, 190}, {"-45", 250, 190}, {"-30", 280, 190},
      {"-15", 312, 190}, {"0", 343, 190},   {"0", 153, 2},     {"-15", 147, 30},  {"-30", 147, 60},
      {"-45", 147, 90},  {"-60", 147, 120}, {"-75", 147, 150}, {"-90", 147, 180},
  };
  return labels;
}

const std::vector<AxisLabel>& LimiterAxisLabels() {
  static const std::vector<AxisLabel> labels = {
      {"-36", 248, 190}, {"-30", 278, 190}, {"-24", 308, 190}, {"-18", 338, 190}, {"-12", 368, 190},
      {"-6", 401, 190},  {"0", 431, 190},   {"0", 241, 2},     {"-6", 240, 30},   {"-12", 235, 60},
      {"-18", 235, 90},  {"-24", 235, 120}, {"-30", 235, 150}, {"-36", 235, 180},
  };
  return labels;
}

int Dyn2MeterChannel(bool pageVisible, int shownChannel) {
  return pageVisible ? shownChannel : kMeterHidden;
}

int LimiterMeterChannel(bool pageVisible, int selectedOutput, bool limiterOn) {
  if (!pageVisible) return kMeterHidden;
  return limiterOn ? selectedOutput : kLimiterOff;
}

std::optional<int> LimiterSelectionAfter(int output, int selectedOutput, bool userChange) {
  if (!userChange || output == selectedOutput) return std::nullopt;
  return output;
}

}  // namespace korvan
