/*
 * Seats a bar's checkers by child order with the points' own StackSlot, so a change to that rule
 * moves both.
 */
#include "game/pos_provider.h"

#include "game/point_pipes.h"

namespace bg {

// An empty bar would give slot -1, which at() rejects by throwing; seven checkers give slot 4.
eng::Vec3 PosProvider::GetLocalPostion() const {
  const int n = static_cast<int>(node().childCount());
  const eng::Vec3 e = ParentChiledPostion.at(static_cast<std::size_t>(StackSlot(n)));
  return {0, e.y, e.z};
}

void PosProvider::UpdateBarChildPostion() {
  const int n = static_cast<int>(node().childCount());
  if (n == 0) return;
  node().child(static_cast<std::size_t>(n - 1))
      ->setLocalPosition(ParentChiledPostion.at(static_cast<std::size_t>(StackSlot(n))));
}

void PosProvider::SeatAll() {
  for (std::size_t i = 0; i < node().childCount(); ++i) {
    eng::Node* c = node().child(i);
    c->setLocalPosition(ParentChiledPostion.at(static_cast<std::size_t>(StackSlot(static_cast<int>(i) + 1))));
    c->setLocalScale({0.9f, 0.9f, 0.9f});
  }
}

}  // namespace bg
