#include <cassert>
#include <cmath>
#include <cstdint>

#include "platform/device/random.h"

namespace eng {

int Random::uniformInt(int lo, int hi) {
  assert(lo <= hi && "Random::uniformInt: lo > hi");
  if (lo > hi) return lo;
#ifdef __EMSCRIPTEN__
  // The distribution's algorithm is the standard library's own choice, and the browser build's
  // (libc++) differs from the desktop's (GCC's): the same seed would play other games. This is
  // GCC's, spelled out (Lemire's multiply-and-reject on the 64-bit draws), so that a seed plays
  // the same game in both.
  const std::uint64_t range = std::uint64_t(std::int64_t(hi) - std::int64_t(lo)) + 1;
  unsigned __int128 product = (unsigned __int128)gen_() * range;
  std::uint64_t low = std::uint64_t(product);
  if (low < range) {
    const std::uint64_t threshold = (0 - range) % range;
    while (low < threshold) {
      product = (unsigned __int128)gen_() * range;
      low = std::uint64_t(product);
    }
  }
  return static_cast<int>(std::int64_t(lo) + std::int64_t(product >> 64));
#else
  return std::uniform_int_distribution<int>(lo, hi)(gen_);
#endif
}

float Random::value01() {
  // generate_canonical can round up to exactly 1.0f on some libraries; keep the interval open.
  float v = std::generate_canonical<float, 24>(gen_);
  if (v >= 1.0f) v = std::nextafter(1.0f, 0.0f);
  return v;
}

}  // namespace eng
