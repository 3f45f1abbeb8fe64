#include "content/pip_count_plates.h"

#include <string>

#include "game/board_reader.h"
#include "game/checker.h"
#include "game/pip_count.h"
#include "platform/render/graphics.h"
#include "platform/scene/node.h"

namespace content {

bool PipCountPlates::AnyFlying() {
  // The thirty checkers stay the same nodes for the whole scene: found once.
  if (checkers_.size() < 30 && board) {
    // An incomplete list is thrown away before searching again, so no checker is entered twice.
    checkers_.clear();
    for (std::size_t i = 0; i < board->childCount(); ++i) {
      const eng::Node* holder = board->child(i);
      for (std::size_t k = 0; k < holder->childCount(); ++k)
        if (auto* c = holder->child(k)->getComponent<bg::Checker>()) checkers_.push_back(c->weakAs<bg::Checker>());
    }
  }
  for (const auto& w : checkers_)
    if (const bg::Checker* c = w.get(); c && c->isFlying()) return true;
  return false;
}

void PipCountPlates::update(float) {
  if (!pipes || !checkers || AnyFlying()) return;
  // Read from the board itself (a resumed game is not recorded, so the record cannot tell of
  // its moves), whenever no checker flies; the labels change only when the board has.
  const bg::BoardPosition pos = bg::BoardReader::Read(*pipes, *checkers);
  if (!due_ && pos == shown_) return;
  due_ = false;
  shown_ = pos;
  for (int side = 0; side < 2; ++side) {
    eng::TextLabel* l = labels[static_cast<std::size_t>(side)];
    if (!l) continue;
    std::string text = std::to_string(bg::PipCount(pos, side));
    if (l->text != text) l->text = std::move(text);
  }
}

}  // namespace content
