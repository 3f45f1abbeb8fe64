/*
 * Flips a check mark and a button's interactable state together, skipping whichever is null.
 */
#include "ui/toggle_on_off.h"

#include "platform/input/button.h"

namespace bg {

void toggleOnOff::ToggleClicked() {
  if (myToggle) myToggle->setActive(!myToggle->activeSelf());
  if (accepted) accepted->interactable = !accepted->interactable;
}

}  // namespace bg
