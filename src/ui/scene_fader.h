#pragma once
// The screen transition: while the Screen_Transition option is on, every new scene appears out
// of black over a quarter of a second; while it is off, scenes simply cut. The overlay lives on
// a node that survives scene changes, drawn above everything, and never catches a press. Scene
// loads are not delayed: the screens change exactly when their rules say. Between fades the
// overlay's node is inactive.

#include "platform/scene/component.h"

namespace eng {
class ImageWidget;
}

namespace bg {

class SceneFader : public eng::Component {
 public:
  static constexpr float kFadeSeconds = 0.25f;
  eng::ImageWidget* overlay{nullptr};

  // A new scene has just been built: start its fade (or cut).
  void sceneBuilt();
  float opacity() const;

 protected:
  void awake() override;
  void update(float dt) override;

 private:
  float t_{kFadeSeconds};
  void apply();
};

}  // namespace bg
