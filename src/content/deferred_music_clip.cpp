/*
 * Waits until the frame count reaches 1, then runs once and disables itself.
 */
#include "content/deferred_music_clip.h"

#include "content/survivors.h"
#include "game/app_controller_back_gammon.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"

namespace content {

void DeferredMusicClip::update(float) {
  if (done_ || engine().frameCount() < 1) return;
  done_ = true;
  setEnabled(false);  // nothing more to do
  auto* source = node().getComponent<eng::AudioSource>();
  // A clip already on the source is kept, and its playback is left alone.
  if (!source || source->clip) return;
  source->clip = menuMusicClip();
  if (bg::AppController_BackGammon::isMusic) source->play();
}

}  // namespace content
