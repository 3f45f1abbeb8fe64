#pragma once
// Shows what the last turn did, so that a person can follow a quick computer turn: a faint
// stripe from each move's start point to its end point, a dot where it ended and a burst where
// it hit, and a line under the board that says who moved and what, in point notation after the
// mover's checker ("CPU: 13/7 8/7*", or "CPU: no move" once a turn passed without a move). The
// points are always counted as the board's point numbers are: from the side at the bottom (side
// one: the person in a game against the computer), whichever side moved, so the line and the
// numbers never change perspective. It reads the game's record (MatchRecorder), so it shows
// exactly what the record will hold; the marks of a turn stay until the next side's first move
// (not only until its roll), whose own moves then take their place as they are played. A record
// from before this scene started (an earlier game) is not shown.
//
// The component sits on a node of the board's overlay (OverlayOnTop); its marks are that node's
// children, placed in its space.

#include <array>
#include <cstddef>

#include <string>
#include <vector>

#include "content/board_spots.h"
#include "game/match_record.h"
#include "platform/render/graphics.h"
#include "platform/scene/component.h"

namespace bg {
class GamePlayManager_Backgammon;
}

namespace content {

class TurnTrail : public eng::Component {
 public:
  BoardSpots spots;
  bg::GamePlayManager_Backgammon* manager{nullptr};
  eng::ImageRef stripe, dot, hit;
  eng::Node* mover{nullptr};                   // shown before the line: the mover's checker
  // The plates' checker images (they follow the board theme): side one's and side two's.
  std::array<const eng::ImageWidget*, 2> moverLooks{};

  eng::TextLabel* line{nullptr};
  // The plates' name labels (side one's and side two's): who moved, as the plates call them.
  std::array<const eng::TextLabel*, 2> names{};

  // The line's text for a turn: its moves, "no move" once it passed without one, else empty.
  static std::string LineText(const std::string& moves, bool over);
  // A side's moves (its own points, 25 the bar, 0 off) in side one's numbering.
  static std::vector<bg::MatchRecord::Move> FromTheBottom(int side, std::vector<bg::MatchRecord::Move> moves);
  // The index of the turn the trail shows in `turns`: the last one, or while the last has no
  // move yet and is still being played, the one before it. -1 for none.
  static int ShownTurn(const std::vector<bg::MatchRecord::Turn>& turns, bool lastOver);

 protected:
  void awake() override;
  void update(float dt) override;

 private:
  void Rebuild();
  int gameAtStart_{0};
  std::size_t turns_{0}, moves_{0};
  int shownTurn_{-1};
  bool over_{false};
  bool shown_{false};
};

}  // namespace content
