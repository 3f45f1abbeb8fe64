#include "content/pip_count_plates.h"

#include <string>

#include "game/board_reader.h"
#include "game/checker.h"
#include "game/match_recorder.h"
#include "game/pip_count.h"
#include "platform/render/graphics.h"
#include "platform/scene/node.h"

namespace content {

bool PipCountPlates::AnyFlying() {
  // The thirty checkers stay the same nodes for the whole scene: found once.
  if (checkers_.size() < 30 && board) {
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
  const auto& game = bg::MatchRecorder::CurrentGame();
  const std::size_t moves = game.turns.empty() ? 0 : game.turns.back().moves.size();
  if (bg::MatchRecorder::GamesStarted() != games_ || game.turns.size() != turns_ || moves != moves_) {
    games_ = bg::MatchRecorder::GamesStarted();
    turns_ = game.turns.size();
    moves_ = moves;
    due_ = true;
  }
  if (!pipes || !checkers || AnyFlying()) return;
  // A resumed game is not recorded, so the record alone would leave its counts as they were
  // when it came back: the board, read whenever no checker flies, tells of any change too.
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
