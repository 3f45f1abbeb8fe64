/*
 * Plays a component's clip through the engine's audio backend and keeps the voice handle in
 * voice_, where -1 means none. The node's own engine is preferred, with the current one as
 * fallback.
 */
#include "platform/audio/audio_source.h"

#include "platform/engine.h"

namespace eng {

void AudioSource::play() {
  Engine* e = node().engine() ? node().engine() : Engine::current();
  if (!e || !clip) return;
  // Without this the old voice would play on with its handle overwritten, out of reach of stop.
  if (voice_ >= 0) e->audio().stop(voice_);
  voice_ = e->audio().play(clip, volume, loop);
}

void AudioSource::stop() {
  Engine* e = node().engine() ? node().engine() : Engine::current();
  if (e && voice_ >= 0) e->audio().stop(voice_);
  voice_ = -1;
}

bool AudioSource::isPlaying() const {
  Engine* e = node().engine() ? node().engine() : Engine::current();
  return e && voice_ >= 0 && e->audio().isPlaying(voice_);
}

void AudioSource::setVolume(float v) {
  // Kept even when nothing is playing, so the next play starts at this volume.
  volume = v;
  Engine* e = node().engine() ? node().engine() : Engine::current();
  if (e && voice_ >= 0) e->audio().setVolume(voice_, v);
}

void AudioSource::start() {
  if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }
void AudioSource::onDestroy() { stop(); }

void AudioListener::onEnable() { engine().audio().setListenerEnabled(true); }
void AudioListener::onDisable() { engine().audio().setListenerEnabled(false); }

}  // namespace eng
