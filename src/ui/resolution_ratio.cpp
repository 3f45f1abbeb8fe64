#include "ui/resolution_ratio.h"

#include <cmath>
#include <sstream>

#include "platform/log/log.h"
#include "ui/round_half_even.h"

namespace bg {
namespace {

double roundTwoDecimals(double v) { return roundHalfEven(v * 100.0) / 100.0; }

// The search ends for every positive ratio: by n = 100 the two-decimal value is whole. The cap
// only guards a nonsensical input (zero or negative height, NaN) from looping.
constexpr int kMaxMultiple = 10000;

eng::Vec2 smallRatio(double x, double y) {
  const double q = x / y;
  double v = q;
  int n = 1;
  for (; n <= kMaxMultiple; ++n) {
    v = q * n;
    if (roundTwoDecimals(v) == roundHalfEven(v)) break;
  }
  return {static_cast<float>(roundTwoDecimals(v)), static_cast<float>(n)};
}

std::string number(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

void debugLine(eng::Vec2 r, const std::string& x, const std::string& y) {
  eng::logDebug("Aspect ratio is " + number(r.x) + ":" + number(r.y) + " (Resolution: " + x + "x" + y + ")");
}

}  // namespace

eng::Vec2 AspectRatio::GetAspectRatio(int x, int y) { return smallRatio(x, y); }
eng::Vec2 AspectRatio::GetAspectRatio(eng::Vec2 xy) { return smallRatio(xy.x, xy.y); }

eng::Vec2 AspectRatio::GetAspectRatio(int x, int y, bool debug) {
  const eng::Vec2 r = smallRatio(x, y);
  if (debug) debugLine(r, std::to_string(x), std::to_string(y));
  return r;
}

eng::Vec2 AspectRatio::GetAspectRatio(eng::Vec2 xy, bool debug) {
  const eng::Vec2 r = smallRatio(xy.x, xy.y);
  if (debug) debugLine(r, number(xy.x), number(xy.y));
  return r;
}

}  // namespace bg
