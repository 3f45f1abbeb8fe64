/*
 * Saves and restores the board around each move of a turn. Take pushes a Picture onto moves_, and
 * RestoreLast pops the newest, so moves come back in reverse order. Restoring runs in stages that
 * depend on each other: parents, then order among siblings, then seating, and after these the bar
 * lists, dice, game record and hit counter. Nodes are held by weak handles, so one destroyed in
 * the meantime is skipped.
 */
#include "game/turn_undo.h"

#include <algorithm>

#include "game/checker.h"
#include "game/checker_controller.h"
#include "game/match_recorder.h"
#include "game/pipe_points_controller.h"
#include "game/point_pipes.h"
#include "game/pos_provider.h"
#include "game/player_pre_manager.h"
#include "game/roll_the_dice_controller.h"
#include "platform/engine.h"

namespace bg {

namespace {

// Every node that holds checkers at rest: the 24 points, both bars, both trays.
std::vector<eng::Node*> holders(const TurnUndo::Board& board) {
  // Missing parts of the board are left out: a null pointer in Board, a bar not found by name or
  // an unset tray adds no holder.
  std::vector<eng::Node*> all;
  if (board.pipes) all = board.pipes->all_Pipes;
  eng::Engine* e = eng::Engine::current();
  for (const char* bar : {"Bar_Player1", "Bar_Player2"})
    if (eng::Node* n = e ? e->findNode(bar) : nullptr) all.push_back(n);
  if (board.checkers) {
    all.push_back(board.checkers->bearofPlayer1);
    all.push_back(board.checkers->bearoffPlayer2);
  }
  std::erase(all, nullptr);
  return all;
}

}  // namespace

void TurnUndo::Take(const Board& board, eng::Node* mover, const std::vector<int>& diceLeft, const std::string& hitKey) {
  Picture p;
  for (eng::Node* holder : holders(board))
    for (std::size_t i = 0; i < holder->childCount(); ++i) {
      eng::Node* c = holder->child(i);
      // The index counts all children of the holder, not just checkers, because setSiblingIndex
      // uses the same count on the way back.
      if (c->getComponent<Checker>()) p.places.push_back({c->weak(), holder->weak(), static_cast<int>(i)});
    }
  if (board.checkers) {
    for (eng::Node* n : board.checkers->KILLEDCHECKER_OFPLAYER1) p.bar[0].push_back(n->weak());
    for (eng::Node* n : board.checkers->KILLEDCHECKER_OFPLAYER2) p.bar[1].push_back(n->weak());
  }
  p.diceLeft = diceLeft;
  if (board.dice)
    for (std::size_t i = 0; i < 4; ++i)
      if (eng::Node* die = board.dice->node().child(i)) p.dieShown[i] = die->activeSelf();
  const auto& turns = MatchRecorder::CurrentGame().turns;
  // Only the length is kept, since a move adds to the end of the current turn; with no turn
  // recorded yet it is 0.
  p.recordMoves = turns.empty() ? 0 : turns.back().moves.size();
  p.hitKey = hitKey;
  p.hits = PlayerPreManager::GetPlayerKillCheckerCounter(hitKey);
  p.mover = mover ? mover->weak() : eng::Weak<eng::Node>{};
  moves_.push_back(std::move(p));
}

std::vector<int> TurnUndo::RestoreLast(const Board& board) {
  if (moves_.empty()) return {};
  Picture p = std::move(moves_.back());
  moves_.pop_back();

  // Back onto their holders first, then into their places in order: with every checker of a
  // holder back, ascending places rebuild its stack exactly.
  for (const Place& place : p.places) {
    eng::Node* c = place.checker.get();
    eng::Node* holder = place.holder.get();
    if (!c || !holder) continue;
    if (c->parent() != holder) c->setParent(holder, false);
    if (auto* checker = c->getComponent<Checker>()) {
      // Movement state is cleared on every checker in the picture, not just the mover, as a hit
      // checker or one still in flight may carry it too.
      checker->flag_CanMove_Checkers = false;
      checker->IsKilledCheckerFound = false;
      checker->Flage_isBearOff = false;
      checker->MoveTimer = 0;
      checker->OffLight_Deactivate_Checker();
      if (holder->getComponent<PosProvider>()) checker->currentBar = holder;
    }
  }
  std::vector<Place> ordered = p.places;
  // Ascending order keeps places already set from shifting. If a stack was x, y, z and now stands
  // y, z, x, putting x at 0 gives x, y, z, and the steps for 1 and 2 change nothing. Holders may
  // be mixed in the list, as an index counts only within its own parent.
  std::stable_sort(ordered.begin(), ordered.end(), [](const Place& a, const Place& b) { return a.index < b.index; });
  for (const Place& place : ordered)
    if (eng::Node* c = place.checker.get()) c->setSiblingIndex(place.index);
  for (eng::Node* holder : holders(board)) {
    if (auto* point = holder->getComponent<Point_Pipes>()) point->SeatAll();
    if (auto* bar = holder->getComponent<PosProvider>()) bar->SeatAll();
  }

  if (board.checkers) {
    // The list is rebuilt in its saved order, which matters because StrongPlayer::NextMove takes
    // the checker at its front.
    auto restoreBar = [](std::vector<eng::Node*>& list, const std::vector<eng::Weak<eng::Node>>& kept) {
      list.clear();
      for (const auto& w : kept)
        if (eng::Node* n = w.get()) list.push_back(n);
    };
    restoreBar(board.checkers->KILLEDCHECKER_OFPLAYER1, p.bar[0]);
    restoreBar(board.checkers->KILLEDCHECKER_OFPLAYER2, p.bar[1]);
  }
  if (board.dice)
    for (std::size_t i = 0; i < 4; ++i)
      if (eng::Node* die = board.dice->node().child(i)) die->setActive(p.dieShown[i]);
  MatchRecorder::TakeBackMovesTo(p.recordMoves);
  if (!p.hitKey.empty() && PlayerPreManager::GetPlayerKillCheckerCounter(p.hitKey) != p.hits) {
    // The setter takes no key, so the key is put in PlayerKillCheckerKey first. Nothing is written
    // when the move made no hit and the counter is unchanged.
    PlayerPreManager::PlayerKillCheckerKey = p.hitKey;
    PlayerPreManager::SetPlayerKillCheckerCounter(p.hits);
  }
  return p.diceLeft;
}

}  // namespace bg
