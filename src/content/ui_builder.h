#pragma once
// Small helpers the scene builders share to make UI nodes: images, labels, buttons with a
// pressed look, and modal dialogs (a dim layer that swallows presses, a panel that pops in).
// One type family in four sizes, used the same way on every screen.

#include <functional>
#include <string>

#include "platform/core/bitmap.h"
#include "platform/render/graphics.h"
#include "platform/scene/node.h"

namespace content {

namespace text_size {
inline constexpr float kTitle = 30;   // dialog titles, big numbers
inline constexpr float kButton = 21;  // buttons, names (bold)
inline constexpr float kBody = 20;    // dialog text
inline constexpr float kSmall = 15;   // table headers, hints
}  // namespace text_size

namespace palette {
inline constexpr eng::Color kInk = eng::Color::rgb8(66, 40, 22);        // text on parchment
inline constexpr eng::Color kCream = eng::Color::rgb8(250, 238, 212);   // text on wood / title bands
inline constexpr eng::Color kWhite = eng::Color::rgb8(255, 255, 255);
inline constexpr eng::Color kRollInk = eng::Color::rgb8(70, 38, 8);     // text on the gold roll button
inline constexpr eng::Color kMuted = eng::Color::rgb8(120, 92, 64);     // secondary text on parchment
}  // namespace palette

// An image node centred at `pos` in its parent, sized to the image's native size.
eng::Node& addImage(eng::Node& parent, const std::string& name, const eng::ImageRef& image, eng::Vec2 pos,
                    bool raycast = false);
// A label centred at `pos`, `size` its box.
eng::TextLabel& addLabel(eng::Node& parent, const std::string& name, const std::string& text, eng::Vec2 pos,
                         eng::Vec2 size, float fontSize, bool bold, eng::Color color,
                         eng::TextAlign align = eng::TextAlign::Center);
// A button: its image (normal and pressed, both with their shadow margin), an optional icon on
// the left and a label. Returns the button's node (the press target).
struct ButtonSpec {
  eng::ImageRef image, pressed;
  std::string text;
  float fontSize{21};
  eng::Color textColor{1, 1, 1, 1};
  eng::ImageRef icon;          // shown left of the text (or centred when there is no text)
  eng::Vec2 textOffset{0, 0};  // label centre relative to the button centre
};
// Space kept between a button's label box and the edge of its face (canvas units): clear of
// the rounded ends of the pills.
inline constexpr float kLabelMargin = 10;
eng::Node& addButton(eng::Node& parent, const std::string& name, eng::Vec2 pos, const ButtonSpec& spec,
                     std::function<void()> onClick);

// A modal dialog under `parent` (a canvas child): the node itself is a full-screen dim layer
// that swallows presses, child 0 is the panel (native size of `panelImage`) centred at
// `centre`. The node starts inactive and pops in each time it is activated. With a title the
// panel's child 0 is the title label, written on the panel's title band (`titleBand` high).
struct Dialog {
  eng::Node* root{nullptr};
  eng::Node* panel{nullptr};
  eng::TextLabel* title{nullptr};
};
Dialog addDialog(eng::Node& parent, const std::string& name, const eng::ImageRef& panelImage,
                 const eng::ImageRef& dimImage, eng::Vec2 panelSize, float titleBand, const std::string& title,
                 eng::Vec2 centre = {0, 0});

}  // namespace content
