/*
 * Polls the rules' selected checker every frame and moves the highlight with it, remembering the
 * dressed checker in lifted_ so its look can be undone later.
 */
#include "content/selection_look.h"

#include "game/app_controller_back_gammon.h"
#include "game/checker.h"
#include "platform/render/graphics.h"

namespace content {

namespace {

eng::ImageWidget* ringOf(eng::Node& checker) {
  // Child order matters: the ring is the checker's second child.
  eng::Node* ring = checker.child(1);
  return ring ? ring->getComponent<eng::ImageWidget>() : nullptr;
}

}  // namespace

void SelectionLook::release() {
  if (eng::Node* n = lifted_.get()) {
    if (auto* ring = ringOf(*n)) ring->image = markedRing;
    auto* c = n->getComponent<bg::Checker>();
    // A checker already in flight gets its ring image back but keeps its current scale.
    if (c && !c->isFlying()) n->setLocalScale({restScale, restScale, restScale});
  }
  lifted_.reset();
}

void SelectionLook::update(float) {
  eng::Node* sel = bg::AppController_BackGammon::selectedCheckertoMove.get();
  auto* checker = sel ? sel->getComponent<bg::Checker>() : nullptr;
  // Selected and still waiting for its point: the ring shows and no flight has started.
  const bool showing = checker && !checker->isFlying() && sel->child(1) && sel->child(1)->activeSelf();
  if (!showing) {
    release();
    return;
  }
  // The previous checker is restored before lifted_ is overwritten, or it would stay enlarged.
  if (lifted_.get() != sel) {
    release();
    lifted_ = sel->weak();
  }
  if (auto* ring = ringOf(*sel)) ring->image = selectedRing;
  sel->setLocalScale({liftScale, liftScale, liftScale});
}

}  // namespace content
