/*
 * Assembles the splash's node tree: buildMenuFrame supplies the canvas and art, the artwork and
 * labels go onto it, and the veil node is added after them. From then on the attached components
 * do the work: the animation lowers the veil's alpha, and its end callback hands over to
 * DestroyFader.
 */
#include "content/splash_scene.h"

#include <algorithm>

#include "content/menu_scene_parts.h"
#include "content/survivors.h"
#include "content/ui_builder.h"
#include "platform/render/animation.h"
#include "platform/render/graphics.h"
#include "ui/destroy_fader.h"
#include "ui/potrait_kro_screneko.h"
#include "ui/rotationray.h"
#include "ui/splash.h"

namespace content {

namespace {
constexpr float kFadeSeconds = 0.6f;
// The first frame already shows the splash, under a veil that lifts.
constexpr float kVeil = 0.55f;
}

void buildSplashScene(eng::Scene& scene) {
  MenuFrame f = buildMenuFrame(scene, MenuFitRule::MainScreen);
  const MenuArt& art = *f.art;
  eng::Node& canvas = *f.canvas;

  addImage(canvas, "Hero", art.hero, {0, 176});
  addImage(canvas, "TitleRibbon", art.ribbon, {0, 34});
  addShadowedLabel(canvas, "Title", "Backgammon", {0, 38}, {740, 96}, 76, palette::kCream);
  addLabel(canvas, "Tagline", "The classic board game", {0, -44}, {600, 36}, text_size::kBody + 2, false,
           eng::Color::rgb8(236, 214, 176));
  eng::Node& spinner = addImage(canvas, "Spinner", art.spinner, {0, -160});
  spinner.addComponent<bg::rotationray>();

  // Out of the dark, then gone.
  eng::Node& fader = canvas.createChild("SplashFader");
  eng::RectTransform full = eng::RectTransform::stretch();
  full.sizeDelta = {40, 40};
  fader.setRect(full);
  auto& black = fader.addComponent<eng::ImageWidget>();
  // Starts at the alpha the track gives for t = 0, so the fade begins without a jump.
  black.color = {0, 0, 0, kVeil};
  black.raycastTarget = false;
  auto& fade = fader.addComponent<eng::Animation>();
  fade.length = kFadeSeconds;
  // Linear fade: at t = 0.3 the alpha is 0.55 * (1 - 0.5) = 0.275. The clamp stops it going
  // negative if t runs past the end.
  fade.tracks.push_back([](eng::Node& n, float t) {
    if (auto* img = n.getComponent<eng::ImageWidget>()) img->color.a = kVeil * (1 - std::clamp(t / kFadeSeconds, 0.0f, 1.0f));
  });
  auto& destroyer = fader.addComponent<bg::DestroyFader>();
  // Held weakly, so the callback does nothing if the destroyer is already gone.
  fade.onEnd = [d = destroyer.weakAs<bg::DestroyFader>()] {
    if (auto* c = d.get()) c->DestroyFadingObj();
  };

  scene.root().createChild("StartUp").addComponent<bg::PotraitKroScreneko>();  // no consent here
  scene.root().createChild("Splash").addComponent<bg::Splash>();
  ensureSurvivors(scene);
}

}  // namespace content
