/*
 * Acts only when the pressed state changes.
 */
#include "content/button_look.h"

namespace content {

void ButtonLook::update(float) {
  const bool down = button && button->pressed();
  if (down == shown_) return;
  shown_ = down;
  if (image) image->overrideImage = down ? pressedImage : nullptr;
  if (content) {
    eng::Vec3 p = content->localPosition();
    // The move is relative, so press and release must alternate; the early return above ensures
    // that.
    content->setLocalPosition({p.x, p.y + (down ? -nudge : nudge), p.z});
  }
}

}  // namespace content
