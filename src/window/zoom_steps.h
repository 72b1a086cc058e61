#pragma once
// The window's zoom: the steps offered, moving between them, the step a first start picks for
// the screen, and where the settings keep it (a section of its own).

#include <array>
#include <optional>
#include <string>

namespace korvan {

class Settings;

inline constexpr std::array<int, 5> kZoomSteps = {100, 125, 150, 200, 250};

// The next step up or down from percent (the ends stay where they are).
int ZoomIn(int percent);
int ZoomOut(int percent);

// The largest step at which a window of width x height fits in 80 % of a screen of the given
// size (both in the same pixels); 100 when even that does not fit.
int FittingZoom(int width, int height, int screenWidth, int screenHeight);

// The step kept in the settings, or nothing when none is kept (the first start) or the value is
// not one of the steps.
std::optional<int> ReadZoom(const Settings& settings);
void WriteZoom(Settings& settings, int percent);

// The scale factor's text for the toolkit ("1.25", "2").
std::string ZoomFactorText(int percent);

}  // namespace korvan
