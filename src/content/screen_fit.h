#pragma once
// Fits the game screen to any window: picks the canvas scale so the whole board shows (the
// reference height at 16:9 and wider, the board's width on narrower windows), keeps the world
// camera at the canvas's scale so sprites and widgets share one unit, centres the board between
// the top panel and the banner strip (the bottom eighth of the screen), and stretches the
// background and the top bar over the whole window.

#include "platform/render/canvas.h"
#include "platform/scene/component.h"

namespace content {

class ScreenFit : public eng::Component {
 public:
  eng::CanvasScaler* scaler{nullptr};
  eng::Camera* camera{nullptr};
  eng::Node* boardGroup{nullptr};   // moved vertically into the free band
  eng::Node* background{nullptr};   // world sprite, 1600x900 units at scale 1
  eng::Node* topBar{nullptr};       // 1600 units wide image, widened on very wide windows
  float boardCentreY{15};           // where the layout puts the board's centre at 720 units
  float topPanelHeight{60};

  // Applies the fit for a screen of this size (also used by the scene builder before the
  // first frame).
  void apply(float screenW, float screenH);

 protected:
  void update(float dt) override;
};

}  // namespace content
