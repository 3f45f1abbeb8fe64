#pragma once
// A set of hit-area layers (0..31) for the 2D queries: a query sees only hit areas on a layer in
// its mask. Every hit area starts on layer 0; the default mask holds every layer.

#include <cstdint>

namespace eng {

struct LayerMask {
  std::uint32_t bits{~0u};

  static constexpr LayerMask everything() { return {~0u}; }
  static constexpr LayerMask none() { return {0u}; }
  static constexpr LayerMask only(int layer) { return {layer >= 0 && layer < 32 ? 1u << layer : 0u}; }
  constexpr LayerMask with(int layer) const { return {bits | only(layer).bits}; }
  constexpr bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
  constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace eng
