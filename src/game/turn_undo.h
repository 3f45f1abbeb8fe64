#pragma once
// The moves of the turn under way, kept so that a person who confirms moves can take them back
// one at a time (on the game manager, used only while "Confirm moves" is on).
//
// Before each move (the press on a highlighted point) Take keeps a picture of everything that
// move may change: where every checker sits (which point, bar or tray, at which place in its
// stack), both bar lists in hit order, the dice values left and which dice are shown, how many
// moves the game record holds for this turn, and the mover's hit counter. RestoreLast puts the
// last picture back: the moved checker returns, a checker it hit comes back from the bar onto
// its point, the die reappears, the record and the hit counter forget the move. Positions are
// laid out again from the stacking rules, so a checker still flying lands at once.

#include <string>
#include <vector>

#include "platform/scene/weak.h"

namespace eng {
class Node;
}

namespace bg {

class CheckerController;
class Pipe_PointsController;
class RollTheDice_Controller;

class TurnUndo {
 public:
  struct Board {
    Pipe_PointsController* pipes{nullptr};
    CheckerController* checkers{nullptr};
    RollTheDice_Controller* dice{nullptr};
  };

  // Keeps the picture before `mover` is sent off by the side whose hit counter is `hitKey`.
  void Take(const Board& board, eng::Node* mover, const std::vector<int>& diceLeft, const std::string& hitKey);
  // Puts the last picture back and forgets it; returns the dice values left then. Nothing
  // (and an empty list) when no move is kept.
  std::vector<int> RestoreLast(const Board& board);
  [[nodiscard]] bool HasMoves() const { return !moves_.empty(); }
  void Clear() { moves_.clear(); }
  // The checker the last kept move sent off (empty once destroyed, or with no move kept).
  [[nodiscard]] eng::Node* LastMover() const { return moves_.empty() ? nullptr : moves_.back().mover.get(); }

 private:
  struct Place {
    eng::Weak<eng::Node> checker;
    eng::Weak<eng::Node> holder;
    int index{0};
  };
  struct Picture {
    std::vector<Place> places;
    std::vector<eng::Weak<eng::Node>> bar[2];
    std::vector<int> diceLeft;
    bool dieShown[4]{};
    std::size_t recordMoves{0};
    std::string hitKey;
    int hits{0};
    eng::Weak<eng::Node> mover;
  };
  std::vector<Picture> moves_;
};

}  // namespace bg
