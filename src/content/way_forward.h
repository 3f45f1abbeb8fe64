#pragma once
// How a player gets on from a screen, told by the screen itself: its builder puts a WayForward
// on the scene with a rule that names, whenever it is asked, the one control to press now (the
// consent prompt's toggle, then its Accept, then Play; a mode card, then Play), or none while
// there is nothing to press (a screen that moves on by itself, a control not yet pressable).
// A scripted player (app/autoplay) asks it instead of knowing each screen, so a new screen
// carries its own way through. Asked only when the answer is about to be pressed: a rule may
// remember what it named (a card pressed once).

#include <functional>

#include "platform/scene/component.h"

namespace eng {
class Node;
}

namespace content {

class WayForward : public eng::Component {
 public:
  std::function<eng::Node*()> next;

  // The control to press now, or null.
  eng::Node* Next() const { return next ? next() : nullptr; }

  // A node that is on screen now (active in the hierarchy), or null.
  static eng::Node* Shown(eng::Node* n);
};

}  // namespace content
