#pragma once
// The hint: on request (the hint button, the key H) marks the strong player's next move for
// the side to move, a dashed ring on the checker and a ring where it would land. Only while
// that side is choosing a move (its dice rolled, values left, nothing in flight); the marks go
// when a move is made or the turn ends. Asking changes nothing else: no statistic, no record,
// no selection (the planner only reads the board).
// With the marks, a line along the top of the board names the whole move for the values left,
// every checker in point notation, and the next two plays, each with the mover's chance of
// winning after it as the strong player's judgement gives it ("Hint: 24/18 13/11* 54% | ...").
// The plays are ranked as World class chooses (bg::RankPlaysAsWorldClass): the first is the
// move it would make, the one the rings mark.
//
// The ranking is World class's whole search, as long as the computer's own plan. Once the hint
// has been asked for in a game, it is prepared on a worker as soon as each later roll of a
// person is shown, during the time a person looks at the dice; a press then only takes the
// result, waiting for it if it is not done. The first press of a game computes it there and
// then. (A game nobody asks a hint in, as the scripted runs, spends nothing on it.)

#include <cstddef>
#include <future>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "game/board_position.h"
#include "game/move_generator.h"
#include "game/play_ranking.h"

#include "platform/render/graphics.h"
#include "platform/scene/component.h"

namespace bg {
class Pipe_PointsController;
class CheckerController;
class GamePlayManager_Backgammon;
}  // namespace bg

namespace content {

class MoveHint : public eng::Component {
 public:
  bg::Pipe_PointsController* pipes{nullptr};
  bg::CheckerController* checkers{nullptr};
  bg::GamePlayManager_Backgammon* manager{nullptr};
  eng::Node* board{nullptr};
  eng::Node* rollButton{nullptr};
  eng::ImageRef ring, target;

  // Marks the next move; returns false (and marks nothing) when no move is waiting or none is
  // possible.
  bool Show();
  void Hide();
  bool Showing() const { return showing_; }
  // The marked checker and destination, while showing.
  eng::Node* MarkedChecker() const { return checker_; }
  eng::Node* MarkedDestination() const { return destination_; }
  // The line shown, while showing; empty otherwise.
  const std::string& Line() const { return line_; }
  // The line for `side` to play `dice` from `position`: the best play and the next two.
  static std::string LineFor(const bg::BoardPosition& position, int side, const bg::MoveGenerator::Dice& dice,
                             bg::Rules rules);
  // The same line from plays already ranked, best first.
  static std::string LineOf(const bg::BoardPosition& position, int side, const std::vector<bg::RankedPlay>& plays);
  // Whether the ranking for `side` to play `dice` from `position` is being prepared or kept.
  bool PreparedFor(const bg::BoardPosition& position, int side, const bg::MoveGenerator::Dice& dice) const {
    return pending_ && pending_->key.position == position && pending_->key.side == side && pending_->key.dice == dice;
  }

 protected:
  void update(float dt) override;

 private:
  bool MoveWaiting() const;
  struct Key {
    bg::BoardPosition position;
    int side{0};
    bg::MoveGenerator::Dice dice;
    bg::Rules rules{bg::Rules::kSimplified};
    bool operator==(const Key&) const = default;
  };
  struct Pending {
    Key key;
    std::shared_future<std::vector<bg::RankedPlay>> plays;
  };
  Key Current() const;
  bool Nodes(const bg::MoveGenerator::Move& m, int side, eng::Node*& checker, eng::Node*& destination) const;
  void Prepare(const Key& key);
  std::vector<bg::RankedPlay> PlaysFor(const Key& key);
  std::optional<Pending> pending_;
  // Rankings no longer wanted, still running: dropped once done, so that nothing waits for them.
  std::list<std::shared_future<std::vector<bg::RankedPlay>>> retired_;
  bool asked_{false};  // the hint was asked for in this game scene
  std::size_t seenTurns_{0}, seenMoves_{0};
  std::vector<int> seenDice_;
  bool showing_{false};
  eng::Node* checker_{nullptr};
  eng::Node* destination_{nullptr};
  std::size_t turns_{0}, moves_{0};
  std::string line_;
};

}  // namespace content
