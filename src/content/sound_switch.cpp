#include "content/sound_switch.h"

#include "game/app_controller_back_gammon.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"

namespace content {

using App = bg::AppController_BackGammon;

void SoundSwitch::Toggle() {
  App::isMusic = !App::isMusic;
  if (!App::isMusic)
    if (eng::Node* n = engine().findNode("MySounds"))
      if (auto* src = n->getComponent<eng::AudioSource>()) src->stop();
  // The menu music plays on through the game: the one switch governs it here too.
  if (eng::Node* n = engine().findNode("BgMusic"))
    if (auto* music = n->getComponent<eng::AudioSource>()) {
      if (App::isMusic)
        music->play();
      else
        music->stop();
    }
  sync();
}

void SoundSwitch::sync() {
  if (icon) icon->image = App::isMusic ? onIcon : offIcon;
  if (label) label->text = App::isMusic ? onText : offText;
}

}  // namespace content
