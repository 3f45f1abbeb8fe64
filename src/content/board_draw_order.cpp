#include "content/board_draw_order.h"

#include "game/checker.h"

namespace content {

void BoardDrawOrder::update(float) {
  eng::Node& board = node();
  const std::size_t n = board.childCount();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    eng::Node* holder = board.child(i);
    bool flying = false;
    for (std::size_t k = 0; k < holder->childCount() && !flying; ++k)
      if (auto* c = holder->child(k)->getComponent<bg::Checker>()) flying = c->isFlying();
    if (flying) {
      holder->setSiblingIndex(static_cast<int>(n) - 1);
      return;  // one per frame is plenty: flights start one at a time
    }
  }
}

}  // namespace content
