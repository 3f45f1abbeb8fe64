#include "content/move_hint.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "content/board_spots.h"
#include "content/ui_builder.h"
#include "game/board_reader.h"
#include "content/scene_art_extra.h"
#include "game/checker.h"
#include "game/cube_decider.h"
#include "game/checker_controller.h"
#include "game/pipe_points_controller.h"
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

// Looks exactly two levels down: the board's children are holders and the checkers are direct
// children of those.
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
  // The mark lies over a checker or a point, so it must not take presses meant for them.
  w.raycastTarget = false;
  return n;
}

}  // namespace

std::string MoveHint::LineFor(const bg::BoardPosition& position, int side, const bg::MoveGenerator::Dice& dice,
                              bg::Rules rules) {
  return LineOf(position, side, bg::RankPlaysAsWorldClass(position, side, dice, rules));
}

std::string MoveHint::LineOf(const bg::BoardPosition& position, int side, const std::vector<bg::RankedPlay>& plays) {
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

MoveHint::Key MoveHint::Current() const {
  Key k;
  k.position = bg::BoardReader::ReadForRules(*pipes, checkers);
  k.side = bg::IsSideOneTurn(manager->GetCurrentPlayerTurn()) ? 0 : 1;
  k.dice = bg::MoveGenerator::Dice::Of(manager->GetCurrentDiceNumbers());
  k.rules = bg::RulesOption::current;
  k.values = bg::CubefulDecider::CheckerPlayValues(bg::MatchPlay::state);
  return k;
}

void MoveHint::Prepare(const Key& key) {
  if (pending_ && pending_->key == key) return;
  // Still running: kept until it ends, so that dropping it never waits (a deferred one, in a
  // build without threads, never ran and is dropped as it is).
  if (pending_ && pending_->plays.wait_for(std::chrono::seconds(0)) == std::future_status::timeout)
    retired_.push_back(pending_->plays);
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  const auto policy = std::launch::deferred;
#else
  const auto policy = std::launch::async;
#endif
  pending_ = Pending{key,
                     std::async(policy,
                                [key] { return bg::RankPlaysAsWorldClass(key.position, key.side, key.dice, key.rules, key.values); })
                         .share(),
                     clock_};
}

std::vector<bg::RankedPlay> MoveHint::PlaysFor(const Key& key) {
  Prepare(key);
  return pending_->plays.get();
}

// Where the ring goes for a move of `side`: the checker on top of the point it leaves (or the
// first on the bar), and the point or tray it goes to.
bool MoveHint::Nodes(const bg::MoveGenerator::Move& m, int side, eng::Node*& checker, eng::Node*& destination) const {
  if (m.from == bg::BoardPosition::kBar) {
    const auto& bar = side == 0 ? checkers->KILLEDCHECKER_OFPLAYER1 : checkers->KILLEDCHECKER_OFPLAYER2;
    if (bar.empty()) return false;
    checker = bar.front();
  } else {
    eng::Node* point = pipes->all_Pipes.at(static_cast<std::size_t>(bg::BoardReader::BoardId(side, m.from)));
    if (!point || point->childCount() == 0) return false;
    checker = point->child(point->childCount() - 1);
  }
  destination = m.to == bg::BoardPosition::kOff
                     ? (side == 0 ? pipes->player1BearOffBoard : pipes->player2BearOffBoard)
                     : pipes->all_Pipes.at(static_cast<std::size_t>(bg::BoardReader::BoardId(side, m.to)));
  return destination != nullptr;
}

bool MoveHint::Show() {
  Hide();
  if (!MoveWaiting()) return ShowCube();
  asked_ = true;
  const Key key = Current();
  Prepare(key);
  if (Due()) return Present(key);
  coming_ = key;
  return true;
}

bool MoveHint::Present(const Key& key) {
  const std::vector<bg::RankedPlay> plays = PlaysFor(key);
  if (plays.empty() || plays.front().moves.empty()) return false;
  eng::Node* checker = nullptr;
  eng::Node* destination = nullptr;
  if (!Nodes(plays.front().moves.front(), key.side, checker, destination)) return false;
  eng::Node& overlay = node();
  mark(overlay, "HintChecker", ring, BoardSpots::OriginOn(overlay, *checker));
  // Where the checker would land: the next slot of the destination's stack.
  eng::Vec2 landing = BoardSpots::OriginOn(overlay, *destination);
  if (const auto* p = destination->getComponent<bg::Point_Pipes>()) {
    const int slot = bg::StackSlot(p->GetCheckersStackCount() + 1);
    if (p->checkerLocalPosArry.size() > static_cast<std::size_t>(slot)) {
      const eng::Vec3 l = p->checkerLocalPosArry[static_cast<std::size_t>(slot)];
      landing = overlay.localToWorld().inverse().apply(destination->localToWorld().apply({l.x, l.y}));
    }
  }
  mark(overlay, "HintTarget", target, landing);
  line_ = LineOf(key.position, key.side, plays);
  const eng::Vec2 size = overlay.size();
  // A double's whole moves make a long line: smaller type then, so that it stays one line as
  // wide as the board.
  const float type = text_size::kSmall * std::min(1.0f, 80.0f / static_cast<float>(line_.size()));
  addLabel(overlay, "HintLine", line_, {0, size.y / 2 - 14}, {size.x - 20, 20}, type, true, palette::kCream);
  checker_ = checker;
  destination_ = destination;
  const auto& game = bg::MatchRecorder::CurrentGame();
  turns_ = game.turns.size();
  moves_ = game.turns.back().moves.size();
  showing_ = true;
  return true;
}

void MoveHint::Hide() {
  for (std::size_t i = 0; i < node().childCount(); ++i) node().child(i)->destroy();
  showing_ = false;
  coming_.reset();
  cubeShown_ = false;
  checker_ = destination_ = nullptr;
  line_.clear();
}

void MoveHint::update(float dt) {
  clock_ += dt;
  retired_.remove_if([](const auto& f) { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
  // A person's roll shown (or a move of it made): the ranking for what is left is started now,
  // once the hint has been asked for in this game.
  if (asked_ && pipes && checkers && manager && manager->GetCurrentPlayerTurn() != App::PlayerTurn::AI) {
    const auto& game = bg::MatchRecorder::CurrentGame();
    const std::size_t turns = game.turns.size(), moves = game.turns.empty() ? 0 : game.turns.back().moves.size();
    const std::vector<int> dice = manager->GetCurrentDiceNumbers();
    if ((turns != seenTurns_ || moves != seenMoves_ || dice != seenDice_) && MoveWaiting()) {
      seenTurns_ = turns;
      seenMoves_ = moves;
      seenDice_ = dice;
      Prepare(Current());
    }
  }
  // An asked-for hint, due now: shown if its move is still the one waiting.
  if (coming_ && (!pending_ || pending_->key != *coming_)) coming_.reset();  // a move made meanwhile
  if (coming_ && Due()) {
    const Key key = *coming_;
    coming_.reset();
    if (MoveWaiting() && Current() == key) Present(key);
  }
  if (!showing_) return;
  const auto& game = bg::MatchRecorder::CurrentGame();
  const bool moved = game.turns.size() != turns_ || (!game.turns.empty() && game.turns.back().moves.size() != moves_);
  // The cube line goes once the side can no longer double (it has doubled or rolled).
  if (moved || !(cubeShown_ ? manager && manager->CanDoubleNow() : MoveWaiting())) Hide();
}

}  // namespace content
