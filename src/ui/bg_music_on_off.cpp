/*
 * Decides which music player survives a scene change and whether it sounds. awake settles the
 * first question, and start then acts on the outcome.
 */
#include "ui/bg_music_on_off.h"

#include "game/app_controller_back_gammon.h"
#include "game/statics.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"

namespace bg {
namespace {
[[maybe_unused]] const bool kResetRegistered = registerStaticsReset(&BgMusicOnOff::ResetStatics);
}  // namespace

void BgMusicOnOff::awake() {
  if (!isNotGamePlay) {
    BgMusicOnOff* living = instance.get();
    if (living && living != this) {
      node().destroy();
    } else {
      // A later newcomer finds this player through the instance and gives way to it.
      instance = weakAs<BgMusicOnOff>();
      node().markSurvivesSceneChange();
    }
  } else if (eng::Node* music = engine().findNode("BgMusic")) {
    // The name alone is not enough: game music may carry it too, so only a menu player is
    // destroyed.
    auto* menuMusic = music->getComponent<BgMusicOnOff>();
    if (menuMusic && !menuMusic->isNotGamePlay) music->destroy();
  }
  engine().screen().setOrientation(eng::Orientation::LandscapeLeft);
}

void BgMusicOnOff::start() {
  // A newcomer that gave way to the playing music never sounds.
  if (node().isDestroyed()) return;
  auto* source = node().getComponent<eng::AudioSource>();
  if (!source) return;
  if (AppController_BackGammon::isMusic)
    source->play();
  else
    source->stop();
}

}  // namespace bg
