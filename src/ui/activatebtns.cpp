/*
 * Activates the late buttons on request, ignoring a null Btns.
 */
#include "ui/activatebtns.h"

namespace bg {

void Activatebtns::EnableBtnz() {
  if (Btns) Btns->setActive(true);
}

}  // namespace bg
