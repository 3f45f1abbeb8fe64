#pragma once
// Keeps a full-screen world sprite (the game's background, 1600 x 900 units at scale 1) over
// the whole window: drawn 1:1 whenever it already covers the camera's view, scaled up just
// enough (with a hair of overscan against a seam at the edge) for windows wider or taller than
// the art.

#include "platform/render/canvas.h"
#include "platform/scene/component.h"

namespace content {

class BackgroundCover : public eng::Component {
 public:
  eng::Camera* camera{nullptr};
  float artWidth{1600}, artHeight{900};

  void Apply(float screenW, float screenH);

 protected:
  void update(float dt) override;
};

}  // namespace content
