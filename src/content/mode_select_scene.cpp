/*
 * Builds a screen for choosing the play mode: a background and canvas fitted to the window, two
 * cards and a Play button. The window size gives the scale k, which selects the art.
 * ModeSelectStandIn does the work behind the buttons: the cards call Choose, the Play button calls
 * Play, and the loop gives it pointers to the card images and rings it restyles. The fit is
 * applied last, when the nodes it works on are in place.
 */
#include "content/mode_select_scene.h"

#include "content/art/art.h"
#include "content/game_art.h"
#include "content/mode_select_stand_in.h"
#include "content/scene_art_extra.h"
#include "content/screen_fit.h"
#include "content/ui_builder.h"
#include "game/app_controller_back_gammon.h"
#include "platform/engine.h"
#include "platform/input/controls.h"
#include "platform/render/canvas.h"

namespace content {

namespace {

using eng::Node;
using eng::Vec2;

constexpr Vec2 kCard{330, 300};

struct ModeArt {
  eng::ImageRef card, chosen, ring, ribbon;
};

// Keeps the pictures of one scale only: a call with another k repaints all four and overwrites the
// static that earlier returned references point at. The start value -1 matches no real scale, so
// the first call paints.
const ModeArt& modeArt(float k) {
  static float cachedFor = -1;
  static ModeArt art;
  if (cachedFor != k) {
    art = {makeModeCard(kCard, false, k), makeModeCard(kCard, true, k), makeDashedRing(170, k), makeRibbon({760, 96}, k)};
    cachedFor = k;
  }
  return art;
}

}  // namespace

void buildModeSelectScene(eng::Scene& scene) {
  eng::Engine* e = eng::Engine::current();
  const float sw = e ? static_cast<float>(e->screen().width()) : 1280;
  const float sh = e ? static_cast<float>(e->screen().height()) : 720;
  const float k = canvasScaleFor(sw, sh);
  auto art = gameArtFor(k);
  const ModeArt& mart = modeArt(k);

  Node& root = scene.root();
  Node& camNode = root.createChild("Main Camera");
  auto& cam = camNode.addComponent<eng::Camera>();
  cam.background = eng::Color::rgb8(12, 16, 14);
  Node& bgNode = root.createChild("Background");
  auto& bgSprite = bgNode.addComponent<eng::SpriteRenderer>();
  bgSprite.sprite = art->backgrounds[0];
  bgSprite.pixelsPerUnit = 1;

  Node& canvas = root.createChild("Canvas");
  canvas.addComponent<eng::Canvas>();
  auto& scaler = canvas.addComponent<eng::CanvasScaler>();
  auto& fit = canvas.addComponent<ScreenFit>();
  fit.scaler = &scaler;
  fit.camera = &cam;
  fit.background = &bgNode;

  addImage(canvas, "Ribbon", mart.ribbon, {0, 240});
  addLabel(canvas, "Title", "Backgammon", {0, 248}, {760, 70}, 48, true, palette::kCream);
  addLabel(canvas, "Subtitle", "Choose how to play", {0, 176}, {600, 30}, text_size::kBody, false, palette::kCream);

  // Added before the cards because their click handlers capture its address.
  auto& screen = canvas.addComponent<ModeSelectStandIn>();
  screen.cardImage = mart.card;
  screen.chosenImage = mart.chosen;
  const char* titles[2] = {"Against the computer", "Two players"};
  const char* hints[2] = {"You play the light checkers", "Take turns on this device"};
  for (int i = 0; i < 2; ++i) {
    // The cards are 330 wide, so centres at -190 and 190 leave a gap of 50 units between them.
    const float x = i == 0 ? -190.0f : 190.0f;
    ButtonSpec spec{mart.card, nullptr, "", 0, palette::kWhite, nullptr, {0, 0}};
    // i is copied into the handler, since the loop variable is gone by the time of a click. It is
    // the same index that Choose and the two arrays use: 0 for the computer, 1 for two players.
    Node& card = addButton(canvas, i == 0 ? "CardComputer" : "CardTwoPlayers", {x, 0}, spec,
                           [s = &screen, i] { s->Choose(i); });
    screen.cards[i] = card.getComponent<eng::ImageWidget>();
    Node& ring = addImage(card, "Ring", mart.ring, {0, 44});
    screen.rings[i] = &ring;
    // Emblem: the player's checker and the opponent (a die for the computer, a checker for a
    // second person).
    Node& a = addImage(card, "EmblemA", art->checkers[0], {-26, 44});
    a.setLocalScale({1.5f, 1.5f, 1});
    Node& b = addImage(card, "EmblemB", i == 0 ? art->dieFaces[4] : art->checkers[1], {30, 44});
    b.setLocalScale({i == 0 ? 1.3f : 1.5f, i == 0 ? 1.3f : 1.5f, 1});
    addLabel(card, "Title", titles[i], {0, -70}, {kCard.x - 30, 36}, text_size::kButton + 3, true, palette::kCream);
    addLabel(card, "Hint", hints[i], {0, -104}, {kCard.x - 30, 26}, text_size::kSmall, false,
             eng::Color::rgb8(226, 208, 176));
  }
  addButton(canvas, "PlayButton", {0, -208},
            ButtonSpec{art->primary, art->primaryPressed, "Play", text_size::kButton + 3, palette::kWhite, nullptr, {0, 0}},
            [s = &screen] { s->Play(); });
  // sw and sh are the values k was worked out from, so the layout and the art start from the same
  // window size.
  fit.apply(sw, sh);
}

}  // namespace content
