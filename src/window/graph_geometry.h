#pragma once
// Where everything on the response-graph pages sits, in page pixels: the paint area with its
// frame and scale labels, the handles for given parameter values, the curve labels, and the
// values a dragged handle takes from the mouse. The widgets only paint what these give them.

#include <array>

#include "graphs/column_freq.h"

namespace korvan {

// The paint area of every frequency graph (X-Over, EQ, Dyn 1, Display).
inline constexpr int kGraphLeft = 120;
inline constexpr int kGraphTop = 6;
inline constexpr int kGraphWidth = 390;
inline constexpr int kGraphHeight = 177;
inline constexpr int kMaxFreqStep = 320;
inline constexpr int kMaxGainStep = 300;
inline constexpr int kHandleSize = 10;

struct PixelRect {
  int left, top, width, height;
  bool operator==(const PixelRect&) const = default;
};

// The solid black frame around the paint area: left, right, top and bottom bars.
inline constexpr std::array<PixelRect, 4> kGraphFrame = {
    {{119, 5, 1, 179}, {510, 5, 2, 179}, {119, 5, 392, 1}, {119, 183, 393, 2}}};

struct ScaleLabel {
  const char* text;
  int left, top;
};
// Frequency labels below the frame (left edges at y 189) and level labels right of it (tops at
// x 517, 30 pixels per 5 dB).
inline constexpr std::array<ScaleLabel, 11> kFrequencyLabels = {{{"20", 114, 189},
                                                                 {"40", 152, 189},
                                                                 {"80", 190, 189},
                                                                 {"160", 228, 189},
                                                                 {"320", 266, 189},
                                                                 {"640", 304, 189},
                                                                 {"1.25k", 343, 189},
                                                                 {"2.5k", 384, 189},
                                                                 {"5k", 427, 189},
                                                                 {"10k", 465, 189},
                                                                 {"20k", 503, 189}}};
inline constexpr std::array<ScaleLabel, 7> kLevelLabels = {{{"15", 517, -2},
                                                            {"10", 517, 28},
                                                            {"5", 517, 58},
                                                            {"0", 517, 87},
                                                            {"-5", 517, 117},
                                                            {"-10", 517, 147},
                                                            {"-15", 517, 177}}};

// The graph column of a frequency step (rounded): step * 390/321.
int StepColumn(int step);

// What a dragged handle takes from the mouse, in page coordinates: the frequency step from x
// (left of the paint area 0, right of it 320) and the EQ gain step from y (above +15 dB 300,
// below -15 dB 0).
int DragFrequencyStep(int pageX);
int DragGainStep(int pageY);

// An EQ band handle or the dynamic EQ handle (page coordinates of its top-left corner). Its
// vertical scale is 5.95 pixels per dB, a little less than the curve's 6.
struct HandlePos {
  int left = 0, top = 0;
  bool operator==(const HandlePos&) const = default;
};
HandlePos EqHandlePos(int freqStep, int gainStep);

// The crossover handles of output o are 2o (high-pass) and 2o + 1 (low-pass).
inline constexpr int kXOverOutputs = 6;
struct XOverHandle {
  bool visible = false;
  bool opaque = false;
  int left = 0, top = 0;
  bool operator==(const XOverHandle&) const = default;
};
using XOverHandles = std::array<XOverHandle, 2 * kXOverOutputs>;
// The left edge of a crossover handle at a frequency step (its centre on the step's column).
int XOverHandleLeft(int step);
// All twelve handles for the selected output: the outputs of the selected output's colour are
// shown, stacked in output order around the 0 dB row; the selected output's two are opaque.
XOverHandles PlaceXOverHandles(const std::array<int, kXOverOutputs>& colourIndex,
                               const std::array<int, kXOverOutputs>& hpStep,
                               const std::array<int, kXOverOutputs>& lpStep, int selected);

// A 15 x 15 number label inside a graph (graph coordinates).
inline constexpr int kLabelSize = 15;
struct LabelPos {
  int left = 0, top = 0;
  bool operator==(const LabelPos&) const = default;
};
// On the crossover graph, midway between an output's corner frequencies, on its curve.
LabelPos XOverLabelPos(int hpStep, int lpStep, const ColumnRows& rows);
// On the Display page's overview; output 0..5 is moved (5 - output) pixels up and left so that
// labels of outputs on the same spot stay apart.
LabelPos OverviewLabelPos(int hpStep, int lpStep, const ColumnRows& rows, int output);

}  // namespace korvan
