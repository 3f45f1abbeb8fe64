#pragma once
// The game's touch queries, for a component that polls input each frame: has a hit area just
// been tapped or released, is exactly one finger down, where is it in the scene.
//
// "Exactly one touch is down" is strict: with two fingers every query that asks it answers no
// and the stored vectors keep their old values. While AppController_BackGammon::isDialogue is
// set the queries that test it behave as if no finger were down. A world point is a screen
// position through the main camera; the first hit area at a point is the engine's point query
// (the topmost in drawing order). Every query that computes a result also stores it in the
// fields below, so the last answer can be read again. Statics start from the values below at
// every run start.

#include <optional>

#include "platform/core/math.h"
#include "platform/input/input_state.h"
#include "platform/input/layer_mask.h"

namespace eng {
class HitArea;
}

namespace bg {

class Utility_Backgammon {
 public:
  inline static bool status{false};  // the last answer of isClicked_2D / isClickedUp_2D
  inline static eng::TouchPhase touchPhase{eng::TouchPhase::Began};  // the last getTouched_Phase2D
  inline static eng::Vec2 vector2D_getPositonVector2{};  // the last point getPositionVector2 stored
  inline static eng::Vec2 vector2D_getDeltaPositonVector2{};  // never assigned: always zero

  // One touch down, touch 0 just began and no dialog: whether the first hit area at the pointer
  // is `collider2D`. Otherwise false.
  static bool isClicked_2D(const eng::HitArea* collider2D);
  // As isClicked_2D, for touch 0 just ended.
  static bool isClickedUp_2D(const eng::HitArea* collider2D);
  static bool isTouched();
  static eng::Vec2 getPositionVector2();
  static eng::Vec2 getDeltaPositionVector2();
  // The phase of touch `touchedIndex`; none (and an engine error line) when there is no such
  // touch, leaving touchPhase as it was.
  static std::optional<eng::TouchPhase> getTouched_Phase2D(int touchedIndex);
  // The first hit area on `layerToDetect` overlapping the bounding box of `pCollider2D` centred
  // on its node's position (which may be `pCollider2D` itself, if it is on such a layer).
  static eng::HitArea* getCollider2DFromOverlapArea(const eng::HitArea* pCollider2D, eng::LayerMask layerToDetect);
  // isDown 1: touch 0's screen position when one touch is down; isDown 0: the same, only when it
  // just began and no dialog is open; zero otherwise and for any other value.
  static eng::Vec3 getPositionVector3(int isDown);
  static bool isTouchedDown();
  static void SoundPollInitCall();

  static void ResetStatics();
};

}  // namespace bg
