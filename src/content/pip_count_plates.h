#pragma once
// Each side's pip count in its name plate ("167"): how far its checkers still have to travel
// (a checker on the bar counts 25, one borne off 0). Read from the live board whenever no
// checker is in flight, so the count changes when a checker arrives (and a hit checker has
// reached the bar), not when it sets off.

#include <array>
#include <cstddef>

#include <vector>

#include "game/board_position.h"
#include "platform/scene/component.h"
#include "platform/scene/weak.h"

namespace eng {
class Node;
class TextLabel;
}  // namespace eng
namespace bg {
class Pipe_PointsController;
class CheckerController;
class Checker;
}  // namespace bg

namespace content {

class PipCountPlates : public eng::Component {
 public:
  bg::Pipe_PointsController* pipes{nullptr};
  bg::CheckerController* checkers{nullptr};
  eng::Node* board{nullptr};
  std::array<eng::TextLabel*, 2> labels{};  // [0] side one's plate, [1] side two's

 protected:
  void update(float dt) override;

 private:
  // The counts are read once at the start, then whenever the board differs from the last read.
  bool due_{true};
  bg::BoardPosition shown_;  // the board the counts were last read from
  bool AnyFlying();
  std::vector<eng::Weak<bg::Checker>> checkers_;
};

}  // namespace content
