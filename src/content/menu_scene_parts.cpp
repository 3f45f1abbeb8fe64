#include "content/menu_scene_parts.h"

#include "content/screen_fit.h"
#include "content/ui_builder.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/render/canvas.h"
#include "platform/render/graphics.h"

namespace content {

MenuFrame buildMenuFrame(eng::Scene& scene) {
  eng::Engine* e = eng::Engine::current();
  const float sw = e ? static_cast<float>(e->screen().width()) : 1280;
  const float sh = e ? static_cast<float>(e->screen().height()) : 720;
  MenuFrame f;
  f.art = menuArtFor(menuCanvasScale(sw, sh));

  eng::Node& root = scene.root();
  eng::Node& camNode = root.createChild("Main Camera");
  f.camera = &camNode.addComponent<eng::Camera>();
  f.camera->background = eng::Color::rgb8(24, 14, 8);
  camNode.addComponent<eng::AudioListener>();

  eng::Node& bg = root.createChild("MenuBg");
  auto& sprite = bg.addComponent<eng::SpriteRenderer>();
  sprite.sprite = f.art->background;
  sprite.pixelsPerUnit = 1;

  eng::Node& canvas = root.createChild("Canvas");
  canvas.addComponent<eng::Canvas>();
  auto& scaler = canvas.addComponent<eng::CanvasScaler>();
  scaler.referenceResolution = {1280, 720};
  scaler.matchWidthOrHeight = 1;
  // Keeps the world camera on the canvas's unit and the table top covering the window.
  auto& fit = canvas.addComponent<ScreenFit>();
  fit.camera = f.camera;
  fit.background = &bg;
  fit.apply(sw, sh);
  f.canvas = &canvas;
  return f;
}

eng::TextLabel& addShadowedLabel(eng::Node& parent, const std::string& name, const std::string& text, eng::Vec2 pos,
                                 eng::Vec2 size, float fontSize, eng::Color color) {
  const float drop = std::max(2.0f, fontSize * 0.05f);
  addLabel(parent, name + "Shadow", text, {pos.x, pos.y - drop}, size, fontSize, true, eng::Color{0.05f, 0.02f, 0, 0.6f});
  return addLabel(parent, name, text, pos, size, fontSize, true, color);
}

void anchorAt(eng::Node& n, eng::Vec2 anchor, eng::Vec2 pos) {
  eng::RectTransform r = n.rectOrNull() ? *n.rectOrNull() : eng::RectTransform{};
  r.anchorMin = r.anchorMax = anchor;
  r.anchoredPosition = pos;
  n.setRect(r);
}

}  // namespace content
