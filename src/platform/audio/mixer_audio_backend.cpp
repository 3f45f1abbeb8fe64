// SDL2_mixer back-end. Clips are converted once to the device's output format and cached by the
// clip they came from (a weak reference, so a dropped clip frees its chunk on the next lookup).
// Voices map to mixer channels; a voice id stays bound to its channel only until that channel
// is handed to another voice, so an old id never reports or controls a newer sound.
//
// Only one mixer back-end should exist at a time: SDL_mixer's channels are process-wide.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/log/log.h"

namespace eng {
namespace {

constexpr int kChannels = 16;

int toMixVolume(float v) {
  if (!(v > 0.0f)) return 0;  // NaN and negatives are silence
  return static_cast<int>(std::lround(std::min(v, 1.0f) * MIX_MAX_VOLUME));
}

class MixerAudioBackend : public AudioBackend {
 public:
  MixerAudioBackend() { channelVoice_.assign(kChannels, -1); }

  // Opens the device; false (with the mixer closed again) when it cannot be opened.
  bool open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      logWarn(std::string("audio: no audio subsystem: ") + SDL_GetError());
      return false;
    }
    if (Mix_OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
      logWarn(std::string("audio: cannot open the audio device: ") + Mix_GetError());
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    if (Mix_QuerySpec(&freq_, &format_, &outChannels_) == 0) {
      logWarn(std::string("audio: device opened but reports no format: ") + Mix_GetError());
      Mix_CloseAudio();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    Mix_AllocateChannels(kChannels);
    opened_ = true;
    return true;
  }

  ~MixerAudioBackend() override {
    if (!opened_) return;
    Mix_HaltChannel(-1);
    for (auto& [key, entry] : cache_) Mix_FreeChunk(entry.chunk);
    cache_.clear();
    Mix_MasterVolume(MIX_MAX_VOLUME);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  VoiceId play(const AudioClipRef& clip, float volume, bool loop) override {
    if (!clip || clip->samples.empty()) return -1;
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return -1;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) {
      if (channel >= kChannels) Mix_HaltChannel(channel);
      logDebug("audio: no free channel for " + clip->name);
      return -1;
    }
    Mix_Volume(channel, toMixVolume(volume));
    const VoiceId voice = next_++;
    channelVoice_[channel] = voice;
    return voice;
  }

  void stop(VoiceId voice) override {
    const int c = channelOf(voice);
    if (c >= 0) {
      Mix_HaltChannel(c);
      channelVoice_[c] = -1;
    }
  }

  void setVolume(VoiceId voice, float volume) override {
    const int c = channelOf(voice);
    if (c >= 0) Mix_Volume(c, toMixVolume(volume));
  }

  bool isPlaying(VoiceId voice) const override {
    const int c = channelOf(voice);
    return c >= 0 && Mix_Playing(c) != 0;
  }

  // The master volume mutes every channel while leaving each channel's own volume as set,
  // so re-enabling brings back the mix exactly as it was.
  void setListenerEnabled(bool enabled) override { Mix_MasterVolume(enabled ? MIX_MAX_VOLUME : 0); }

 private:
  struct Entry {
    std::weak_ptr<const AudioClip> clip;
    Mix_Chunk* chunk{nullptr};
    std::vector<Uint8> data;  // the chunk's samples; Mix_QuickLoad_RAW does not copy
  };

  int channelOf(VoiceId voice) const {
    if (voice < 0) return -1;
    const auto it = std::find(channelVoice_.begin(), channelVoice_.end(), voice);
    return it == channelVoice_.end() ? -1 : static_cast<int>(it - channelVoice_.begin());
  }

  Mix_Chunk* chunkFor(const AudioClipRef& clip) {
    dropExpired();
    const auto it = cache_.find(clip.get());
    if (it != cache_.end()) return it->second.chunk;
    Entry e;
    e.clip = clip;
    if (!convert(*clip, e.data)) return nullptr;
    e.chunk = Mix_QuickLoad_RAW(e.data.data(), static_cast<Uint32>(e.data.size()));
    if (!e.chunk) {
      logWarn("audio: cannot make a chunk for " + clip->name + ": " + Mix_GetError());
      return nullptr;
    }
    Mix_Chunk* chunk = e.chunk;
    cache_.emplace(clip.get(), std::move(e));
    return chunk;
  }

  // A clip that is gone may have its address reused by a new one; forget its chunk first.
  void dropExpired() {
    for (auto it = cache_.begin(); it != cache_.end();) {
      if (it->second.clip.expired()) {
        Mix_FreeChunk(it->second.chunk);  // halts any channel still playing it
        it = cache_.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Mono s16 at the clip rate → whatever the device ended up with (normally interleaved
  // stereo s16 at 44.1 kHz, in which case this is a plain duplication of each sample).
  bool convert(const AudioClip& clip, std::vector<Uint8>& out) const {
    const std::size_t inBytes = clip.samples.size() * sizeof(std::int16_t);
    SDL_AudioCVT cvt;
    const int rc = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, AudioClip::kSampleRate, format_,
                                     static_cast<Uint8>(outChannels_), freq_);
    if (rc < 0) {
      logWarn(std::string("audio: cannot convert ") + clip.name + ": " + SDL_GetError());
      return false;
    }
    out.assign(inBytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)), 0);
    std::memcpy(out.data(), clip.samples.data(), inBytes);
    if (rc == 0) return true;  // already in device format
    cvt.buf = out.data();
    cvt.len = static_cast<int>(inBytes);
    if (SDL_ConvertAudio(&cvt) != 0) {
      logWarn(std::string("audio: cannot convert ") + clip.name + ": " + SDL_GetError());
      return false;
    }
    out.resize(static_cast<std::size_t>(cvt.len_cvt));
    return true;
  }

  bool opened_{false};
  int freq_{AudioClip::kSampleRate};
  Uint16 format_{AUDIO_S16SYS};
  int outChannels_{2};
  std::map<const AudioClip*, Entry> cache_;
  std::vector<VoiceId> channelVoice_;
  VoiceId next_{1};
};

}  // namespace

std::unique_ptr<AudioBackend> makeMixerAudioBackend() {
  auto mixer = std::make_unique<MixerAudioBackend>();
  if (mixer->open()) return mixer;
  return std::make_unique<NullAudioBackend>();  // no audio device: play nothing
}

}  // namespace eng
