#pragma once
// Where things are on the live board, for the marks drawn over it (the last turn's trail, the
// hint, the board aids): the nodes of the 24 points, the two bars and the two trays, and the
// place of a side's own point (1..24, 25 its bar, 0 its tray) in the local space of an overlay
// node on the board.

#include <array>

#include "platform/core/math.h"

namespace eng {
class Node;
}

namespace content {

struct BoardSpots {
  std::array<eng::Node*, 24> points{};  // by board id
  std::array<eng::Node*, 2> bars{};     // [0] side one's, [1] side two's
  std::array<eng::Node*, 2> trays{};    // [0] side one's, [1] side two's

  // The node holding a side's own point.
  eng::Node* NodeOf(int side, int ownPoint) const;
  // Where on `overlay` the checker at stack slot `slot` (0..4) of that point sits.
  eng::Vec2 SlotOn(const eng::Node& overlay, int side, int ownPoint, int slot) const;
  // Where on `overlay` a node's origin is.
  static eng::Vec2 OriginOn(const eng::Node& overlay, const eng::Node& n);
};

}  // namespace content
