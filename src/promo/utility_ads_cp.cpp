/*
 * Answers touch queries from the current engine's input and hit areas, and passes on two requests:
 * an orientation change to the screen and an interstitial to the advertisement manager. Both tap
 * queries go through tapOn, which turns touch 0 into a world point and compares the engine's first
 * hit area there with the one given. Results stay in static fields that the queries share, so a
 * later query overwrites what an earlier one stored. Without a current engine the queries answer
 * false, none or the last stored point.
 */
#include "promo/utility_ads_cp.h"

#include <algorithm>

#include "game/statics.h"
#include "platform/engine.h"
#include "platform/input/hit_area.h"
#include "platform/render/canvas.h"
#include "promo/cp_ads_manager.h"

namespace bg {
namespace {

// Wanted for its initialiser, which registers ResetStatics; nothing reads the value.
[[maybe_unused]] const bool kResetRegistered = registerStaticsReset(&UtilityAds_Cp::ResetStatics);

const std::vector<eng::Touch>* touches() {
  eng::Engine* e = eng::Engine::current();
  return e ? &e->input().touches : nullptr;
}

bool oneTouch() {
  const auto* t = touches();
  return t && t->size() == 1;
}

// One touch in `phase`: touch 0's world point becomes positionVector2, and the answer is whether
// the first hit area there is `c`.
bool tapOn(const eng::HitArea* c, eng::TouchPhase phase) {
  // Tested before the point is stored, so a second finger or another phase leaves positionVector2
  // as it was.
  if (!oneTouch() || touches()->front().phase != phase) return false;
  UtilityAds_Cp::positionVector2 = eng::worldPointFromScreen(touches()->front().position);
  // The engine needs no null test here, since oneTouch passes only when there is one.
  return eng::Engine::current()->overlapPoint(UtilityAds_Cp::positionVector2) == c;
}

}  // namespace

bool UtilityAds_Cp::isClicked_2D(const eng::HitArea* collider2D) {
  status = tapOn(collider2D, eng::TouchPhase::Began);
  return status;
}

bool UtilityAds_Cp::isClickedUp_2D(const eng::HitArea* collider2D) {
  status = tapOn(collider2D, eng::TouchPhase::Ended);
  return status;
}

bool UtilityAds_Cp::isCollided_Fast(const eng::HitArea* collider2D) {
  eng::Engine* e = eng::Engine::current();
  if (!e) return false;
  positionVector2 = eng::worldPointFromScreen(e->input().pointer);
  return e->overlapPoint(positionVector2) == collider2D;
}

std::optional<eng::TouchPhase> UtilityAds_Cp::getTouched_Phase2D(int touchedIndex) {
  eng::Engine* e = eng::Engine::current();
  const std::optional<eng::Touch> t = e ? e->touch(touchedIndex) : std::nullopt;
  if (!t) return std::nullopt;
  touchPhase = t->phase;
  return touchPhase;
}

bool UtilityAds_Cp::isTouched() { return oneTouch(); }

std::optional<eng::Vec2> UtilityAds_Cp::getWorldPositionVector2() {
  eng::Engine* e = eng::Engine::current();
  const std::optional<eng::Touch> t = e ? e->touch(0) : std::nullopt;
  if (!t) return std::nullopt;
  positionVector2 = eng::worldPointFromScreen(t->position);
  return positionVector2;
}

eng::Vec2 UtilityAds_Cp::getPositionVector2() {
  // With no touch, or with two, the point of the last single-touch call comes back, or the zero
  // point after a reset.
  if (oneTouch()) vector2D_getPositonVector2 = eng::worldPointFromScreen(touches()->front().position);
  return vector2D_getPositonVector2;
}

bool UtilityAds_Cp::is2dColliderFound_underWorldPositionVector2D(eng::Vec2 pPosition,
                                                                 const eng::HitArea* pCollider2D) {
  // Cleared first, so that without an engine the answer is false and not that of an earlier query.
  status = false;
  if (eng::Engine* e = eng::Engine::current()) {
    const auto all = e->overlapPointAll(pPosition);
    status = std::find(all.begin(), all.end(), pCollider2D) != all.end();
  }
  return status;
}

void UtilityAds_Cp::ResetStatics() {
  status = false;
  touchPhase = eng::TouchPhase::Began;
  positionVector2 = {};
  vector2D_getPositonVector2 = {};
}

void UtilityAds_Cp::MobileSettingsNEW(const std::string& ScreenOrientationType) {
  eng::Orientation o;
  if (ScreenOrientationType == potrait)
    o = eng::Orientation::Portrait;
  else if (ScreenOrientationType == landscape)
    o = eng::Orientation::LandscapeLeft;
  else
    return;
  if (eng::Engine* e = eng::Engine::current()) e->screen().setOrientation(o);
  if (eng::Camera* cam = eng::Camera::main()) cam->setAspect(0.5625f);
}

void UtilityAds_Cp::ShowAds_CP() {
  if (CP_AdsManager* m = CP_AdsManager::cp.get()) m->ShowInterstitial();
}

}  // namespace bg
