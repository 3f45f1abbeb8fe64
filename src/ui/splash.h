#pragma once
// The splash screen's component: 5 seconds after its scene starts it loads the main menu
// (build index 1). Input during those seconds is ignored, and the load, once scheduled, fires.

#include "platform/scene/component.h"

namespace bg {

class Splash : public eng::Component {
 public:
  static constexpr float kDelaySeconds = 5;
  void Fun();

 protected:
  void start() override;
};

}  // namespace bg
