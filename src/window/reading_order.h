#pragma once
// The order in which a page is read, which its Tab order follows: line by line from the top,
// left to right within a line; the items marked last (the handles on a graph or track) come after
// all others, in the order given.

#include <vector>

namespace korvan {

struct ReadingItem {
  int left = 0, top = 0, width = 0, height = 0;
  bool last = false;
};

// The indices of items in reading order. A line starts with the highest item not yet placed (the
// taller first when two start level) and takes every item whose middle lies above the bottom of
// an item already on it.
std::vector<int> ReadingOrder(const std::vector<ReadingItem>& items);

}  // namespace korvan
