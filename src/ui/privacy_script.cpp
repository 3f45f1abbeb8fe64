/*
 * Opens the policy address on a direct call or when a frame's pointer events include a press on
 * this node.
 */
#include "ui/privacy_script.h"

#include "platform/engine.h"
#include "platform/input/hit_area.h"

namespace bg {

void privacyScript::OpenPrivacyPilcyLink() { engine().urls().open(privacyPolicyUrl); }

void privacyScript::update(float) {
  auto* area = node().getComponent<eng::HitArea>();
  if (!area || !area->enabled()) return;
  for (const eng::PointerEvent& ev : engine().input().events) {
    if (ev.kind != eng::PointerEvent::Kind::Down) continue;
    if (engine().topmostAt(ev.position) != &node()) continue;
    OpenPrivacyPilcyLink();
    // Stops at the first hit, so two presses in one frame open the link once.
    return;
  }
}

}  // namespace bg
