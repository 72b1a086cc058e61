// The level meter's arithmetic: percentages, range setters, zones, extents, peak hold, text.

#include "window/vu_meter_state.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "window/vu_meter_instances.h"

namespace korvan::test {
namespace {

// A meter of the strips' input kind: 8 x 100, MaxValue 7, zones at 71 and 86 percent.
VuMeterState InputMeter() {
  VuMeterState m;
  // Applies the MeterA setup from the instance table over a default meter.
  ApplyMeterSetup(m, MeterSetupOf(MeterInstance::MeterA));
  return m;
}

TEST(VuMeterState, ANewMeterHasThePublishedDefaults) {
  VuMeterState m;
  EXPECT_FALSE(m.ShowText());
  EXPECT_EQ(m.BorderStyle(), VuBorderStyle::bsSingle);
  EXPECT_EQ(m.MinValue(), 0);
  EXPECT_EQ(m.MaxValue(), 100);
  EXPECT_EQ(m.Progress(), 0);
  EXPECT_EQ(m.Kind(), TVuMeterKind::gkVerticalBar);
  EXPECT_EQ(m.ForeColor1(), (VuColor{0, 128, 0}));
  EXPECT_EQ(m.ForeColor2(), (VuColor{255, 255, 0}));
  EXPECT_EQ(m.ForeColor3(), (VuColor{255, 0, 0}));
  EXPECT_EQ(m.Step1(), 60);
  EXPECT_EQ(m.Step2(), 90);
  EXPECT_EQ(m.PeakTimer(), 10);
  EXPECT_FALSE(m.InvDirection());
  EXPECT_TRUE(m.ShowPeak());
}

// Values 0..7 on an input meter (H = 99): each zone's fill from its top row down to row 98,
// drawn top zone first.
TEST(VuMeterState, MaxSevenShowsItsEightValuesInTheirZones) {
  struct Fill {
    int zone, top;
  };
  struct Case {
    int value, percent;
    std::vector<Fill> fills;
  } cases[] = {
      {0, 0, {}},
      {1, 14, {{1, 86}}},
      {4, 57, {{1, 43}}},
      {5, 71, {{1, 29}}},  // 71 is not above Step1 71: all green
      {6, 85, {{2, 15}, {1, 29}}},
      {7, 100, {{3, 1}, {2, 14}, {1, 29}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    VuMeterState m = InputMeter();
    m.SetProgress(c.value);
    // Percent is value * 100 / 7 rounded down: value 4 gives 400 / 7 = 57.
    EXPECT_EQ(m.GetPercentDone(), c.percent);
    const VuPicture pic = m.Paint(8, 100);
    // A one-pixel frame leaves the bar inside columns 1 to 7 and rows 1 to 99.
    EXPECT_EQ(pic.barArea, (VuRect{1, 1, 7, 99}));
    std::vector<VuFill> want;
    // Each zone fills down to row 99 from 100 minus its top percentage: at 85 %, yellow starts at
    // 15 and green at 100 - 71 = 29.
    for (const Fill& f : c.fills) want.push_back({{1, f.top, 7, 99}, f.zone});
    EXPECT_EQ(pic.fills, want);
  }
}

TEST(VuMeterState, ProgressIsClampedAndRepaintsOnlyWhenThePercentageMoves) {
  VuMeterState m;
  ApplyMeterSetup(m, MeterSetupOf(MeterInstance::Meter1));  // MaxValue 6
  // Values above MaxValue clamp to it; the return says whether the percentage moved and so needs a
  // repaint.
  EXPECT_TRUE(m.SetProgress(7));
  EXPECT_EQ(m.Progress(), 6);
  EXPECT_EQ(m.GetPercentDone(), 100);
  EXPECT_FALSE(m.SetProgress(6));
  EXPECT_TRUE(m.SetProgress(-3));
  EXPECT_EQ(m.Progress(), 0);

  VuMeterState fine;
  ASSERT_TRUE(fine.SetMaxValue(1000).ok());
  // With MaxValue 1000, 9 is still 0 % and 19 still 1 %, so only 10 repaints.
  EXPECT_FALSE(fine.SetProgress(9));  // still 0 %
  EXPECT_EQ(fine.Progress(), 9);
  EXPECT_TRUE(fine.SetProgress(10));  // 1 %
  EXPECT_FALSE(fine.SetProgress(19));

  // A step beyond the 32-bit range clamps instead of wrapping.
  EXPECT_TRUE(fine.AddProgress(INT_MAX));
  EXPECT_EQ(fine.Progress(), 1000);
  EXPECT_TRUE(fine.AddProgress(0));  // always repaints
  ASSERT_TRUE(fine.SetMinValue(INT_MIN + 1).ok());
  // Progress 1000 sits at MaxValue, so the percentage is 100 even over this wide range.
  EXPECT_EQ(fine.GetPercentDone(), 100);
  fine.AddProgress(INT_MIN);
  fine.AddProgress(INT_MIN);  // would wrap to a positive value in 32 bits
  EXPECT_EQ(fine.Progress(), INT_MIN + 1);
  EXPECT_EQ(fine.GetPercentDone(), 0);
}

TEST(VuMeterState, RangeSettersRefuseWithTheMessageAndKeepTheOldValue) {
  struct Case {
    const char* what;
    bool setMin;
    int32_t v;
    const char* error;  // "" when taken
    bool repaint;
    int32_t min, max, progress;  // after
  } cases[] = {
      {"max 0 is ignored", false, 0, "", false, 0, 100, 40},
      {"min above max", true, 200, "Value must be between -2147483647 and 99", false, 0, 100, 40},
      {"max below min", false, -5, "Value must be between 1 and 2147483647", false, 0, 100, 40},
      {"min raises progress", true, 50, "", true, 50, 100, 50},
      {"min equal to max", true, 100, "", true, 100, 100, 100},
      {"max lowers progress", false, 30, "", true, 0, 30, 30},
      {"same min", true, 0, "", false, 0, 100, 40},
      {"same max repaints", false, 100, "", true, 0, 100, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VuMeterState m;
    m.SetProgress(40);
    // A refused value gives the message, no repaint and the old range; a new bound moves progress
    // into the range, as min 50 raises 40 to 50.
    const VuSetResult r = c.setMin ? m.SetMinValue(c.v) : m.SetMaxValue(c.v);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.repaint, c.repaint);
    EXPECT_EQ(m.MinValue(), c.min);
    EXPECT_EQ(m.MaxValue(), c.max);
    EXPECT_EQ(m.Progress(), c.progress);
  }
  VuMeterState equal;
  ASSERT_TRUE(equal.SetMinValue(100).ok());
  // With MinValue equal to MaxValue the percentage is 0 instead of a division by zero.
  EXPECT_EQ(equal.GetPercentDone(), 0);  // no division by an empty range
}

TEST(VuMeterState, StepsStayOrderedAndInRange) {
  struct Case {
    const char* what;
    int step;  // 1 or 2
    int v;
    bool taken;
    int step1, step2;  // after, starting from 60 / 90
  } cases[] = {
      {"step1 above step2", 1, 95, false, 60, 90},
      {"step1 equal to step2", 1, 90, false, 60, 90},
      {"step1 below 0", 1, -5, true, 0, 90},
      {"step1 unchanged still repaints", 1, 60, true, 60, 90},
      {"step2 below step1", 2, 50, false, 60, 90},
      {"step2 off", 2, 0, true, 60, 0},
      {"step2 above 100", 2, 150, true, 60, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VuMeterState m;
    // Step1 must stay below Step2 and both are clamped to 0..100; Step2 0 means off, so Step1 then
    // has only the 100 bound.
    EXPECT_EQ(c.step == 1 ? m.SetStep1(c.v) : m.SetStep2(c.v), c.taken);
    EXPECT_EQ(m.Step1(), c.step1);
    EXPECT_EQ(m.Step2(), c.step2);
  }
  VuMeterState open;
  open.SetStep2(0);
  EXPECT_TRUE(open.SetStep1(150));  // no second bound to respect
  EXPECT_EQ(open.Step1(), 100);
  // PeakTimer clamps to 0..10000; SetShowText returns true only when the flag changes.
  EXPECT_TRUE(open.SetPeakTimer(-1));
  EXPECT_EQ(open.PeakTimer(), 0);
  open.SetPeakTimer(20000);
  EXPECT_EQ(open.PeakTimer(), 10000);
  EXPECT_FALSE(open.SetShowText(false));
  EXPECT_TRUE(open.SetShowText(true));
}

// Extents and fills in each direction, with and without the frame.
TEST(VuMeterState, ExtentsFillFromTheirEnd) {
  struct Case {
    const char* what;
    TVuMeterKind kind;
    bool inv, border;
    int w, h, percent;
    std::vector<VuRect> fills;  // top zone first; zones 60/90 by default
  } cases[] = {
      {"full bar stops inside the frame",
       TVuMeterKind::gkVerticalBar,
       false,
       true,
       8,
       100,
       100,
       {{1, 1, 7, 99}, {1, 10, 7, 99}, {1, 40, 7, 99}}},
      {"from the top", TVuMeterKind::gkVerticalBar, true, true, 8, 100, 50, {{1, 1, 7, 50}}},
      {"from the top, full",
       TVuMeterKind::gkVerticalBar,
       true,
       true,
       8,
       100,
       100,
       {{1, 1, 7, 99}, {1, 1, 7, 90}, {1, 1, 7, 60}}},
      {"no frame: row 0 is never filled",
       TVuMeterKind::gkVerticalBar,
       false,
       false,
       8,
       100,
       50,
       {{0, 51, 8, 100}}},
      {"horizontal from the left",
       TVuMeterKind::gkHorizontalBar,
       false,
       true,
       100,
       15,
       50,
       {{1, 1, 49, 14}}},
      {"horizontal from the right",
       TVuMeterKind::gkHorizontalBar,
       true,
       true,
       100,
       15,
       50,
       {{51, 1, 99, 14}}},
      {"horizontal full",
       TVuMeterKind::gkHorizontalBar,
       false,
       true,
       100,
       15,
       100,
       {{1, 1, 99, 14}, {1, 1, 89, 14}, {1, 1, 59, 14}}},
      {"horizontal 0 draws nothing", TVuMeterKind::gkHorizontalBar, false, true, 100, 15, 0, {}},
      {"too small for a bar", TVuMeterKind::gkVerticalBar, false, true, 2, 2, 100, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VuMeterState m;
    m.SetKind(c.kind);
    m.SetInvDirection(c.inv);
    m.SetBorderStyle(c.border ? VuBorderStyle::bsSingle : VuBorderStyle::bsNone);
    // Progress equals the percentage here, since the default range is 0 to 100.
    m.SetProgress(c.percent);
    const VuPicture pic = m.Paint(c.w, c.h);
    std::vector<VuRect> rects;
    for (const VuFill& f : pic.fills) rects.push_back(f.rect);
    // A vertical bar fills upward from row 99, or from row 1 when inverted; full, the zones start
    // at 1, 100 - 90 = 10 and 100 - 60 = 40. Horizontal bars fill from the left or, inverted, from
    // the right.
    EXPECT_EQ(rects, c.fills);
  }
}

TEST(VuMeterState, PeakLineSitsOnTheEdgeOfTheFill) {
  struct Case {
    const char* what;
    TVuMeterKind kind;
    bool inv;
    int w, h, percent;
    VuRect band;
    int zone;
  } cases[] = {
      {"full", TVuMeterKind::gkVerticalBar, false, 8, 100, 100, {1, 1, 7, 3}, 3},
      {"half", TVuMeterKind::gkVerticalBar, false, 8, 100, 50, {1, 50, 7, 52}, 1},
      {"yellow", TVuMeterKind::gkVerticalBar, false, 8, 100, 70, {1, 30, 7, 32}, 2},
      {"from the top, half", TVuMeterKind::gkVerticalBar, true, 8, 100, 50, {1, 48, 7, 50}, 1},
      {"horizontal half", TVuMeterKind::gkHorizontalBar, false, 100, 15, 50, {47, 1, 49, 14}, 1},
      {"horizontal from the right",
       TVuMeterKind::gkHorizontalBar,
       true,
       100,
       15,
       50,
       {51, 1, 53, 14},
       1},
      {"horizontal 0 falls off the control",
       TVuMeterKind::gkHorizontalBar,
       false,
       100,
       15,
       0,
       {0, 1, 0, 14},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VuMeterState m;
    m.SetKind(c.kind);
    m.SetInvDirection(c.inv);
    m.SetProgress(c.percent);
    const VuPicture pic = m.Paint(c.w, c.h);
    ASSERT_TRUE(pic.peak.has_value());
    // The peak band is three pixels wide at the fill's edge: at 50 % it covers rows 50 to 52, or
    // columns 47 to 49 horizontally. Its zone comes from the percentage, so 70 above Step1 60 is
    // zone 2.
    EXPECT_EQ(pic.peak->band, c.band);
    EXPECT_EQ(pic.peak->zone, c.zone);
  }
  VuMeterState hidden;
  hidden.SetShowPeak(false);
  EXPECT_FALSE(hidden.Paint(15, 100).peak.has_value());
}

TEST(VuMeterState, APeakIsHeldForPeakTimerRepaints) {
  VuMeterState m;
  m.SetProgress(100);
  const int top = m.Paint(15, 100).peak->band.top;
  m.SetProgress(0);
  // With the default PeakTimer of 10, the line stays for ten paints after the value falls; the
  // eleventh paint drops it to the current value.
  for (int i = 1; i <= 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(m.Paint(15, 100).peak->band.top, top);
    EXPECT_EQ(m.HeldPeak(), 100);
  }
  m.Paint(15, 100);
  EXPECT_EQ(m.HeldPeak(), 0);

  // A higher value takes over at once; with PeakTimer 0 the line follows every value.
  m.SetProgress(30);
  m.Paint(15, 100);
  EXPECT_EQ(m.HeldPeak(), 30);
  m.SetPeakTimer(0);
  m.SetProgress(100);
  m.Paint(15, 100);
  m.SetProgress(20);
  m.Paint(15, 100);
  EXPECT_EQ(m.HeldPeak(), 20);

  // The peak moves on while the line is hidden too.
  m.SetShowPeak(false);
  m.SetProgress(80);
  // The held peak is still updated on each paint while the line is hidden.
  m.Paint(15, 100);
  EXPECT_EQ(m.HeldPeak(), 80);
}

TEST(VuMeterState, TextIsThePercentageCentredTowardZero) {
  VuMeterState m;
  m.SetMaxValue(7);
  m.SetProgress(4);
  EXPECT_TRUE(m.Paint(15, 100).text.empty());
  m.SetShowText(true);
  // The text is the percentage: 4 of 7 gives 57%.
  EXPECT_EQ(m.Paint(15, 100).text, "57%");
  // The offset is (a - b + 1) / 2 in integer division: (98 - 20 + 1) / 2 = 39.
  EXPECT_EQ(VuTextOffset(98, 20), 39);
  EXPECT_EQ(VuTextOffset(13, 20), -3);  // (13 - 20 + 1) / 2
  EXPECT_EQ(VuTextOffset(12, 20), -3);  // -7 / 2 rounds toward zero
}

TEST(VuMeterState, EveryInstanceGetsItsWholeSetup) {
  for (MeterInstance i : AllMeterInstances()) {
    const MeterSetup& s = MeterSetupOf(i);
    SCOPED_TRACE(std::string(s.name));
    VuMeterState m;
    // Every instance's whole setup is applied, not only the fields the other tests use.
    ApplyMeterSetup(m, s);
    EXPECT_EQ(m.MaxValue(), s.maxValue);
    EXPECT_EQ(m.Step1(), s.step1);
    EXPECT_EQ(m.Step2(), s.step2);
    EXPECT_EQ(m.InvDirection(), s.invDirection);
    EXPECT_EQ(m.ShowPeak(), s.showPeak);
    EXPECT_EQ(m.ForeColor3(), s.foreColor3);
  }
  EXPECT_EQ(MeterSetupOf(MeterInstance::DynVu3).name, "DynVu3");
  EXPECT_EQ(MeterSetupOf(MeterInstance::LimVu2).foreColor1, kVuRed);
}

}  // namespace
}  // namespace korvan::test
