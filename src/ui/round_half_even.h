#pragma once
// Rounding to the nearest whole number with halves to the even neighbour, whatever rounding
// mode the process was left in: what the screen-fitting tables key their ratios by.

#include <cfenv>
#include <cmath>

namespace bg {

inline double roundHalfEven(double v) {
  const int saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(v);
  std::fesetround(saved);
  return r;
}

}  // namespace bg
