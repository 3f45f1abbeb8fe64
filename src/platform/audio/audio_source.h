#pragma once
// Audio components. An AudioSource plays one clip at a time through the engine's audio
// back-end (play restarts it; stop ends it). The AudioListener's enabled switch mutes or
// unmutes everything.

#include "platform/audio/audio_backend.h"
#include "platform/scene/component.h"

namespace eng {

class AudioSource : public Component {
 public:
  AudioClipRef clip;
  float volume{1};
  bool loop{false};
  bool playOnAwake{false};
  void play();
  void stop();
  bool isPlaying() const;
  void setVolume(float v);

 protected:
  void start() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  VoiceId voice_{-1};
};

class AudioListener : public Component {
 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace eng
