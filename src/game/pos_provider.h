#pragma once
// A bar: knows where its n-th checker sits. Same stacking rule as points (the top of n
// checkers sits at slot min(n, 5) - 1); a checker flying in aims at x = 0 of its slot and is
// put on the full slot when the bars are tidied after an arrival.

#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace bg {

class PosProvider : public eng::Component {
 public:
  std::vector<eng::Vec3> ParentChiledPostion;  // at least five; only 0..4 are used

  // Target for a checker that has just been added to the bar (bar holds at least one).
  eng::Vec3 GetLocalPostion() const;
  // Puts the bar's top checker on its slot at once; nothing when the bar is empty.
  void UpdateBarChildPostion();
  // Puts every checker of the bar on its slot at once (a move taken back).
  void SeatAll();
};

}  // namespace bg
