/*
 * Tracks a press through its phases and runs the click handler on a valid release.
 */
#include "platform/input/button.h"

namespace eng {

void Button::onPointer(const PointerInput& in) {
  switch (in.phase) {
    case PointerPhase::Down: pressed_ = true; break;
    case PointerPhase::Move: break;
    case PointerPhase::Cancel: pressed_ = false; break;
    case PointerPhase::Up:
      pressed_ = false;
      // Checked at release too, since the button may have been disabled while held.
      if (in.over && interactable && isActiveAndEnabled() && onClick) {
        auto fn = onClick;  // the handler may destroy the button
        fn();
      }
      break;
  }
}

}  // namespace eng
