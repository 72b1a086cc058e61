// The reading order a page's Tab order follows.

#include "window/reading_order.h"

#include <gtest/gtest.h>

namespace korvan {
namespace {

TEST(ReadingOrderTest, LinesTopToBottomLeftToRightHandlesLast) {
  const std::vector<ReadingItem> items = {
      {300, 40, 10, 10, true},  // 0: a handle, high up but last
      {98, 40, 18, 10},         // 1: an up button beside its field
      {4, 40, 94, 20},          // 2: the field
      {98, 50, 18, 10},         // 3: the down button
      {70, 3, 28, 20},          // 4: a box to the right on the first line
      {4, 4, 48, 18},           // 5: the first line's first item
      {200, 10, 10, 10, true},  // 6: another handle, kept after the first one
      {4, 76, 94, 20},          // 7: the next line
      {150, 79, 40, 21},        // 8: a little lower, still on that line
  };
  EXPECT_EQ(ReadingOrder(items), (std::vector<int>{5, 4, 2, 1, 3, 7, 8, 0, 6}));
  EXPECT_TRUE(ReadingOrder({}).empty());
}

TEST(ReadingOrderTest, ATallItemTakesTheColumnBesideIt) {
  // A list on the left and buttons stacked right of it: the list, then the buttons downwards;
  // the item below the list starts the next line.
  const std::vector<ReadingItem> items = {
      {200, 30, 80, 20}, {0, 0, 180, 100}, {200, 0, 80, 20}, {200, 60, 80, 20}, {0, 110, 80, 20}};
  EXPECT_EQ(ReadingOrder(items), (std::vector<int>{1, 2, 0, 3, 4}));
}

}  // namespace
}  // namespace korvan
