/*
 * Holds the meter's range, progress, colour zones and peak hold, and turns them into a VuPicture
 * of rectangles, a peak line and text for the widget to draw. Setters report whether a repaint is
 * needed, and the two range setters return an error text for a value they refuse. Paint is where
 * the peak hold advances: each call either counts the hold down or takes the current percentage as
 * the new peak. The zone bounds step1 and step2 are percentages, and 0 switches that bound off.
 */
#include "window/vu_meter_state.h"

#include <algorithm>
#include <limits>

namespace korvan {

namespace {

constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
// The lower bound the range message names for a minimum (one above the type's lowest value).
constexpr int64_t kRangeLow = -kInt32Max;

std::string RangeError(int64_t low, int64_t high) {
  return "Value must be between " + std::to_string(low) + " and " + std::to_string(high);
}

// Rounds toward negative infinity: FloorDiv(-7, 2) is -4, where C++ division gives -3.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Assigns only on a change and reports it, which is the repaint flag of the plain setters.
template <typename T>
bool Store(T& field, T v) {
  if (field == v) return false;
  field = v;
  return true;
}

bool Empty(const VuRect& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

VuRect Clip(const VuRect& r, int width, int height) {
  return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width),
          std::min(r.bottom, height)};
}

}  // namespace

int VuMeterState::GetPercentDone() const {
  // Taken in 64 bits because max - min can exceed int32, e.g. max 2147483647 with min -100; an
  // equal min and max reads as 0 %.
  const int64_t span = int64_t{maxValue_} - minValue_;
  if (span == 0) return 0;
  // Example: range 0..7 with progress 3 gives 300 / 7 = 42 %.
  return static_cast<int>(FloorDiv((int64_t{progress_} - minValue_) * 100, span));
}

bool VuMeterState::SetProgress(int64_t v) {
  // A repaint is reported only when the whole percentage changes: on 0..1000, moving from 5 to 9
  // stays at 0 %.
  const auto clamped = static_cast<int32_t>(std::clamp<int64_t>(v, minValue_, maxValue_));
  if (clamped == progress_) return false;
  const int before = GetPercentDone();
  progress_ = clamped;
  return GetPercentDone() != before;
}

bool VuMeterState::AddProgress(int64_t d) {
  // Returns true even when the clamped progress stays the same.
  SetProgress(int64_t{progress_} + d);
  return true;
}

VuSetResult VuMeterState::SetMinValue(int32_t v) {
  if (v == minValue_) return {};
  // A minimum above the maximum is refused; one equal to it is taken.
  if (v > maxValue_) return {false, RangeError(kRangeLow, int64_t{maxValue_} - 1)};
  minValue_ = v;
  // Progress is lifted so it stays inside the new range.
  progress_ = std::max(progress_, v);
  return {true, {}};
}

VuSetResult VuMeterState::SetMaxValue(int32_t v) {
  // A maximum of 0 is ignored: the old one stays and no repaint is reported.
  if (v == 0) return {};
  if (v < minValue_) return {false, RangeError(int64_t{minValue_} + 1, kInt32Max)};
  maxValue_ = v;
  progress_ = std::min(progress_, v);
  return {true, {}};
}

bool VuMeterState::SetStep1(int v) {
  // A step1 at or above a nonzero step2 is refused before clamping to 0..100.
  if (v >= step2_ && step2_ != 0) return false;
  step1_ = std::clamp(v, 0, 100);
  return true;
}

bool VuMeterState::SetStep2(int v) {
  // A nonzero step2 must lie above step1; 0 is accepted and switches zone 3 off.
  if (step1_ >= v && v != 0) return false;
  step2_ = std::clamp(v, 0, 100);
  return true;
}

bool VuMeterState::SetPeakTimer(int v) {
  peakTimer_ = std::clamp(v, 0, 10000);
  return true;
}

bool VuMeterState::SetShowText(bool v) {
  return Store(showText_, v);
}
bool VuMeterState::SetBorderStyle(VuBorderStyle v) {
  return Store(borderStyle_, v);
}
bool VuMeterState::SetBackColor(VuColor v) {
  return Store(backColor_, v);
}
bool VuMeterState::SetKind(TVuMeterKind v) {
  return Store(kind_, v);
}
bool VuMeterState::SetForeColor1(VuColor v) {
  return Store(foreColor1_, v);
}
bool VuMeterState::SetForeColor2(VuColor v) {
  return Store(foreColor2_, v);
}
bool VuMeterState::SetForeColor3(VuColor v) {
  return Store(foreColor3_, v);
}
bool VuMeterState::SetInvDirection(bool v) {
  return Store(invDirection_, v);
}
bool VuMeterState::DropPeak() {
  // A repaint is needed only when a peak was held or still counting down.
  const bool shown = heldPeak_ != 0 || peakCountdown_ != 0;
  heldPeak_ = 0;
  peakCountdown_ = 0;
  return shown;
}

