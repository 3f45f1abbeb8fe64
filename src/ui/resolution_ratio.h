#pragma once
// Reduces a resolution to a small whole-number ratio: the first multiple n of x / y that is a
// whole number to two decimals gives (that multiple, n). 1920x1080 gives (16, 9), 1280x800
// (8, 5), 2340x1080 (13, 6). Rounding is to even at halves, the two-decimal rounding in double
// precision. The height must be positive.

#include "platform/core/math.h"

namespace bg {

class AspectRatio {
 public:
  static eng::Vec2 GetAspectRatio(int x, int y);
  static eng::Vec2 GetAspectRatio(eng::Vec2 xy);
  static eng::Vec2 GetAspectRatio(int x, int y, bool debug);
  static eng::Vec2 GetAspectRatio(eng::Vec2 xy, bool debug);
};

}  // namespace bg
