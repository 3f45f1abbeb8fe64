#pragma once
// The main menu's back key: the key going down quits the application, unless the custom
// full-screen promotion is on screen (then the promotion's own back-key rule closes it and this
// press does not quit).
//
// The promotion's state lives with the advertisement manager, above this library; the
// promotions code points `interstitialShowed` at it. Unset, no promotion is ever on screen.

#include <functional>

#include "platform/scene/component.h"

namespace bg {

class QuitAPP : public eng::Component {
 public:
  inline static std::function<bool()> interstitialShowed{};

 protected:
  void update(float dt) override;
};

}  // namespace bg
