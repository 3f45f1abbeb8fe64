#pragma once
// What the game screen needs beyond the game table of CameraMultiResolution so that the whole
// board, every control and every dialog stay inside the window whatever its shape.
//
// On a shape the table lists, the table's fit stands untouched. On any other shape (wider than
// its widest row, narrower than 4:3, any portrait window) the scene's own layout is kept when it
// already fits: the board's frame inside the window, above the banner strip (the bottom eighth)
// and clear of the corner controls. Where it does not, the board canvas is scaled down just
// enough (so the points, checkers, dice and roll button shrink with the board) to fit the board
// whole between the top band and the banner strip, and the board is centred there. A window narrower than `minUiWidth` UI
// units also has its UI canvas match the width, so the dialogs and the top band fit across.
//
// The dialogs are then placed on the board: `centred` panels on the board's centre, `onLeftHalf`
// panels (the opening roll and no-move, which leave the dice of the right half in view) on the
// centre of its left half; each is pulled back inside the window and above the banner strip
// when the board sits too near an edge for it.
//
// It runs after CameraMultiResolution (a later component on the same node): that returns every
// field it touches to the scene's value whenever the window changes, then this corrects the
// result for the new window.

#include <vector>

#include "platform/core/math.h"
#include "platform/render/canvas.h"
#include "platform/scene/component.h"

namespace content {

class BoardFit : public eng::Component {
 public:
  eng::CanvasScaler* boardScaler{nullptr};
  eng::CanvasScaler* uiScaler{nullptr};
  eng::Node* board{nullptr};
  eng::Vec2 frameSize{794, 558};  // the board's frame (board canvas units), shadow excluded
  float shadow{14};               // the board image's margin around the frame
  float below{0};                 // board canvas units under the frame that go with the board
  float topBand{100};             // UI units at the top kept for the corner controls
  // What the corner controls cover from the window's top-left and top-right corners (UI units):
  // the board's frame must not reach into either.
  eng::Vec2 leftCorner{}, rightCorner{};
  float minUiWidth{800};
  std::vector<eng::Node*> centred, onLeftHalf;
  eng::Vec2 leftHalfCentre{};  // board-local centre of the left half

  // The board's fit for a w x h window, from the values the scene and the table gave.
  struct Fit {
    float uiMatch{1};
    float boardScale{1};   // the board canvas's scale against what the scene and table give it
    eng::Vec2 boardPos{};  // the board's local position (board canvas units)
    bool moved{false};     // the board had to be shrunk or moved
  };
  Fit fitFor(int w, int h, float boardMatch, float uiMatch, eng::Vec2 boardPos) const;

  // Fits the board and places the dialogs for a w x h window. The builder calls it before the
  // first frame; a resized window calls it again.
  void Apply(int w, int h);

 protected:
  void start() override;  // after the table's own start, which fits the scene once more
  void update(float dt) override;

 private:
  void placeDialogs(int w, int h, const Fit& f, float boardMatch);
  int appliedW_{-1}, appliedH_{-1};
};

}  // namespace content
