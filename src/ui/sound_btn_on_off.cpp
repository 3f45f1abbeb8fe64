/*
 * Keeps the switch App::isMusic, the music source and the button's image in agreement. The start
 * only reads the switch to choose the image; a press changes all three.
 */
#include "ui/sound_btn_on_off.h"

#include "game/app_controller_back_gammon.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/render/graphics.h"

namespace bg {

using App = AppController_BackGammon;

void SoundBtn_OnOff::start() {
  eng::Node* music = engine().findNode("BgMusic");
  BgSound = music ? music->getComponent<eng::AudioSource>() : nullptr;
  show(App::isMusic ? PlaySprite : PauseSprite);
}

void SoundBtn_OnOff::BackGround_SoundOff() {
  // The surviving music can have been ended since the start (a game-music scene in between).
  if (eng::Node* music = engine().findNode("BgMusic")) BgSound = music->getComponent<eng::AudioSource>();
  else BgSound = nullptr;
  // The switch and image flip even when no source was found, so the choice is kept without music
  // in the scene.
  if (App::isMusic) {
    if (BgSound) BgSound->stop();
    App::isMusic = false;
    show(PauseSprite);
  } else {
    if (BgSound) BgSound->play();
    App::isMusic = true;
    show(PlaySprite);
  }
}

void SoundBtn_OnOff::show(const eng::ImageRef& look) {
  // Without an ImageWidget on this node the look is skipped.
  if (auto* img = node().getComponent<eng::ImageWidget>()) img->image = look;
}

}  // namespace bg
