/*
 * Finds the node for a side's own point, then carries a position from that node's local space
 * through world space into the overlay's. Nothing is cached, so results follow the nodes' current
 * transforms.
 */
#include "content/board_spots.h"

#include <algorithm>

#include "game/board_reader.h"
#include "game/point_pipes.h"
#include "game/pos_provider.h"
#include "platform/scene/node.h"

namespace content {

eng::Node* BoardSpots::NodeOf(int side, int ownPoint) const {
  const std::size_t s = side == 0 ? 0 : 1;
  if (ownPoint >= 25) return bars[s];
  if (ownPoint <= 0) return trays[s];
  const int id = bg::BoardReader::BoardId(side, ownPoint);
  return id >= 0 && id < 24 ? points[static_cast<std::size_t>(id)] : nullptr;
}

eng::Vec2 BoardSpots::OriginOn(const eng::Node& overlay, const eng::Node& n) {
  return overlay.localToWorld().inverse().apply(n.localToWorld().apply({0, 0}));
}

eng::Vec2 BoardSpots::SlotOn(const eng::Node& overlay, int side, int ownPoint, int slot) const {
  const eng::Node* n = NodeOf(side, ownPoint);
  if (!n) return {0, 0};
  slot = std::clamp(slot, 0, 4);
  // Stays zero, meaning the node's own origin, when neither component has a position for this
  // slot.
  eng::Vec3 local{0, 0, 0};
  if (const auto* p = n->getComponent<bg::Point_Pipes>(); p && p->checkerLocalPosArry.size() > std::size_t(slot))
    local = p->checkerLocalPosArry[static_cast<std::size_t>(slot)];
  else if (const auto* b = n->getComponent<bg::PosProvider>(); b && b->ParentChiledPostion.size() > std::size_t(slot))
    local = b->ParentChiledPostion[static_cast<std::size_t>(slot)];
  return overlay.localToWorld().inverse().apply(n->localToWorld().apply({local.x, local.y}));
}

}  // namespace content
