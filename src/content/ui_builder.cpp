/*
 * Builds images, labels, buttons and dialogs as child nodes, each placed by its centre. addImage()
 * and addLabel() are the base from which addButton() and addDialog() put together their parts. The
 * results refer to nodes in the parent's tree, so they are usable only as long as those nodes
 * exist.
 */
#include "content/ui_builder.h"

#include <algorithm>
#include <cmath>

#include "content/art/art.h"
#include "content/button_look.h"
#include "content/dialog_pop.h"
#include "platform/input/button.h"

namespace content {

eng::Node& addImage(eng::Node& parent, const std::string& name, const eng::ImageRef& image, eng::Vec2 pos,
                    bool raycast) {
  eng::Node& n = parent.createChild(name);
  // Without an image the node has no size, though it is still created.
  const eng::Vec2 size = image ? eng::Vec2{image->nativeWidth, image->nativeHeight} : eng::Vec2{0, 0};
  n.setRect(eng::RectTransform::centered(pos, size));
  auto& img = n.addComponent<eng::ImageWidget>();
  img.image = image;
  img.raycastTarget = raycast;
  return n;
}

eng::TextLabel& addLabel(eng::Node& parent, const std::string& name, const std::string& text, eng::Vec2 pos,
                         eng::Vec2 size, float fontSize, bool bold, eng::Color color, eng::TextAlign align) {
  eng::Node& n = parent.createChild(name);
  n.setRect(eng::RectTransform::centered(pos, size));
  auto& t = n.addComponent<eng::TextLabel>();
  t.text = text;
  t.fontSize = fontSize;
  t.bold = bold;
  t.color = color;
  t.align = align;
  return t;
}

eng::Node& addButton(eng::Node& parent, const std::string& name, eng::Vec2 pos, const ButtonSpec& spec,
                     std::function<void()> onClick) {
  eng::Node& n = addImage(parent, name, spec.image, pos, true);
  auto& button = n.addComponent<eng::Button>();
  button.onClick = std::move(onClick);
  eng::Node& content = n.createChild("Content");
  content.setRect(eng::RectTransform::centered({0, 0}, {0, 0}));
  // The face is the image less its shadow margin on both sides; 100 by 40 stands in when there is
  // no image.
  const float w = spec.image ? spec.image->nativeWidth - 2 * kButtonShadowMargin : 100;
  const float h = spec.image ? spec.image->nativeHeight - 2 * kButtonShadowMargin : 40;
  if (spec.icon) {
    // Beside a text the icon sits near the left end: on a face 200 by 40 its centre is at -100 +
    // 22 + 4 = -74.
    const float iconX = spec.text.empty() ? 0 : -w / 2 + h * 0.55f + 4;
    addImage(content, "Icon", spec.icon, {iconX, 0});
  }
  if (!spec.text.empty()) {
    eng::Vec2 off = spec.textOffset;
    // Makes room for the icon, 14 to the right on a face 40 high. An x offset set by the caller is
    // kept.
    if (spec.icon && off.x == 0) off.x = h * 0.35f;
    // The label's box is the part of the face beside the icon or glyph, inside a margin, so a
    // text that fits its box also stays clear of the button's edge.
    const float boxW = std::max(0.0f, w - 2 * std::fabs(off.x) - 2 * kLabelMargin);
    // The box is centred on the offset, so the offset costs width twice: a face 200 wide with
    // offset 14 leaves 200 - 28 - 20 = 152, whose right edge is at 90, 10 inside the face. A
    // narrow face ends at 0, not below.
    addLabel(content, "Label", spec.text, off, {boxW, h - 8}, spec.fontSize, true, spec.textColor);
  }
  // Added last, since it points at the button, image and content made above.
  auto& look = n.addComponent<ButtonLook>();
  look.button = &button;
  look.image = n.getComponent<eng::ImageWidget>();
  look.pressedImage = spec.pressed;
  look.content = &content;
  return n;
}

Dialog addDialog(eng::Node& parent, const std::string& name, const eng::ImageRef& panelImage,
                 const eng::ImageRef& dimImage, eng::Vec2 panelSize, float titleBand, const std::string& title,
                 eng::Vec2 centre) {
  Dialog d;
  eng::Node& root = parent.createChild(name);
  eng::RectTransform full = eng::RectTransform::stretch();
  full.sizeDelta = {40, 40};  // a little beyond the screen so no edge shows while it fades
  root.setRect(full);
  auto& dim = root.addComponent<eng::ImageWidget>();
  dim.image = dimImage;
  dim.raycastTarget = true;  // swallows presses meant for the board behind
  d.root = &root;
  d.panel = &addImage(root, "Panel", panelImage, centre, true);
  // Centres the title in the band at the panel's top: a panel 300 high with a band of 60 puts it
  // at 150 - 30 = 120. An empty title leaves d.title null.
  if (!title.empty())
    d.title = &addLabel(*d.panel, "Title", title, {0, panelSize.y / 2 - titleBand / 2}, {panelSize.x - 40, titleBand},
                        text_size::kTitle, true, palette::kCream);
  auto& pop = root.addComponent<DialogPop>();
  pop.panel = d.panel;
  pop.dim = &dim;
  root.setActive(false);
  return d;
}

}  // namespace content