bool VuMeterState::SetShowPeak(bool v) {
  return Store(showPeak_, v);
}

VuColor VuMeterState::ZoneColor(int zone) const {
  return zone == 3 ? foreColor3_ : zone == 2 ? foreColor2_ : foreColor1_;
}

int VuMeterState::Zone(int percent) const {
  // Strictly greater: with step2 at 90, exactly 90 % is still zone 2.
  if (step2_ != 0 && percent > step2_) return 3;
  if (step1_ != 0 && percent > step1_) return 2;
  return 1;
}

VuPicture VuMeterState::Paint(int width, int height) {
  VuPicture pic;
  pic.width = width;
  pic.height = height;
  VuRect bar{0, 0, width, height};
  // A single border takes one pixel off each side.
  if (borderStyle_ == VuBorderStyle::bsSingle) bar = {1, 1, width - 1, height - 1};
  pic.barArea = bar;
  // One more than the bar area's pixel width and height: the extents below are measured in them.
  const int W = bar.right - bar.left + 1;
  const int H = bar.bottom - bar.top + 1;
  const bool vertical = kind_ == TVuMeterKind::gkVerticalBar;

  const int p = GetPercentDone();
  // While the held peak is not exceeded and the countdown runs, the peak stays and the countdown
  // drops by one; otherwise the current percentage becomes the peak and the countdown restarts
  // from peakTimer.
  if (heldPeak_ >= p && peakCountdown_ != 0) {
    --peakCountdown_;
  } else {
    heldPeak_ = p;
    peakCountdown_ = peakTimer_;
  }

  // Exact integer floor of q * 0.01 * size, so no percentage lands a pixel short by rounding.
  auto extent = [&](int q) {
    const int size = vertical ? H : W;
    const auto e = static_cast<int>(FloorDiv(int64_t{q} * size, 100));
    // Example: a 15 x 100 vertical meter with a border has H 99, so 100 % gives 99, capped to 98.
    return vertical ? std::min(e, H - 1) : std::min(e, W);
  };
  auto fill = [&](int q, int zone) {
    const int k = extent(q);
    VuRect r;
    if (vertical) {
      // Upright bars grow up from the bottom; inverted ones hang from row 1 down to k + 1.
      r = invDirection_ ? VuRect{bar.left, 1, W, k + 1} : VuRect{bar.left, H - k, W, H};
    } else {
      // A zero-width horizontal fill is skipped; vertical ones go to the empty check after
      // clipping.
      if (k <= 0) return;
      r = invDirection_ ? VuRect{W - k + 1, bar.top, bar.right, H}
                        : VuRect{bar.left, bar.top, k, H};
    }
    r = Clip(r, width, height);
    if (!Empty(r)) pic.fills.push_back({r, zone});
  };

  // From the top zone down, each lower zone painting over the one before.
  int q = p;
  // With steps 60 and 90 and p 95: zone 3 fills to 95, zone 2 over it to 90, zone 1 to 60, leaving
  // each colour only on its own slice.
  if (step2_ != 0 && p > step2_) {
    fill(p, 3);
    q = step2_;
  }
  if (step1_ != 0 && q > step1_) {
    fill(q, 2);
    q = step1_;
  }
  fill(q, 1);

  if (showPeak_) {
    VuPeakLine line;
    // The line takes the colour of the zone the held peak falls in.
    line.zone = Zone(heldPeak_);
    if (vertical) {
      const int k = extent(heldPeak_);
      // The line sits one row past the fill edge, so the pen's two pixels (the band) cover the
      // edge row and the one outside it.
      const int y = invDirection_ ? k : H - k + 1;
      line.x1 = bar.left;
      line.x2 = bar.right;
      line.y1 = line.y2 = y;
      line.band = Clip({bar.left, y - 1, bar.right, y + 1}, width, height);
    } else {
      const int k = std::max(0, extent(heldPeak_));
      const int x = invDirection_ ? W - k + 2 : k - 1;
      line.x1 = line.x2 = x;
      line.y1 = bar.top;
      line.y2 = bar.bottom;
      line.band = Clip({x - 1, bar.top, x + 1, bar.bottom}, width, height);
    }
    pic.peak = line;
  }

  pic.showText = showText_;
  if (showText_) pic.text = std::to_string(p) + "%";
  return pic;
}

int VuTextOffset(int barAreaSize, int textSize) {
  // Rounds toward zero, so a difference of -5 gives -2.
  return (barAreaSize - textSize + 1) / 2;
}

}  // namespace korvan
