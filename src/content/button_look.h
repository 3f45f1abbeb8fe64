#pragma once
// Shows a button's pressed image while the pointer holds it down, and nudges its label down a
// little, so a press is felt before the click lands.

#include "platform/core/bitmap.h"
#include "platform/input/button.h"
#include "platform/render/graphics.h"
#include "platform/scene/component.h"

namespace content {

class ButtonLook : public eng::Component {
 public:
  eng::Button* button{nullptr};
  eng::ImageWidget* image{nullptr};
  eng::ImageRef pressedImage;
  eng::Node* content{nullptr};  // label / icon node nudged while pressed
  float nudge{1.5f};

 protected:
  void update(float dt) override;

 private:
  bool shown_{false};
};

}  // namespace content
