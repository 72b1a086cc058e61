/*
 * Switches between the kept A and B states, saving the side being left.
 */
#include "model/ab_compare.h"

namespace korvan {

const ParameterImage& ABCompare::Enter(int side, const ParameterImage& current) {
  // Saved before side_ changes, so the side being left keeps current.
  states_[side_] = current;
  side_ = side == 0 ? 0 : 1;
  if (states_[side_].empty()) states_[side_] = current;
  return states_[side_];
}

void ABCompare::Reset() {
  side_ = 0;
  for (ParameterImage& s : states_) s.clear();
}

}  // namespace korvan
