#pragma once
// The two board aids of the options page (BoardAids), drawn over the board when switched on:
// the point numbers in the frame beside each point's base, always counted from the side at the
// bottom, side one (1 its last point, 24 the farthest), as the last turn's line counts them, and on each highlighted destination's marker a badge
// with the die value that the move there would use. Both off by default: the board then shows
// nothing of them (their nodes stay inactive). The stored switches are read when the scene
// starts.

#include <array>

#include "platform/render/graphics.h"
#include "platform/scene/component.h"

namespace bg {
class GamePlayManager_Backgammon;
}

namespace content {

class BoardAidMarks : public eng::Component {
 public:
  bg::GamePlayManager_Backgammon* manager{nullptr};
  // Built by the scene under this node: a label per board id, and per point and tray (26: the
  // points by id, then side one's and side two's tray) its destination node and a badge with a
  // label as child 0.
  std::array<eng::Node*, 24> numbers{};
  std::array<eng::Node*, 26> destinations{};
  std::array<eng::Node*, 26> badges{};

 protected:
  void awake() override;
  void update(float dt) override;

 private:
  bool hidden_{false};
};

}  // namespace content
