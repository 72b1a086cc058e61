#pragma once
// The delay pages' handles without their widgets: where each handle sits on its track and the
// step a drag gives. The scales are 32-bit floats, so the far right of the long track is 238,
// not 239.

#include <array>
#include <vector>

namespace korvan {

inline constexpr float kLongHandleScale = 0.05975f;  // pixels per long-delay step
inline constexpr float kShortHandleScale = 0.1195f;  // pixels per short-delay step
inline constexpr int kHandleSize = 22;
inline constexpr int kHandleMaxLeft = 240;
inline constexpr int kHandleTrackWidth = kHandleMaxLeft + kHandleSize;

// A handle's left edge on its track for a delay of steps.
int HandleLeft(int steps, float scale);

// The delay a drag gives: the handle's left edge plus the mouse's x within the handle, less half
// the handle, never below 0, divided by the scale and limited to maxSteps.
int DragSteps(int handleLeft, int mouseX, float scale, int maxSteps);

// One handle shown: row 0..5 (its tag, and the value it drags), column 0..3 the source colour
// (red A, yellow B, blue C, green Sum), and its left edge.
struct HandlePlace {
  int row;
  int column;
  int left;
  bool operator==(const HandlePlace&) const = default;
};

// The long page: with outputs shown, one handle per output in its source's column; with inputs
// shown, A red in row 0, B yellow in row 1, C blue in row 2, Sum green in row 3.
std::vector<HandlePlace> LayoutLongHandles(bool outputs, const std::array<int, 6>& sources,
                                           const std::array<int, 6>& outputDelays,
                                           const std::array<int, 4>& inputDelays);
// The short page: one handle per output in its source's column.
std::vector<HandlePlace> LayoutShortHandles(const std::array<int, 6>& sources,
                                            const std::array<int, 6>& shortDelays);

// A spin button's step: one up or down, staying within 0..maxStep.
int SpinStep(int current, bool up, int maxStep);

}  // namespace korvan
