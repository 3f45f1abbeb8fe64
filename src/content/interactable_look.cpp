/*
 * Each frame, copies the button's interactable flag onto its image's tint and its label's opacity,
 * skipping whichever is unset.
 */
#include "content/interactable_look.h"

#include "platform/input/button.h"
#include "platform/render/graphics.h"

namespace content {

void InteractableLook::update(float) {
  if (!button) return;
  const bool on = button->interactable;
  if (image) image->color = on ? eng::Color{1, 1, 1, 1} : eng::Color{0.62f, 0.62f, 0.62f, 0.75f};
  if (label) label->color.a = on ? 1.0f : 0.6f;
}

}  // namespace content
