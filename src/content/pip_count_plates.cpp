#include "content/pip_count_plates.h"

#include <string>

#include "game/board_reader.h"
#include "game/checker.h"
#include "game/pip_count.h"
#include "platform/render/graphics.h"
#include "platform/scene/node.h"

namespace content {

namespace {
bool anyFlying(const eng::Node& board) {
  for (std::size_t i = 0; i < board.childCount(); ++i) {
    const eng::Node* holder = board.child(i);
    for (std::size_t k = 0; k < holder->childCount(); ++k)
      if (const auto* c = holder->child(k)->getComponent<bg::Checker>(); c && c->isFlying()) return true;
  }
  return false;
}
}  // namespace

void PipCountPlates::update(float) {
  if (!pipes || !checkers || (board && anyFlying(*board))) return;
  const bg::BoardPosition pos = bg::BoardReader::Read(*pipes, *checkers);
  for (int side = 0; side < 2; ++side) {
    eng::TextLabel* l = labels[static_cast<std::size_t>(side)];
    if (!l) continue;
    std::string text = std::to_string(bg::PipCount(pos, side));
    if (l->text != text) l->text = std::move(text);
  }
}

}  // namespace content
