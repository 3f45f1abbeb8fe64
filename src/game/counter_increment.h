#pragma once
// The next value of a statistics counter. A counter at the top of the int range stays there:
// stepping past it would be undefined behaviour, and in practice would store a large negative
// count over years of a player's games.

#include <limits>

namespace bg {

[[nodiscard]] constexpr int incrementCounter(int value) {
  return value == std::numeric_limits<int>::max() ? value : value + 1;
}

}  // namespace bg
