/*
 * Keeps no choice of its own: a card press writes the shared App::gamePlayMode and show() restyles
 * both cards and rings from it, so a mode set before the scene opened shows up too.
 */
#include "content/mode_select_stand_in.h"

#include "game/app_controller_back_gammon.h"
#include "game/scene_index.h"
#include "platform/engine.h"

namespace content {

using App = bg::AppController_BackGammon;

void ModeSelectStandIn::awake() { show(); }

void ModeSelectStandIn::Choose(int card) {
  App::gamePlayMode = card == 0 ? App::PlayMode::AI : App::PlayMode::MULTI_PLAYER;
  show();
}

void ModeSelectStandIn::Play() { engine().loadScene(bg::SceneIndex::Game); }

void ModeSelectStandIn::show() {
  // Any mode other than AI lights the second card.
  const int chosen = App::gamePlayMode == App::PlayMode::AI ? 0 : 1;
  for (int i = 0; i < 2; ++i) {
    if (cards[i]) cards[i]->image = i == chosen ? chosenImage : cardImage;
    if (rings[i]) rings[i]->setActive(i == chosen);
  }
}

void ModeSelectStandIn::update(float dt) {
  if (engine().input().backDown) {
    engine().quit();
    return;
  }
  angle_ -= 40 * dt;
  for (auto* r : rings)
    if (r) r->setLocalRotation(angle_);
}

}  // namespace content
