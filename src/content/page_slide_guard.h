#pragma once
// Keeps the mode screen's two ways of turning a page apart: while a page dot's slide
// (CircleTapMovement) moves the scrolled content, the scroll view takes no drag and anything it
// had under way (a settle, a wheel's turn, coasting) stops every frame, so that the slide alone
// moves the content and ends exactly on its page. Once no slide runs the view takes drags again.

#include <vector>

#include "platform/scene/component.h"

namespace eng {
class ScrollView;
}
namespace bg {
class CircleTapMovement;
}

namespace content {

class PageSlideGuard : public eng::Component {
 public:
  eng::ScrollView* view{nullptr};
  std::vector<bg::CircleTapMovement*> slides;

 protected:
  void update(float dt) override;
};

}  // namespace content
