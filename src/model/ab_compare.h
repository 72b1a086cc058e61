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

 private:
  int side_ = 0;
  std::array<ParameterImage, 2> states_;
};

}  // namespace korvan
