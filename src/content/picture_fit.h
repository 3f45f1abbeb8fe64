#pragma once
// Keeps a picture node's rectangle to the shown picture's aspect, as large as fits in `area`
// (a fraction of the parent's rectangle) and centred in it. With the rectangle no larger than
// what is drawn, a press beside the picture (on the letterbox) does not count as a press on it.

#include "platform/core/bitmap.h"
#include "platform/render/graphics.h"
#include "platform/scene/component.h"

namespace content {

class PictureFit : public eng::Component {
 public:
  eng::Vec2 area{0.92f, 0.92f};

 protected:
  void onEnable() override { fit(); }
  void update(float) override { fit(); }

 private:
  void fit();
  const eng::Image* fitted_{nullptr};
  eng::Vec2 parentSize_{0, 0};
};

}  // namespace content
