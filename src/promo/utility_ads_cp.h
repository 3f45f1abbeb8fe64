#pragma once
// Utilities of the promotion code shared by its screens.

#include <string>

namespace bg {

class UtilityAds_Cp {
 public:
  inline static const std::string potrait{"potrait"};
  inline static const std::string landscape{"landscape"};

  // "potrait": portrait orientation; "landscape": landscape with the left side down; both set
  // the main camera's aspect to 0.5625. Any other text changes nothing. The game itself does
  // not call it (its orientation stays landscape).
  static void MobileSettingsNEW(const std::string& ScreenOrientationType);
};

}  // namespace bg
