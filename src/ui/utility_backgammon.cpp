/*
 * Answers each query straight from the current engine's touch list, with a missing engine counting
 * as no touch at all. The small helpers build on one another: the list, then exactly one touch,
 * then that touch in a given phase, and the tap queries add the dialog test and a hit test at the
 * pointer. Results land in the class's static fields, so a later call overwrites an earlier
 * answer.
 */
#include "ui/utility_backgammon.h"

#include "game/app_controller_back_gammon.h"
#include "game/statics.h"
#include "platform/engine.h"
#include "platform/input/hit_area.h"
#include "platform/render/canvas.h"

namespace bg {
namespace {

// The constant exists only so that its initialiser runs at program start and registers the reset.
[[maybe_unused]] const bool kResetRegistered = registerStaticsReset(&Utility_Backgammon::ResetStatics);

const std::vector<eng::Touch>* touches() {
  eng::Engine* e = eng::Engine::current();
  return e ? &e->input().touches : nullptr;
}

// A true result also guarantees a non-null list with one entry, which is what lets callers use
// touches()->front() unchecked.
bool oneTouch() {
  const auto* t = touches();
  return t && t->size() == 1;
}

bool oneTouchIn(eng::TouchPhase phase) { return oneTouch() && touches()->front().phase == phase; }

bool dialogOpen() { return AppController_BackGammon::isDialogue; }

// Whether the first hit area at the pointer's world point is `c`.
bool firstAtPointerIs(const eng::HitArea* c) {
  // No null check here: both callers get this far only after oneTouchIn, which is false without an
  // engine.
  eng::Engine* e = eng::Engine::current();
  const eng::Vec2 world = eng::worldPointFromScreen(e->input().pointer);
  return e->overlapPoint(world) == c;
}

}  // namespace

bool Utility_Backgammon::isClicked_2D(const eng::HitArea* collider2D) {
  status = false;
  if (oneTouchIn(eng::TouchPhase::Began) && !dialogOpen()) status = firstAtPointerIs(collider2D);
  return status;
}

bool Utility_Backgammon::isClickedUp_2D(const eng::HitArea* collider2D) {
  status = false;
  if (oneTouchIn(eng::TouchPhase::Ended) && !dialogOpen()) status = firstAtPointerIs(collider2D);
  return status;
}

bool Utility_Backgammon::isTouched() { return oneTouch() && !dialogOpen(); }

// When the condition fails, the last stored point is returned, so a caller cannot tell an old
// point from a new one.
eng::Vec2 Utility_Backgammon::getPositionVector2() {
  if (oneTouch() && !dialogOpen())
    vector2D_getPositonVector2 = eng::worldPointFromScreen(touches()->front().position);
  return vector2D_getPositonVector2;
}

eng::Vec2 Utility_Backgammon::getDeltaPositionVector2() { return vector2D_getDeltaPositonVector2; }

std::optional<eng::TouchPhase> Utility_Backgammon::getTouched_Phase2D(int touchedIndex) {
  eng::Engine* e = eng::Engine::current();
  const std::optional<eng::Touch> t = e ? e->touch(touchedIndex) : std::nullopt;
  if (!t) return std::nullopt;
  touchPhase = t->phase;
  return touchPhase;
}

eng::HitArea* Utility_Backgammon::getCollider2DFromOverlapArea(const eng::HitArea* pCollider2D,
                                                               eng::LayerMask layerToDetect) {
  eng::Engine* e = eng::Engine::current();
  if (!e || !pCollider2D) return nullptr;
  const eng::Node& n = pCollider2D->node();
  // The node's position as a world point (a node on a canvas is in canvas units first).
  eng::Vec2 p = n.worldPosition().xy();
  if (const eng::Canvas* canvas = eng::canvasOf(n)) p = eng::worldPointFromScreen(canvas->toScreen(p));
  // Only the size is taken from the bounds; the centre is p. A 4 by 2 box around (10, 5) queries
  // from (8, 4) to (12, 6).
  const eng::Rect b = pCollider2D->worldBounds();
  const eng::Vec2 half{b.w / 2, b.h / 2};
  return e->overlapArea(p - half, p + half, layerToDetect);
}

eng::Vec3 Utility_Backgammon::getPositionVector3(int isDown) {
  // An open dialog blocks only isDown 0; with 1 the position is given regardless.
  const bool give = isDown == 1 ? oneTouch() : isDown == 0 && oneTouchIn(eng::TouchPhase::Began) && !dialogOpen();
  if (!give) return {};
  const eng::Vec2 s = touches()->front().position;
  return {s.x, s.y, 0};
}

bool Utility_Backgammon::isTouchedDown() { return oneTouchIn(eng::TouchPhase::Began) && !dialogOpen(); }

void Utility_Backgammon::SoundPollInitCall() {
  // The global state's fields are initialised constants; nothing is left to set up.
}

void Utility_Backgammon::ResetStatics() {
  status = false;
  touchPhase = eng::TouchPhase::Began;
  vector2D_getPositonVector2 = {};
  vector2D_getDeltaPositonVector2 = {};
}

}  // namespace bg
