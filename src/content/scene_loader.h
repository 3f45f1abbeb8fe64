#pragma once
// Loads another scene on its first frame: the stand-in for screens that do not exist yet.

#include "platform/scene/component.h"

namespace content {

class SceneLoader : public eng::Component {
 public:
  int target{0};

 protected:
  void start() override;
};

}  // namespace content
