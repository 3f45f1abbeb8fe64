#pragma once
// Static utilities of the promotion module: its touch queries, a screen setting, and the one
// call the triggers make for a full-screen advertisement.
//
// The tap queries read touch 0's own position rather than the pointer's; none of them looks at
// the dialog flag; and is2dColliderFound_underWorldPositionVector2D looks through every hit area
// at a point, so it also finds one lying under another.
//
// "Exactly one touch is down" is strict. Every query that computes a result
// also stores it in the fields below. Statics start from the values below at every run start.

#include <optional>
#include <string>

#include "platform/core/math.h"
#include "platform/input/input_state.h"

namespace eng {
class HitArea;
}

namespace bg {

class UtilityAds_Cp {
 public:
  // The last answer of isClicked_2D, isClickedUp_2D and
  // is2dColliderFound_underWorldPositionVector2D.
  inline static bool status{false};
  inline static eng::TouchPhase touchPhase{eng::TouchPhase::Began};  // the last getTouched_Phase2D
  // The last world point of isClicked_2D, isClickedUp_2D, isCollided_Fast, getWorldPositionVector2.
  inline static eng::Vec2 positionVector2{};
  inline static eng::Vec2 vector2D_getPositonVector2{};  // the last point getPositionVector2 stored

  static bool isClicked_2D(const eng::HitArea* collider2D);
  static bool isClickedUp_2D(const eng::HitArea* collider2D);
  // Without any touch test: whether the first hit area at the pointer is `collider2D`.
  static bool isCollided_Fast(const eng::HitArea* collider2D);
  // None (and an engine error line) when there is no such touch, leaving touchPhase as it was.
  static std::optional<eng::TouchPhase> getTouched_Phase2D(int touchedIndex);
  static bool isTouched();
  // Touch 0 as a world point, whatever the number of touches; none (and an engine error line)
  // with no touch down, leaving positionVector2 as it was.
  static std::optional<eng::Vec2> getWorldPositionVector2();
  static eng::Vec2 getPositionVector2();
  static bool is2dColliderFound_underWorldPositionVector2D(eng::Vec2 pPosition, const eng::HitArea* pCollider2D);

  static void ResetStatics();

  inline static const std::string potrait{"potrait"};
  inline static const std::string landscape{"landscape"};

  // "potrait": portrait orientation; "landscape": landscape with the left side down; both set
  // the main camera's aspect to 0.5625. Any other text changes nothing. The game itself does
  // not call it (its orientation stays landscape).
  static void MobileSettingsNEW(const std::string& ScreenOrientationType);

  // Asks the advertisement manager, if there is a living one, for one full-screen advertisement.
  static void ShowAds_CP();
};

}  // namespace bg
