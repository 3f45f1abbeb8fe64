/*
 * Looks through the slides each frame; while one runs, it writes the view's position back to
 * itself and switches off its input.
 */
#include "content/page_slide_guard.h"

#include "platform/input/scroll_view.h"
#include "ui/circle_tap_movement.h"

namespace content {

void PageSlideGuard::update(float) {
  if (!view) return;
  bool sliding = false;
  for (const bg::CircleTapMovement* s : slides)
    if (s && s->isClcikPres) sliding = true;
  if (sliding) view->setContentPosition(view->contentPosition());  // stops its own motion
  view->interactable = !sliding;
}

}  // namespace content
