#pragma once
// The selected checker's look, distinct from the other marked checkers: its ring becomes the
// brighter, thicker selection ring and the checker is lifted (drawn a little larger). The rules
// only say which checker is selected and show its ring; this follows the selection every frame
// and puts the plain ring and the resting size back once the checker is no longer selected (it
// flies off, or the turn moves on).

#include "platform/core/bitmap.h"
#include "platform/scene/component.h"
#include "platform/scene/weak.h"

namespace content {

class SelectionLook : public eng::Component {
 public:
  eng::ImageRef markedRing;
  eng::ImageRef selectedRing;
  float restScale{0.9f};
  float liftScale{1.0f};

 protected:
  void update(float dt) override;

 private:
  void release();
  eng::Weak<eng::Node> lifted_;
};

}  // namespace content
