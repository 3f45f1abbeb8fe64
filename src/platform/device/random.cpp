#include <cassert>
#include <cmath>

#include "platform/device/random.h"

namespace eng {

int Random::uniformInt(int lo, int hi) {
  assert(lo <= hi && "Random::uniformInt: lo > hi");
  if (lo > hi) return lo;
  return std::uniform_int_distribution<int>(lo, hi)(gen_);
}

float Random::value01() {
  // generate_canonical can round up to exactly 1.0f on some libraries; keep the interval open.
  float v = std::generate_canonical<float, 24>(gen_);
  if (v >= 1.0f) v = std::nextafter(1.0f, 0.0f);
  return v;
}

}  // namespace eng
