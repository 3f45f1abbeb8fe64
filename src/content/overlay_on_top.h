#pragma once
// Keeps its node (the board's overlay: the last turn's trail, the hint, the board aids) drawn
// after the points and checkers, that is last among the board's children, except while a
// checker flies: BoardDrawOrder then puts the flight's target last so the checker passes over
// everything, and the overlay goes back on top once it has landed.

#include "platform/scene/component.h"

namespace content {

class OverlayOnTop : public eng::Component {
 protected:
  void update(float dt) override;
};

}  // namespace content
