#pragma once
// The random source the game draws from. A device service, handed to the engine when the
// application starts (see app/).

#include <cstdint>
#include <random>

namespace eng {

// Uniform random integers. Seedable so that a run can be repeated exactly.
class Random {
 public:
  explicit Random(std::uint64_t seed = std::random_device{}()) : gen_(seed) {}
  void seed(std::uint64_t s) { gen_.seed(s); }
  // Uniform in [lo, hi], both inclusive. Asserts lo <= hi in debug builds; returns lo otherwise.
  int uniformInt(int lo, int hi);
  // Uniform in [0, 1).
  float value01();

 private:
  std::mt19937_64 gen_;
};

}  // namespace eng
