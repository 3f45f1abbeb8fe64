#pragma once
// Shows whether a button takes presses: while it is not interactable its image and label are
// dimmed, so a disabled accept button reads as disabled and not merely as dark.

#include "platform/scene/component.h"

namespace eng {
class Button;
class ImageWidget;
class TextLabel;
}  // namespace eng

namespace content {

class InteractableLook : public eng::Component {
 public:
  eng::Button* button{nullptr};
  eng::ImageWidget* image{nullptr};
  eng::TextLabel* label{nullptr};

 protected:
  void update(float dt) override;
  void awake() override { update(0); }
};

}  // namespace content
