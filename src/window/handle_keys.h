#pragma once
// What a key does to a handle that has the keyboard focus: Left and Right move it along its
// horizontal value (a frequency, a delay), Up and Down along its vertical one (an EQ gain) when
// it has one; Shift moves ten steps; Home and End go to the horizontal ends. Every value runs
// from 0 to its maximum step.

#include <optional>

namespace korvan {

enum class HandleKey { Left, Right, Up, Down, Home, End };

struct HandleAxis {
  int step = 0;
  int max = 0;
};

struct HandleKeyMove {
  bool vertical = false;
  int step = 0;  // the new value, within the axis
  bool operator==(const HandleKeyMove&) const = default;
};

// The value key moves, or nothing when the handle does not move that way (Up and Down on a
// handle without a vertical value), so the key can serve its usual purpose.
std::optional<HandleKeyMove> MoveHandleByKey(HandleKey key, bool shift, HandleAxis horizontal,
                                             std::optional<HandleAxis> vertical = std::nullopt);

}  // namespace korvan
