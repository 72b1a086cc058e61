/*
 * Maps a key to a new clamped step on one axis of a focused handle.
 */
#include "window/handle_keys.h"

#include <algorithm>

namespace korvan {

std::optional<HandleKeyMove> MoveHandleByKey(HandleKey key, bool shift, HandleAxis horizontal,
                                             std::optional<HandleAxis> vertical) {
  const int by = shift ? 10 : 1;
  // Shift moves ten steps, clamped to 0..max: step 315 of 320 plus 10 gives 320.
  auto along = [by](HandleAxis a, int sign) { return std::clamp(a.step + sign * by, 0, a.max); };
  switch (key) {
    case HandleKey::Left:
      return HandleKeyMove{false, along(horizontal, -1)};
    case HandleKey::Right:
      return HandleKeyMove{false, along(horizontal, +1)};
    // Home and End ignore Shift and the vertical axis.
    case HandleKey::Home:
      return HandleKeyMove{false, 0};
    case HandleKey::End:
      return HandleKeyMove{false, horizontal.max};
    case HandleKey::Up:
    case HandleKey::Down:
      // Nothing is returned, so the key keeps its usual action.
      if (!vertical) return std::nullopt;
      return HandleKeyMove{true, along(*vertical, key == HandleKey::Up ? +1 : -1)};
  }
  return std::nullopt;
}

}  // namespace korvan
