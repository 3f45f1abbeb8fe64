#pragma once
// Where sounds end up. Audio sources (scene components) play clips through the backend the
// engine was given: SDL2_mixer in the game, a recording backend in tests and headless runs.
// Voices are small integer handles; a finished voice reads as not playing.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace eng {

using VoiceId = int;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts the clip; returns a voice handle (or -1 when nothing could play).
  virtual VoiceId play(const AudioClipRef& clip, float volume, bool loop) = 0;
  virtual void stop(VoiceId voice) = 0;
  virtual void setVolume(VoiceId voice, float volume) = 0;
  virtual bool isPlaying(VoiceId voice) const = 0;
  // The listener: when disabled, everything is silent (voices keep running).
  virtual void setListenerEnabled(bool enabled) = 0;
  virtual void pump() {}
};

// SDL2_mixer on the default device; falls back to a silent backend (with a log line) when no
// audio device can be opened.
std::unique_ptr<AudioBackend> makeMixerAudioBackend();

// Records every play with the clip's name, the volume and the loop flag.
class RecordingAudioBackend : public AudioBackend {
 public:
  struct Play {
    std::string clip;
    float volume;
    bool loop;
  };
  VoiceId play(const AudioClipRef& clip, float volume, bool loop) override;
  void stop(VoiceId voice) override;
  void setVolume(VoiceId voice, float volume) override;
  bool isPlaying(VoiceId voice) const override;
  void setListenerEnabled(bool enabled) override { listenerEnabled = enabled; }
  std::vector<Play> plays;
  std::vector<VoiceId> playing;
  bool listenerEnabled{true};

 private:
  VoiceId next_{1};
};

}  // namespace eng

namespace eng {
// Plays nothing (headless runs): voices are never playing.
class NullAudioBackend : public AudioBackend {
 public:
  VoiceId play(const AudioClipRef&, float, bool) override { return -1; }
  void stop(VoiceId) override {}
  void setVolume(VoiceId, float) override {}
  bool isPlaying(VoiceId) const override { return false; }
  void setListenerEnabled(bool) override {}
};
}  // namespace eng
