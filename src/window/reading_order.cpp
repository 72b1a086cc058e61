/*
 * Sorts items by top, groups them into lines, then sorts again by line and left edge, keeping
 * marked items last in their given order.
 */
#include "window/reading_order.h"

#include <algorithm>
#include <numeric>

namespace korvan {

std::vector<int> ReadingOrder(const std::vector<ReadingItem>& items) {
  std::vector<int> order(items.size());
  std::iota(order.begin(), order.end(), 0);
  auto before = [&](int a, int b, auto&& within) {
    // Marked items sort after all others and never before each other, so stable_sort keeps their
    // order.
    if (items[a].last != items[b].last) return !items[a].last;
    if (items[a].last) return false;
    return within(a, b);
  };
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return before(a, b, [&](int x, int y) {
      if (items[x].top != items[y].top) return items[x].top < items[y].top;
      return items[x].height > items[y].height;
    });
  });
  std::vector<int> line(items.size(), 0);
  int current = -1, bottom = 0;
  for (int i : order) {
    if (items[i].last) continue;
    const ReadingItem& it = items[i];
    // Example: an item at top 0, height 20 opens a line; one at top 5, height 10 (middle 10) joins
    // it; one at top 15, height 20 (middle 25) starts the next.
    if (current < 0 || it.top + it.height / 2 >= bottom) {
      ++current;
      bottom = it.top + it.height;
    }
    bottom = std::max(bottom, it.top + it.height);
    line[i] = current;
  }
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return before(a, b, [&](int x, int y) {
      if (line[x] != line[y]) return line[x] < line[y];
      if (items[x].left != items[y].left) return items[x].left < items[y].left;
      return items[x].top < items[y].top;
    });
  });
  return order;
}

}  // namespace korvan
