#pragma once
// Slides a panel to a fixed anchored position. ClickOnButton starts the slide; every frame
// after that the panel covers the fraction timerMove (seconds since the press, growing to 1) of
// the distance still left, so it eases in; once timerMove has reached 1 the next frame puts it
// exactly on Pos. A press during a slide only sets the same target again.

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace bg {

class CircleTapMovement : public eng::Component {
 public:
  eng::Node* modeSelectionPanal{nullptr};  // moved by its anchored position
  eng::Vec3 Pos{};                         // where the slide ends
  bool isClcikPres{false};
  float timerMove{0};
  eng::Vec3 reachedpos{};

  // The argument is not used: the slide always moves modeSelectionPanal.
  void ClickOnButton(eng::Node* panel = nullptr);

 protected:
  void update(float dt) override;
};

}  // namespace bg
