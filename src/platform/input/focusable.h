#pragma once
// Tells the keyboard focus (keyboard_focus.h) how to treat the pressable widget on its node.
// A node without one is an ordinary focus stop: reachable while a press at its centre would
// land on it (nothing covers it, nothing clips it away).
//   enabled   false: never a focus stop (a full-screen press catcher, a checker that may not
//             move now).
//   group     stops are visited by group first (lower first), then top to bottom, left to
//             right; the default is 0.
//   within    when set, the stop counts as uncovered while the press at its centre lands
//             anywhere inside this node's subtree (a stack of checkers, whose presses a board
//             routes to the one that may move).
//   grabs     when such a stop appears and the focus is on no grabbing stop, the focus moves to
//             it (the next thing to do takes the focus, as long as the keyboard is in use).

#include "platform/scene/component.h"
#include "platform/scene/weak.h"

namespace eng {

class Focusable : public Component {
 public:
  bool enabled{true};
  int group{0};
  Weak<Node> within{};
  bool grabs{false};
};

}  // namespace eng
