#pragma once
// Two states of the current set, "A" and "B", for a before/after comparison: the side heard
// and what the other side held when it was left.

#include <array>

#include "model/presets.h"

namespace korvan {

class ABCompare {
 public:
  int Side() const { return side_; }
  const char* Letter() const { return side_ == 0 ? "A" : "B"; }
  // Keeps current as the side being left and takes side; returns what side holds (current
  // itself for a side never visited).
  const ParameterImage& Enter(int side, const ParameterImage& current);
  // Both sides forgotten, "A" heard (a new set).
  void Reset();
  // What side holds as kept when it was left (empty: never visited or heard now), and both
  // sides put back as a saved session had them.
  const ParameterImage& State(int side) const { return states_[side == 0 ? 0 : 1]; }
  void Restore(int side, const std::array<ParameterImage, 2>& states) {
    side_ = side == 0 ? 0 : 1;
    states_ = states;
  }

 private:
  int side_ = 0;
  std::array<ParameterImage, 2> states_;
};

}  // namespace korvan
