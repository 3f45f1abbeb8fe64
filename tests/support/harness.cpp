#include "support/harness.h"

namespace testing_support {

eng::Vec2 screenCentreOf(const eng::Node& n) { return eng::screenPointOf(n); }

void Harness::tapNode(const eng::Node& n) { tap(screenCentreOf(n)); }

}  // namespace testing_support
