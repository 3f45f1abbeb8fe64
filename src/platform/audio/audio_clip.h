#pragma once
// A sound in memory: mono signed 16-bit PCM at a fixed sample rate. Clips are made by the
// game's own synthesiser (or decoded) once and shared by every source that plays them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct AudioClip {
  static constexpr int kSampleRate = 44100;
  std::string name;
  std::vector<std::int16_t> samples;  // mono, kSampleRate samples per second
  float seconds() const { return static_cast<float>(samples.size()) / kSampleRate; }
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace eng
