/*
 * Flips a flag on release over the widget and matches the checkmark to it.
 */
#include "platform/input/toggle.h"

namespace eng {

void Toggle::setIsOn(bool on, bool notify) {
  const bool changed = on != on_;
  on_ = on;
  // Applied even when the state is unchanged, which resyncs the checkmark.
  if (Node* m = checkmark.get()) m->setActive(on);
  if (changed && notify && onValueChanged) onValueChanged(on);
}

void Toggle::onPointer(const PointerInput& in) {
  if (in.phase == PointerPhase::Up && in.over && interactable && isActiveAndEnabled()) setIsOn(!isOn());
}

}  // namespace eng
