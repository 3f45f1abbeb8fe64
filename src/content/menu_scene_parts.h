#pragma once
// What the three menu scenes share: the camera with the audio listener, the table-top
// background that covers every window, and two canvases laid out on the 1280x720 reference,
// "Canvas" for the screen and "DialogCanvas" above it for the dialogs. Everything the screens
// show fits in 960 x 660 units around the centre. The canvases follow mostly the height and a
// little the width (kMenuCanvasMatch), so that wide windows show the menus a little larger
// (at 20:9 a canvas is 1513 x 681 units, at 3440x1440 1598 x 669). CameraMultiResolution then
// fits them with the menu table, which at 4:3, 5:3 and 16:10 makes both follow the height (at
// 4:3 960 x 720 units instead of 1032 x 774: the menus fill the height), or with the
// level-selection rule (at 4:3 the screen canvas follows the width instead, 1280 x 960 units,
// leaving room around the pages, and the camera's size becomes 4.71, which the background
// follows). MenuFit keeps 960 units across on windows narrower than 4:3.

#include <memory>
#include <string>

#include "content/menu_art_set.h"
#include "platform/scene/scene.h"

namespace eng {
class Camera;
class TextLabel;
}  // namespace eng

namespace content {

inline constexpr float kMenuCanvasMatch = 0.75f;  // the menus' own match: mostly the height

// Which rule of CameraMultiResolution fits the scene.
enum class MenuFitRule { MainScreen, LevelSelection };

struct MenuFrame {
  std::shared_ptr<const MenuArt> art;
  eng::Camera* camera{nullptr};
  eng::Node* canvas{nullptr};
  eng::Node* dialogCanvas{nullptr};
};

// Camera, background and canvases for a menu scene, fitted to the window.
MenuFrame buildMenuFrame(eng::Scene& scene, MenuFitRule rule);

// A label with a soft dark copy a little below it, for titles written straight on the wood.
eng::TextLabel& addShadowedLabel(eng::Node& parent, const std::string& name, const std::string& text, eng::Vec2 pos,
                                 eng::Vec2 size, float fontSize, eng::Color color);

// Moves a node's anchor to a corner or edge of its parent (anchor in 0..1), keeping its size.
void anchorAt(eng::Node& n, eng::Vec2 anchor, eng::Vec2 pos);

}  // namespace content
