#include "content/menu_scene_parts.h"

#include "content/menu_fit.h"
#include "content/ui_builder.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/render/canvas.h"
#include "platform/render/graphics.h"
#include "ui/camera_multi_resolution.h"

namespace content {

namespace {
constexpr float kCameraSize = 360;  // the world holds only the background, in 720-unit screens

eng::CanvasScaler& addCanvas(eng::Node& root, const std::string& name, int sortOrder) {
  eng::Node& n = root.createChild(name);
  n.addComponent<eng::Canvas>().sortOrder = sortOrder;
  auto& scaler = n.addComponent<eng::CanvasScaler>();
  scaler.referenceResolution = {1280, 720};
  scaler.matchWidthOrHeight = kMenuCanvasMatch;
  return scaler;
}
}  // namespace

MenuFrame buildMenuFrame(eng::Scene& scene, MenuFitRule rule) {
  eng::Engine* e = eng::Engine::current();
  const int sw = e ? e->screen().width() : 1280;
  const int sh = e ? e->screen().height() : 720;
  MenuFrame f;

  eng::Node& root = scene.root();
  eng::Node& camNode = root.createChild("Main Camera");
  f.camera = &camNode.addComponent<eng::Camera>();
  f.camera->background = eng::Color::rgb8(24, 14, 8);
  f.camera->orthographicSize = kCameraSize;
  camNode.addComponent<eng::AudioListener>();

  eng::Node& bg = root.createChild("MenuBg");
  auto& sprite = bg.addComponent<eng::SpriteRenderer>();
  sprite.pixelsPerUnit = 1;

  eng::CanvasScaler& screen = addCanvas(root, "Canvas", 0);
  eng::CanvasScaler& dialogs = addCanvas(root, "DialogCanvas", 1);
  f.canvas = &screen.node();
  f.dialogCanvas = &dialogs.node();

  // The menu table first, then the rule for windows narrower than it lists, then the
  // background over whatever the camera shows.
  auto& fit = screen.node().addComponent<bg::CameraMultiResolution>();
  fit.canvas1 = &screen;
  fit.canvas2 = &dialogs;
  fit.ISMainScreen = rule == MenuFitRule::MainScreen;
  fit.isLevelSelection = rule == MenuFitRule::LevelSelection;
  auto& narrow = screen.node().addComponent<MenuFit>();
  narrow.scalers = {&screen, &dialogs};
  narrow.camera = f.camera;
  narrow.background = &bg;
  narrow.ownCameraSize = kCameraSize;
  // Fitted before the first frame too, so the first picture is already right. The level-
  // selection rule sets the main camera, which is still the previous scene's while this one is
  // built: the scene's own start applies it again once its camera is the main one.
  fit.Apply(sw, sh);
  narrow.apply(static_cast<float>(sw), static_cast<float>(sh));

  // The art is painted for the pixels of one canvas unit on this window.
  f.art = menuArtFor(eng::CanvasScaler::scaleFor(screen.referenceResolution, screen.matchWidthOrHeight,
                                                 static_cast<float>(sw), static_cast<float>(sh)));
  sprite.sprite = f.art->background;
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
