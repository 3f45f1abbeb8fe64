#pragma once
// What the menu scenes need beyond the menu table of CameraMultiResolution, every frame:
//  - windows narrower than 4:3 (a square window, a portrait one): the canvases match the width
//    of `minWidth` units instead of the height, so what the screens lay out across 960 units
//    still fits. A window only just narrower whose ratio still rounds to 1.33 is the table's
//    4:3 row, and there the table's fit stands: this applies only below what the table lists;
//  - the table-top background (a world sprite of artWidth x artHeight units at scale 1) covers
//    the camera's view, whatever orthographic size the camera has (the level-selection rule
//    shrinks it at 4:3): drawn 1:1 at the menus' own camera size when it already covers the
//    window, scaled just enough otherwise (with a hair of overscan against a seam).

#include <vector>

#include "platform/render/canvas.h"
#include "platform/scene/component.h"

namespace content {

class MenuFit : public eng::Component {
 public:
  std::vector<eng::CanvasScaler*> scalers;
  eng::Camera* camera{nullptr};
  eng::Node* background{nullptr};
  float artWidth{1600}, artHeight{900};
  float minWidth{960};
  float ownCameraSize{360};  // the camera size at which the art is drawn 1:1

  // Whether a w x h window is narrower than minWidth:720 and below every ratio the menu table
  // lists (its ratio in hundredths under 133), and the match that makes a 1280x720-reference
  // canvas exactly `minWidth` units wide on it. On other windows the
  // scalers keep what the scene and the menu table gave them (CameraMultiResolution returns
  // them to the scene's value whenever the window changes).
  static bool narrow(float w, float h, float minWidth = 960);
  static float narrowMatch(float w, float h, float minWidth = 960);

  void apply(float screenW, float screenH);

 protected:
  void update(float dt) override;
};

}  // namespace content
