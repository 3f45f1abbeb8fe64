// The recording back-end keeps no time: a voice counts as playing from play() until stop(),
// looped or not. Tests that need a clip to "finish" stop it themselves.
#include <algorithm>

#include "platform/audio/audio_backend.h"

namespace eng {

VoiceId RecordingAudioBackend::play(const AudioClipRef& clip, float volume, bool loop) {
  if (!clip) return -1;
  plays.push_back(Play{clip->name, volume, loop});
  const VoiceId v = next_++;
  playing.push_back(v);
  return v;
}

void RecordingAudioBackend::stop(VoiceId voice) {
  playing.erase(std::remove(playing.begin(), playing.end(), voice), playing.end());
}

void RecordingAudioBackend::setVolume(VoiceId /*voice*/, float /*volume*/) {
  // Volume changes are not part of the record; only plays are.
}

bool RecordingAudioBackend::isPlaying(VoiceId voice) const {
  return std::find(playing.begin(), playing.end(), voice) != playing.end();
}

}  // namespace eng
