#pragma once
// Static helpers around the advertisements. This file holds ShowAds_CP; the pointer queries of
// the same class live beside it (merged from their own branch).

namespace bg {

class UtilityAds_Cp {
 public:
  // Asks the advertisement manager, if there is a living one, for one full-screen advertisement.
  static void ShowAds_CP();
};

}  // namespace bg
