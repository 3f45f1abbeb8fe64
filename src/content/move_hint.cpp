#include "content/move_hint.h"

#include <algorithm>
#include <cmath>

#include "content/board_spots.h"
#include "content/ui_builder.h"
#include "game/board_reader.h"
#include "content/scene_art_extra.h"
#include "game/checker.h"
#include "game/cube_decider.h"
#include "game/game_play_manager_backgammon.h"
#include "game/match_record.h"
#include "game/match_play.h"
#include "game/match_recorder.h"
#include "game/play_ranking.h"
#include "game/point_pipes.h"
#include "game/rules_option.h"
#include "game/sides.h"
#include "game/strong_player.h"

namespace content {

namespace {

using App = bg::AppController_BackGammon;

bool anyFlying(const eng::Node& board) {
  for (std::size_t i = 0; i < board.childCount(); ++i) {
    const eng::Node* holder = board.child(i);
    for (std::size_t k = 0; k < holder->childCount(); ++k)
      if (const auto* c = holder->child(k)->getComponent<bg::Checker>(); c && c->isFlying()) return true;
  }
  return false;
}

eng::Node& mark(eng::Node& parent, const char* name, const eng::ImageRef& img, eng::Vec2 at) {
  eng::Node& n = parent.createChild(name);
  n.setRect(eng::RectTransform::centered(at, {kHintRing, kHintRing}));
  auto& w = n.addComponent<eng::ImageWidget>();
  w.image = img;
  w.raycastTarget = false;
  return n;
}

}  // namespace

std::string MoveHint::LineFor(const bg::BoardPosition& position, int side, const bg::MoveGenerator::Dice& dice,
                              bg::Rules rules) {
  const auto plays = bg::RankPlays(position, side, dice, rules);
  std::string s = "Hint:";
  for (std::size_t i = 0; i < plays.size() && i < 3; ++i) {
    const std::vector<bg::MatchRecord::Move> moves = bg::PlayMoves(position, side, plays[i].moves);
    if (i > 0) s += "  |";
    s += " " + (moves.empty() ? std::string("no move") : bg::MatchRecord::MovesText(moves)) + " " +
         std::to_string(static_cast<int>(std::lround(100.0 * plays[i].winChance))) + "%";
  }
  return s;
}

std::string MoveHint::CubeLineFor(const bg::BoardPosition& position, int side, const bg::MatchState& match) {
  static const bg::CubefulDecider judge;
  return std::string("Hint: ") + bg::CubefulDecider::ActionText(judge.Judge(position, side, match).action);
}

bool MoveHint::ShowCube() {
  if (!pipes || !checkers || !manager || !manager->CanDoubleNow()) return false;
  const int side = bg::IsSideOneTurn(manager->GetCurrentPlayerTurn()) ? 0 : 1;
  if (side == 1 && App::gamePlayMode != App::PlayMode::MULTI_PLAYER) return false;  // the computer's own
  line_ = CubeLineFor(bg::BoardReader::ReadForRules(*pipes, checkers), side, bg::MatchPlay::state);
  const eng::Vec2 size = node().size();
  addLabel(node(), "HintLine", line_, {0, size.y / 2 - 14}, {size.x - 20, 20}, text_size::kSmall, true, palette::kCream);
  const auto& game = bg::MatchRecorder::CurrentGame();
  turns_ = game.turns.size();
  moves_ = game.turns.empty() ? 0 : game.turns.back().moves.size();
  cubeShown_ = true;
  showing_ = true;
  return true;
}

bool MoveHint::MoveWaiting() const {
  if (!pipes || !checkers || !manager) return false;
  if (rollButton && rollButton->activeInHierarchy()) return false;
  if (manager->GetCurrentDiceNumbers().empty()) return false;
  if (board && anyFlying(*board)) return false;
  // The record's last turn is the side to move's own, and the game is not over.
  const auto& game = bg::MatchRecorder::CurrentGame();
  if (game.winner >= 0 || game.turns.empty()) return false;
  const int toMove = manager->GetCurrentPlayerTurn() == App::PlayerTurn::PLAYER_1 ? 0 : 1;
  return game.turns.back().side == toMove;
}

bool MoveHint::Show() {
  Hide();
  if (!MoveWaiting()) return ShowCube();
  const auto choice =
      bg::StrongPlayer::NextMove(*pipes, *checkers, manager->GetCurrentPlayerTurn(), manager->GetCurrentDiceNumbers());
  if (!choice || !choice->checker || !choice->destination) return false;
  eng::Node& overlay = node();
  mark(overlay, "HintChecker", ring, BoardSpots::OriginOn(overlay, *choice->checker));
  // Where the checker would land: the next slot of the destination's stack.
  eng::Vec2 landing = BoardSpots::OriginOn(overlay, *choice->destination);
  if (const auto* p = choice->destination->getComponent<bg::Point_Pipes>()) {
    const int slot = bg::StackSlot(p->GetCheckersStackCount() + 1);
    if (p->checkerLocalPosArry.size() > static_cast<std::size_t>(slot)) {
      const eng::Vec3 l = p->checkerLocalPosArry[static_cast<std::size_t>(slot)];
      landing = overlay.localToWorld().inverse().apply(choice->destination->localToWorld().apply({l.x, l.y}));
    }
  }
  mark(overlay, "HintTarget", target, landing);
  const int side = bg::IsSideOneTurn(manager->GetCurrentPlayerTurn()) ? 0 : 1;
  line_ = LineFor(bg::BoardReader::ReadForRules(*pipes, checkers), side,
                  bg::MoveGenerator::Dice::Of(manager->GetCurrentDiceNumbers()), bg::RulesOption::current);
  const eng::Vec2 size = overlay.size();
  // A double's whole moves make a long line: smaller type then, so that it stays one line as
  // wide as the board.
  const float type = text_size::kSmall * std::min(1.0f, 80.0f / static_cast<float>(line_.size()));
  addLabel(overlay, "HintLine", line_, {0, size.y / 2 - 14}, {size.x - 20, 20}, type, true, palette::kCream);
  checker_ = choice->checker;
  destination_ = choice->destination;
  const auto& game = bg::MatchRecorder::CurrentGame();
  turns_ = game.turns.size();
  moves_ = game.turns.back().moves.size();
  showing_ = true;
  return true;
}

void MoveHint::Hide() {
  for (std::size_t i = 0; i < node().childCount(); ++i) node().child(i)->destroy();
  showing_ = false;
  cubeShown_ = false;
  checker_ = destination_ = nullptr;
  line_.clear();
}

void MoveHint::update(float) {
  if (!showing_) return;
  const auto& game = bg::MatchRecorder::CurrentGame();
  const bool moved = game.turns.size() != turns_ || (!game.turns.empty() && game.turns.back().moves.size() != moves_);
  // The cube line goes once the side can no longer double (it has doubled or rolled).
  if (moved || !(cubeShown_ ? manager && manager->CanDoubleNow() : MoveWaiting())) Hide();
}

}  // namespace content
