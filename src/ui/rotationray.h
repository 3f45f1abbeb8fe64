#pragma once
// The ring around the chosen mode's button: while the component is enabled its node turns by
// x + 2 degrees every frame (counter-clockwise, about the axis out of the screen). Disabling the
// component stops the ring where it stands.

#include "platform/scene/component.h"

namespace bg {

class rotationray : public eng::Component {
 public:
  float x{0};  // never changed: the turn is 2 degrees per frame

 protected:
  void update(float dt) override;
};

}  // namespace bg
