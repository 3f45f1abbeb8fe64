#pragma once
// Puts the static state of the promotion classes back to its start values (called by the
// run-start reset, bg::resetAllStatics).

namespace bg {

class PromoStatics {
 public:
  static void Reset();
};

}  // namespace bg
