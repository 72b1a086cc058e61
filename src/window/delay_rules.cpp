/*
 * Holds the geometry of the delay handles. HandleLeft turns a step count into a capped pixel edge,
 * and DragSteps inverts that for a drag. The layouts pair each row with its source column and
 * edge, and SpinStep moves by one within bounds.
 */
#include "window/delay_rules.h"

#include <algorithm>

namespace korvan {

int HandleLeft(int steps, float scale) {
  // The scale is a 32-bit float; the product is taken exactly, so 4000 long steps land just
  // below 239.
  const double left = static_cast<double>(std::max(steps, 0)) * static_cast<double>(scale);
  // Truncation plus the cap keep the edge on the track, and negative steps count as 0.
  return std::min(static_cast<int>(left), kHandleMaxLeft);
}

int DragSteps(int handleLeft, int mouseX, float scale, int maxSteps) {
  // For example, a handle at 100 with the mouse at 11 gives p = 100, and at the long scale that is
  // about 1673 steps.
  const int p = std::max(handleLeft + mouseX - kHandleSize / 2, 0);
  const double steps = p / static_cast<double>(scale);
  if (steps >= maxSteps) return maxSteps;
  return static_cast<int>(steps);
}

std::vector<HandlePlace> LayoutLongHandles(bool outputs, const std::array<int, 6>& sources,
                                           const std::array<int, 6>& outputDelays,
                                           const std::array<int, 4>& inputDelays) {
  std::vector<HandlePlace> shown;
  if (outputs) {
    for (int r = 0; r < 6; ++r)
      shown.push_back(
          {r, std::clamp(sources[r], 0, 3), HandleLeft(outputDelays[r], kLongHandleScale)});
  } else {
    for (int r = 0; r < 4; ++r)
      shown.push_back({r, r, HandleLeft(inputDelays[r], kLongHandleScale)});
  }
  return shown;
}

std::vector<HandlePlace> LayoutShortHandles(const std::array<int, 6>& sources,
                                            const std::array<int, 6>& shortDelays) {
  std::vector<HandlePlace> shown;
  for (int r = 0; r < 6; ++r)
    shown.push_back(
        {r, std::clamp(sources[r], 0, 3), HandleLeft(shortDelays[r], kShortHandleScale)});
  return shown;
}

int SpinStep(int current, bool up, int maxStep) {
  if (up) return current < maxStep ? current + 1 : current;
  return current > 0 ? current - 1 : current;
}

}  // namespace korvan
