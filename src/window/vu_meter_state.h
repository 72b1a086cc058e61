#pragma once
// The level meter's properties, its peak hold and the picture of one paint, in control pixels.
// The widget only draws what Paint() returns, so every pixel the meter places is decided here.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvan {

enum class TVuMeterKind { gkVerticalBar, gkHorizontalBar };
enum class VuBorderStyle { bsNone, bsSingle };

struct VuColor {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  friend constexpr bool operator==(VuColor, VuColor) = default;
};

inline constexpr VuColor kVuGreen{0, 128, 0};
inline constexpr VuColor kVuYellow{255, 255, 0};
inline constexpr VuColor kVuRed{255, 0, 0};
// Stands for the system's button-face colour until the window gives the real one.
inline constexpr VuColor kVuButtonFace{240, 240, 240};

// Rectangles are half-open: right and bottom are not painted.
struct VuRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend constexpr bool operator==(const VuRect&, const VuRect&) = default;
};

// A colour zone: 1 ForeColor1, 2 ForeColor2, 3 ForeColor3.
struct VuFill {
  VuRect rect;
  int zone = 1;
  friend constexpr bool operator==(const VuFill&, const VuFill&) = default;
};

// A line drawn with a pen 2 pixels wide and flat ends from (x1, y1) towards (x2, y2), the end
// point left out as line drawing does; `band` is what it covers on the control: the pen reaches
// one pixel before the line's coordinate (rows y1 - 1 and y1 of a horizontal line, columns
// x1 - 1 and x1 of a vertical one).
struct VuPeakLine {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  VuRect band;
  int zone = 1;
  friend constexpr bool operator==(const VuPeakLine&, const VuPeakLine&) = default;
};

// Everything one paint places, in the order it is drawn: the image is cleared to black, the bar
// area filled with BackColor, the fills drawn in order (clipped to the control), then the peak
// line, then the text.
struct VuPicture {
  int width = 0;
  int height = 0;
  VuRect barArea;
  std::vector<VuFill> fills;
  std::optional<VuPeakLine> peak;
  bool showText = false;
  std::string text;  // the percentage and "%"
};

// A setter's outcome: whether the meter must be repainted, and for the two range setters the
// error text when the value was refused (the property then keeps its old value).
struct VuSetResult {
  bool repaint = false;
  std::string error;
  bool ok() const { return error.empty(); }
};

class VuMeterState {
 public:
  static constexpr int kDefaultWidth = 15;
  static constexpr int kDefaultHeight = 100;

  bool ShowText() const { return showText_; }
  VuBorderStyle BorderStyle() const { return borderStyle_; }
  VuColor BackColor() const { return backColor_; }
  int32_t MinValue() const { return minValue_; }
  int32_t MaxValue() const { return maxValue_; }
  int32_t Progress() const { return progress_; }
  TVuMeterKind Kind() const { return kind_; }
  VuColor ForeColor1() const { return foreColor1_; }
  VuColor ForeColor2() const { return foreColor2_; }
  VuColor ForeColor3() const { return foreColor3_; }
  int Step1() const { return step1_; }
  int Step2() const { return step2_; }
  int PeakTimer() const { return peakTimer_; }
  bool InvDirection() const { return invDirection_; }
  bool ShowPeak() const { return showPeak_; }
  int HeldPeak() const { return heldPeak_; }
  int PeakCountdown() const { return peakCountdown_; }

  // Each returns true when the meter must be repainted.
  bool SetProgress(int64_t v);
  bool AddProgress(int64_t d);
  VuSetResult SetMinValue(int32_t v);
  VuSetResult SetMaxValue(int32_t v);
  bool SetStep1(int v);
  bool SetStep2(int v);
  bool SetPeakTimer(int v);
  bool SetShowText(bool v);
  bool SetBorderStyle(VuBorderStyle v);
  bool SetBackColor(VuColor v);
  bool SetKind(TVuMeterKind v);
  bool SetForeColor1(VuColor v);
  bool SetForeColor2(VuColor v);
  bool SetForeColor3(VuColor v);
  bool SetInvDirection(bool v);
  bool SetShowPeak(bool v);
  // Forgets the held peak at once (nothing is measured any more); true when it was shown.
  bool DropPeak();

  int GetPercentDone() const;
  VuColor ZoneColor(int zone) const;

  // One paint of a control width x height: moves the peak hold on by one repaint and returns
  // what to draw.
  VuPicture Paint(int width, int height);

 private:
  int Zone(int percent) const;

  bool showText_ = false;
  VuBorderStyle borderStyle_ = VuBorderStyle::bsSingle;
  VuColor backColor_ = kVuButtonFace;
  int32_t minValue_ = 0;
  int32_t maxValue_ = 100;
  int32_t progress_ = 0;
  TVuMeterKind kind_ = TVuMeterKind::gkVerticalBar;
  VuColor foreColor1_ = kVuGreen;
  VuColor foreColor2_ = kVuYellow;
  VuColor foreColor3_ = kVuRed;
  int step1_ = 60;
  int step2_ = 90;
  int peakTimer_ = 10;
  bool invDirection_ = false;
  bool showPeak_ = true;

  int heldPeak_ = 0;
  int peakCountdown_ = 0;
};

// Where the percentage text starts along one axis, in control pixels: (bar-area size - text size
// + 1) / 2, rounded toward zero.
int VuTextOffset(int barAreaSize, int textSize);

}  // namespace korvan
