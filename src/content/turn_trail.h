#pragma once
// Shows what the last turn did, so that a person can follow a quick computer turn: a faint
// stripe from each move's start point to its end point, a dot where it ended and a burst where
// it hit, and a short line under the name plates in point notation ("24/18 13/11*" after the mover's
// checker, or "no move" once a turn passed without a move). It reads the game's record (MatchRecorder),
// so it shows exactly what the record will hold; the marks of a turn stay until the next roll,
// whose own moves then take their place as they are played. A record from before this scene
// started (an earlier game) is not shown.
//
// The component sits on a node of the board's overlay (OverlayOnTop); its marks are that node's
// children, placed in its space.

#include <array>
#include <cstddef>

#include "content/board_spots.h"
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
  eng::TextLabel* line{nullptr};
  eng::Node* mover{nullptr};                   // shown before the line: the mover's checker
  // The plates' checker images (they follow the board theme): side one's and side two's.
  std::array<const eng::ImageWidget*, 2> moverLooks{};

  // The line's text for a turn: its moves, "no move" once it passed without one, else empty.
  static std::string LineText(const std::string& moves, bool over);

 protected:
  void awake() override;
  void update(float dt) override;

 private:
  void Rebuild();
  int gameAtStart_{0};
  std::size_t turns_{0}, moves_{0};
  bool over_{false};
  bool shown_{false};
};

}  // namespace content
