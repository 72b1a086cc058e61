#pragma once
// The Dyn 2 and Limiter pages' rules without their widgets: the transfer curves as polylines in
// the 180 x 180 graph, their axis labels, and the meter channels the pages ask the unit for.

#include <optional>
#include <vector>

namespace korvan {

struct CurvePoint {
  int x, y;
  bool operator==(const CurvePoint&) const = default;
};

// A transfer curve: an optional grey line drawn first, then the curve in the channel's colour.
struct TransferCurve {
  std::vector<CurvePoint> grey;
  std::vector<CurvePoint> curve;
};

// The dynamic EQ's level curve: gain and threshold steps of the channel (controls 16 and 12)
// and its ratio step (control 11). 2 pixels per dB, 0 dB at column 179 and row 0.
TransferCurve Dyn2Curve(int gainStep, int thresholdStep, int ratioStep);

// The limiter's curve for a threshold step (control 71): 5 pixels per dB, unity up to the
// threshold and flat above it.
TransferCurve LimiterCurve(int thresholdStep);

// An axis label at page coordinates (its top left corner).
struct AxisLabel {
  const char* text;
  int x, y;
};
const std::vector<AxisLabel>& Dyn2AxisLabels();
const std::vector<AxisLabel>& LimiterAxisLabels();
// The graph frames: vertical lines at x0 and x1, horizontal ones at y0 and y1 (page coordinates).
struct GraphFrame {
  int x0, x1, y0, y1;
};
inline constexpr GraphFrame kDyn2Frame{167, 348, 5, 186};
inline constexpr GraphFrame kLimiterFrame{255, 436, 5, 186};

// The meter channel codes sent with the status request.
int Dyn2MeterChannel(bool pageVisible, int shownChannel);
int LimiterMeterChannel(bool pageVisible, int selectedOutput, bool limiterOn);

// A limiter row's on box, threshold or release edited: the user's edit of another output's row
// selects that output; a change that follows the parameter selects nothing.
std::optional<int> LimiterSelectionAfter(int output, int selectedOutput, bool userChange);

}  // namespace korvan
