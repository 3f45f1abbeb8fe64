#pragma once
// A fading overlay that removes itself once its fade is over: DestroyFadingObj destroys the
// component's own node (freed at the end of the frame).

#include "platform/scene/component.h"

namespace bg {

class DestroyFader : public eng::Component {
 public:
  void DestroyFadingObj();
};

}  // namespace bg
