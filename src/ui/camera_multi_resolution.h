#pragma once
// Fits a scene laid out for the 16:9 reference shape to the screen by a fixed table of known
// screen ratios. The ratio r is w / h to two decimals (halves to even); a ratio the tables do
// not list changes nothing.
//
// A plain component any scene configures: it sets the match of up to two canvas scalers, and,
// for the game table, moves the board vertically and three controls to anchored positions; it
// chooses whether the screen may sleep. Flags pick the rules:
//   ISMainScreen      the menu table: at 4:3, 5:3 and 16:10 both canvases match the height
//   IsGamePlayScreen  the game table (see kGameTable in the source)
//   isLevelSelection  at 4:3 the camera's orthographic size becomes 4.71 and canvas1 matches
//                     the width
//
// It runs when its scene starts and again whenever the screen's size changes (a resized window,
// full screen): every field the tables touch first returns to the value the scene gave it, then
// the row for the new ratio applies, so a row never leaks into a ratio that does not list it.

#include <optional>
#include <string>

#include "platform/core/math.h"
#include "platform/render/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/weak.h"

namespace bg {

class CameraMultiResolution : public eng::Component {
 public:
  eng::CanvasScaler* canvas1{nullptr};
  eng::CanvasScaler* canvas2{nullptr};
  eng::Node* BoardObj{nullptr};
  eng::Node* TopPanel{nullptr};
  eng::Node* BackBtn{nullptr};
  eng::Node* DiceRoollBtn{nullptr};
  bool ISMainScreen{false};
  bool IsGamePlayScreen{false};
  bool isLevelSelection{false};
  bool neverSleep{false};

  // One row of the game table; an empty field leaves the scene's value.
  struct GameRow {
    int ratio100{0};  // r * 100
    std::optional<float> canvas1Match, canvas2Match, boardY;
    std::optional<eng::Vec2> topPanel, backBtn, diceRollBtn;
  };
  // r * 100 for a screen of w x h pixels (w / h * 100, rounded to the nearest whole number,
  // halves to the even neighbour). 0 for a screen without height.
  static int RatioHundredths(int w, int h);
  // The game table's row for r * 100, or null when the ratio is not listed.
  static const GameRow* GameTableRow(int ratio100);

  // Restores the scene's values and applies the tables for a screen of w x h pixels. The scene
  // builder may call it before the first frame; start and resizes call it on their own.
  void Apply(int w, int h);

 protected:
  void start() override;
  void update(float dt) override;

 private:
  void MainScreenFun(int ratio100);
  void GameScreen(int ratio100);
  void Remember();
  void Restore();

  // The scene's own values of every field the tables touch, taken before the first change.
  struct Own {
    float canvas1Match{0}, canvas2Match{0};
    eng::Vec3 board{};
    eng::Vec2 topPanel{}, backBtn{}, diceRollBtn{};
  };
  std::optional<Own> own_;
  eng::Weak<eng::Camera> camera_;  // the main camera the level-selection rule sets
  float cameraSize_{0};           // its own orthographic size
  int appliedW_{-1}, appliedH_{-1};
};

}  // namespace bg
