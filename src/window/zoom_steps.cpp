/*
 * Steps the zoom through the fixed kZoomSteps, picks the largest step that fits a screen, keeps
 * the chosen step in the settings' Zoom section, and formats it as a scale factor.
 */
#include "window/zoom_steps.h"

#include <algorithm>
#include <cstdint>

#include "core/settings.h"

namespace korvan {
namespace {

constexpr const char* kSection = "Zoom";
constexpr const char* kKey = "Percent";

}  // namespace

int ZoomIn(int percent) {
  for (int step : kZoomSteps)
    if (step > percent) return step;
  // Nothing lies above percent, so 250 and 300 both give 250.
  return kZoomSteps.back();
}

int ZoomOut(int percent) {
  for (auto it = kZoomSteps.rbegin(); it != kZoomSteps.rend(); ++it)
    if (*it < percent) return *it;
  return kZoomSteps.front();
}

int FittingZoom(int width, int height, int screenWidth, int screenHeight) {
  int best = kZoomSteps.front();
  // width * step / 100 <= screenWidth * 8 / 10, kept in integers.
  for (int step : kZoomSteps)
    if (int64_t{width} * step <= int64_t{screenWidth} * 80 &&
        int64_t{height} * step <= int64_t{screenHeight} * 80)
      best = step;
  return best;
}

std::optional<int> ReadZoom(const Settings& settings) {
  // The default 0 is not a step, so a missing key reads as nothing.
  const int percent = settings.ReadInt(kSection, kKey, 0);
  if (std::find(kZoomSteps.begin(), kZoomSteps.end(), percent) == kZoomSteps.end())
    return std::nullopt;
  return percent;
}

void WriteZoom(Settings& settings, int percent) {
  settings.WriteInt(kSection, kKey, percent);
}

std::string ZoomFactorText(int percent) {
  // Example: 125 gives "1.25", 150 gives "1.5" with its zero last digit dropped, and 200 gives
  // "2".
  std::string text = std::to_string(percent / 100);
  int rest = percent % 100;
  if (rest == 0) return text;
  text += '.';
  text += static_cast<char>('0' + rest / 10);
  if (rest % 10) text += static_cast<char>('0' + rest % 10);
  return text;
}

}  // namespace korvan
