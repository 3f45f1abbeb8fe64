#pragma once
// The hint: on request (the hint button, the key H) marks the strong player's next move for
// the side to move, a dashed ring on the checker and a ring where it would land. Only while
// that side is choosing a move (its dice rolled, values left, nothing in flight); the marks go
// when a move is made or the turn ends. Asking changes nothing else: no statistic, no record,
// no selection (the planner only reads the board).
// With the marks, a line along the top of the board names the whole move for the values left,
// every checker in point notation, and the next two plays, each with the mover's chance of
// winning after it as the strong player's judgement gives it ("Hint: 24/18 13/11* 54% | ...").
// The plays are ranked as World class chooses (bg::RankPlaysAsWorldClass, at the match's score
// in a match): the first is the move it would make, the one the rings mark.
// In a match, before the roll of a person who may double, the hint is the cube action alone
// (no marks): "Hint: No double", "Hint: Double, take", "Hint: Double, pass" or "Hint: Too good
// to double", by the strong player's cube judgement.
//
// The ranking is World class's whole search, as long as the computer's own plan. Once the hint
// has been asked for in a game, it is prepared on a worker as soon as each later roll of a
// person is shown, during the time a person looks at the dice; a press then only takes the
// result, waiting for it if it is not done. The first press of a game computes it there and
// then, and the marks come kDelay seconds of the game's clock after the ranking was started,
// never sooner: the frame thread waits for the worker only if it is still busy by then (rarely:
// the search stays well inside that time), and what is drawn when depends on the game's clock
// alone, not on the worker's speed. A ranking started on the roll is usually due before the
// press, so the marks come at once. (A game nobody asks a hint in, as the scripted runs, spends
// nothing on it.)

#include <cstddef>
#include <future>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "game/board_position.h"
#include "game/match_play.h"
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

  // How long after its ranking was started a hint's marks may come.
  static constexpr float kDelay = 0.25f;
  // Marks the next move, at once or once the ranking is due (Coming() meanwhile); returns false
  // (and marks nothing) when no move is waiting or none is possible.
  bool Show();
  // A hint has been asked for and its marks are not shown yet.
  bool Coming() const { return coming_.has_value(); }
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
  // The cube line for `side`, to roll on `position` in the match `match`.
  static std::string CubeLineFor(const bg::BoardPosition& position, int side, const bg::MatchState& match);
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
  bool ShowCube();
  struct Key {
    bg::BoardPosition position;
    int side{0};
    bg::MoveGenerator::Dice dice;
    bg::Rules rules{bg::Rules::kSimplified};
    std::optional<bg::PositionEvaluator::SideValues> values;  // a match's, as the computer plays for them
    bool operator==(const Key&) const = default;
  };
  struct Pending {
    Key key;
    std::shared_future<std::vector<bg::RankedPlay>> plays;
    float startedAt{0};  // on clock_
  };
  Key Current() const;
  bool Nodes(const bg::MoveGenerator::Move& m, int side, eng::Node*& checker, eng::Node*& destination) const;
  void Prepare(const Key& key);
  std::vector<bg::RankedPlay> PlaysFor(const Key& key);
  // The pending ranking's marks may be shown (a frame's rounding short of kDelay counts).
  bool Due() const { return clock_ + 1e-3f >= pending_->startedAt + kDelay; }
  // Marks the ranked plays of `key` (the position on the board now).
  bool Present(const Key& key);
  std::optional<Pending> pending_;
  // Rankings no longer wanted, still running: dropped once done, so that nothing waits for them.
  std::list<std::shared_future<std::vector<bg::RankedPlay>>> retired_;
  bool asked_{false};  // the hint was asked for in this game scene
  std::size_t seenTurns_{0}, seenMoves_{0};
  std::vector<int> seenDice_;
  bool showing_{false};
  std::optional<Key> coming_;  // the position an asked-for hint is coming for
  float clock_{0};  // the game's time in this scene, from the frames' steps
  bool cubeShown_{false};
  eng::Node* checker_{nullptr};
  eng::Node* destination_{nullptr};
  std::size_t turns_{0}, moves_{0};
  std::string line_;
};

}  // namespace content
