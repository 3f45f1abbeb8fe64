#include "content/board_draw_order.h"

#include "game/checker.h"

namespace content {

void BoardDrawOrder::update(float) {
  eng::Node& board = node();
  const std::size_t n = board.childCount();
  if (seatsEpoch_ != eng::Node::treeEpoch()) {
    seatsEpoch_ = eng::Node::treeEpoch();
    seats_.clear();
    for (std::size_t i = 0; i < n; ++i) {
      const eng::Node* holder = board.child(i);
      for (std::size_t k = 0; k < holder->childCount(); ++k)
        if (const auto* c = holder->child(k)->getComponent<bg::Checker>()) seats_.push_back({i, c});
    }
  }
  // The first holder but the last with a checker flying to it goes last.
  for (const Seat& s : seats_) {
    if (s.holder + 1 >= n) break;
    if (s.checker->isFlying()) {
      board.child(s.holder)->setSiblingIndex(static_cast<int>(n) - 1);
      return;  // one per frame is plenty: flights start one at a time
    }
  }
}

}  // namespace content
