#include "support/harness.h"

namespace testing_support {

eng::Vec2 screenCentreOf(const eng::Node& n) {
  const eng::Canvas* canvas = nullptr;
  for (const eng::Node* p = &n; p && !canvas; p = p->parent()) canvas = p->getComponent<eng::Canvas>();
  const eng::Affine2 m = n.localToWorld();
  const eng::Vec2 c = m.apply(n.localRect().center());
  if (canvas) return canvas->toScreen(c);
  if (auto* cam = eng::Camera::main()) return cam->worldToScreen(c);
  return c;
}

void Harness::tapNode(const eng::Node& n) { tap(screenCentreOf(n)); }

}  // namespace testing_support
