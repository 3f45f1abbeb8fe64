/*
 * Checks only the last sibling for a flying checker, because a flight's target is put there, and
 * otherwise moves its own node to the end.
 */
#include "content/overlay_on_top.h"

#include "game/checker.h"
#include "platform/scene/node.h"

namespace content {

void OverlayOnTop::update(float) {
  eng::Node* board = node().parent();
  if (!board || board->childCount() == 0) return;
  eng::Node* last = board->child(board->childCount() - 1);
  if (last == &node()) return;
  for (std::size_t k = 0; k < last->childCount(); ++k)
    if (const auto* c = last->child(k)->getComponent<bg::Checker>(); c && c->isFlying()) return;
  node().setSiblingIndex(static_cast<int>(board->childCount()) - 1);
}

}  // namespace content
