#pragma once
// What the three menu scenes share: the camera with the audio listener, the table-top
// background that covers every window, and the canvas laid out on the 1280x720 reference with
// the reference height filling the screen (at 4:3 the canvas is 960 units wide, at 20:9 1600;
// everything the screens show fits in 960).

#include <memory>
#include <string>

#include "content/menu_art_set.h"
#include "platform/scene/scene.h"

namespace eng {
class Camera;
class TextLabel;
}  // namespace eng

namespace content {

struct MenuFrame {
  std::shared_ptr<const MenuArt> art;
  eng::Camera* camera{nullptr};
  eng::Node* canvas{nullptr};
};

// Camera, background and canvas for a menu scene.
MenuFrame buildMenuFrame(eng::Scene& scene);

// A label with a soft dark copy a little below it, for titles written straight on the wood.
eng::TextLabel& addShadowedLabel(eng::Node& parent, const std::string& name, const std::string& text, eng::Vec2 pos,
                                 eng::Vec2 size, float fontSize, eng::Color color);

// Moves a node's anchor to a corner or edge of its parent (anchor in 0..1), keeping its size.
void anchorAt(eng::Node& n, eng::Vec2 anchor, eng::Vec2 pos);

}  // namespace content
