#pragma once
// On the node that becomes active at the end of a game: every activation asks for one
// full-screen advertisement (no count or timer between them).

#include "platform/scene/component.h"

namespace bg {

class GameLoopEndAds : public eng::Component {
 public:
  void Fun();

 protected:
  void onEnable() override { Fun(); }
};

}  // namespace bg
