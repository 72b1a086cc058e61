/*
 * Converts parameter steps into page positions for handles and into graph positions for curve
 * labels, and mouse positions back into steps. One single-precision column scale serves both
 * directions, so drawing and dragging round alike. The handle functions add page offsets to
 * StepColumn; the label functions read the curve's row at the label's middle column from a
 * ColumnRows table.
 */
#include "window/graph_geometry.h"

#include <algorithm>

namespace korvan {
namespace {

// Columns per frequency step (390/321) and steps per column, in single precision as the
// graphs compute them.
constexpr float kColumnsPerStep = 1.2149533f;
constexpr float kStepsPerColumn = 0.8230769f;
constexpr float kHandlePixelsPerGain = 0.595f;
constexpr float kGainPerHandlePixel = 1.680672f;

// The label's column range: from the column midway between both corners, kept inside the graph.
int LabelLeft(int hpStep, int lpStep) {
  // Example: steps 0 and 320 give 194.9, so column 194 and left edge 188.
  const int xm =
      static_cast<int>(static_cast<float>(hpStep + lpStep) * kColumnsPerStep * 0.5f + 0.5f);
  int left = xm - 6;
  if (left < 0) left = 0;
  if (left + kLabelSize >= kGraphColumns) left = kGraphColumns - kLabelSize;
  return left;
}

}  // namespace

int StepColumn(int step) {
  return static_cast<int>(static_cast<float>(step) * kColumnsPerStep + 0.5f);
}

int DragFrequencyStep(int pageX) {
  // Truncates toward zero, then clamps: x at the area's right edge, 510, gives step 320.
  const int step = static_cast<int>(static_cast<float>(pageX - kGraphLeft) * kStepsPerColumn);
  return std::clamp(step, 0, kMaxFreqStep);
}

int DragGainStep(int pageY) {
  const int pixels =
      static_cast<int>(static_cast<float>(pageY - kGraphTop - 88) * kGainPerHandlePixel);
  // Row 88 of the graph is gain step 150; pageY 64 gives pixels -50 and step 200.
  return std::clamp(150 - pixels, 0, kMaxGainStep);
}

HandlePos EqHandlePos(int freqStep, int gainStep) {
  return {StepColumn(freqStep) + kGraphLeft - 3,
          static_cast<int>(88.0f - static_cast<float>(gainStep - 150) * kHandlePixelsPerGain) +
              kGraphTop - 5};
}

int XOverHandleLeft(int step) {
  return StepColumn(step) + kGraphLeft - 5;
}

XOverHandles PlaceXOverHandles(const std::array<int, kXOverOutputs>& colourIndex,
                               const std::array<int, kXOverOutputs>& hpStep,
                               const std::array<int, kXOverOutputs>& lpStep, int selected) {
  XOverHandles h{};
  if (selected < 0 || selected >= kXOverOutputs) return h;
  const int colour = colourIndex[selected];
  const int shown = static_cast<int>(std::count(colourIndex.begin(), colourIndex.end(), colour));
  int i = 0;
  for (int o = 0; o < kXOverOutputs; ++o) {
    if (colourIndex[o] != colour) continue;
    // Stacks the shown outputs around row 84: with three shown, the tops are 54, 84 and 114.
    const int top = 84 + 15 - 15 * shown + 30 * i++;
    h[2 * o] = {true, o == selected, XOverHandleLeft(hpStep[o]), top};
    h[2 * o + 1] = {true, o == selected, XOverHandleLeft(lpStep[o]), top};
  }
  return h;
}

LabelPos XOverLabelPos(int hpStep, int lpStep, const ColumnRows& rows) {
  const int left = LabelLeft(hpStep, lpStep);
  // Row 50 gives top 63; the clamp keeps the label within 176 rows.
  int top = static_cast<int>(static_cast<float>(rows[left + 6] - 8) * 1.5f);
  if (top < 0) top = 0;
  if (top + kLabelSize > 176) top = 176 - kLabelSize;
  return {left, top};
}

LabelPos OverviewLabelPos(int hpStep, int lpStep, const ColumnRows& rows, int output) {
  const int left = LabelLeft(hpStep, lpStep);
  const int top = rows[left + 6] - 8;
  // Output 5 stays put; output 0 moves 5 pixels.
  const int shift = 5 - output;
  return {std::max(left - shift, 0), std::max(top - shift, 0)};
}

}  // namespace korvan
