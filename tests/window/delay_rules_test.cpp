// The delay handles: where they sit and what a drag gives.

#include "window/delay_rules.h"

#include <gtest/gtest.h>

namespace korvan::test {
namespace {

TEST(DelayRules, HandleLeftEdgesInFloat) {
  EXPECT_EQ(HandleLeft(4000, kLongHandleScale), 238);  // just below 239 in 32-bit float
  EXPECT_EQ(HandleLeft(0, kLongHandleScale), 0);
  EXPECT_EQ(HandleLeft(2000, kShortHandleScale), 238);
  EXPECT_EQ(HandleLeft(1000, kLongHandleScale), 59);
  EXPECT_EQ(HandleLeft(99999, kShortHandleScale), kHandleMaxLeft);
}

TEST(DelayRules, DragMapsTheMouseToSteps) {
  struct Case {
    int left, mouseX;
    float scale;
    int max, steps;
  } cases[] = {
      {0, 11, kLongHandleScale, 4000, 0},        // pressed at the centre, not moved
      {0, 0, kLongHandleScale, 4000, 0},         // left of the track: 0
      {100, 11, kLongHandleScale, 4000, 1673},   // 100 / 0.05975
      {200, 500, kLongHandleScale, 4000, 4000},  // far right: the maximum
      {50, 11, kShortHandleScale, 2000, 418},   {230, 300, kShortHandleScale, 2000, 2000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DragSteps(c.left, c.mouseX, c.scale, c.max), c.steps) << c.left << " " << c.mouseX;
  // The handle dragged to the far right sits at 238.
  EXPECT_EQ(HandleLeft(DragSteps(200, 500, kLongHandleScale, 4000), kLongHandleScale), 238);
}

TEST(DelayRules, LongHandlesFollowTheSourcesOrTheInputs) {
  const std::array<int, 6> allB = {1, 1, 1, 1, 1, 1};
  const std::array<int, 6> delays = {0, 1000, 2000, 3000, 4000, 10};
  const auto outs = LayoutLongHandles(true, allB, delays, {});
  ASSERT_EQ(outs.size(), 6u);
  for (int r = 0; r < 6; ++r) {
    EXPECT_EQ(outs[r].row, r);
    EXPECT_EQ(outs[r].column, 1);  // yellow
  }
  EXPECT_EQ(outs[4].left, 238);
  const auto ins = LayoutLongHandles(false, allB, delays, {4000, 0, 1000, 0});
  const std::vector<HandlePlace> expected = {{0, 0, 238}, {1, 1, 0}, {2, 2, 59}, {3, 3, 0}};
  EXPECT_EQ(ins, expected);
  const auto shorts = LayoutShortHandles({0, 1, 2, 3, 0, 1}, {2000, 0, 0, 0, 0, 0});
  EXPECT_EQ(shorts[0], (HandlePlace{0, 0, 238}));
  EXPECT_EQ(shorts[3].column, 3);
}

TEST(DelayRules, SpinStepsStayInRange) {
  EXPECT_EQ(SpinStep(0, false, 36), 0);
  EXPECT_EQ(SpinStep(36, true, 36), 36);
  EXPECT_EQ(SpinStep(10, true, 36), 11);
  EXPECT_EQ(SpinStep(10, false, 36), 9);
}

}  // namespace
}  // namespace korvan::test
