#pragma once
// The small signal toolkit behind the game's synthesised sounds. Everything renders into mono
// float buffers at the engine's clip rate, in [-1, 1] before the final level step, and is
// deterministic: the noise source is a fixed-algorithm generator, never std::random_device or a
// library distribution, so a seed gives the same samples on every machine.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace content::synth {

using Buffer = std::vector<float>;
constexpr float kRate = static_cast<float>(eng::AudioClip::kSampleRate);
constexpr float kPi = 3.14159265358979f;

// Whole samples in `seconds` (rounded to nearest).
int samplesFor(float seconds);

// A deterministic noise and choice source (xorshift32 with a scrambled seed).
class Noise {
 public:
  explicit Noise(std::uint32_t seed);
  float white();                        // uniform in [-1, 1)
  float uniform(float lo, float hi);    // uniform in [lo, hi)
  int range(int lo, int hi);            // uniform in [lo, hi], both inclusive

 private:
  std::uint32_t state_{};
};

// RBJ biquad. Coefficients can be changed while running (for sweeps) without resetting state.
class Biquad {
 public:
  static Biquad lowPass(float freq, float q);
  static Biquad highPass(float freq, float q);
  static Biquad bandPass(float freq, float q);  // 0 dB peak gain
  void setBandPass(float freq, float q);
  float process(float x);

 private:
  float b0_{1}, b1_{}, b2_{}, a1_{}, a2_{};
  float x1_{}, x2_{}, y1_{}, y2_{};
};

// Adds a damped sinusoid (one resonant mode of a struck body) starting at `start` seconds.
// It begins at phase zero, so its onset is click-free; `decay` is the 1/e time in seconds.
void addMode(Buffer& out, float start, float freq, float decay, float amp);

// Adds a short burst of filtered noise (the contact transient of a hit) at `start` seconds.
void addNoiseBurst(Buffer& out, Noise& noise, float start, float length, float decay, float amp,
                   float highPassFreq);

// A tone built from harmonic partials: partial k (1-based) has amplitude amps[k-1] and decays
// with time constant decay / (1 + decaySpread * (k - 1)); attack is a raised-cosine rise and the
// tone is faded to zero over `release` seconds before start + length.
struct Partials {
  std::vector<float> amps;
  float decay{1.0f};
  float decaySpread{0.0f};
  float attack{0.005f};
  float release{0.05f};
  float detuneCents{0.0f};  // > 0 adds a second, detuned copy of every partial (chorus)
};
void addTone(Buffer& out, float start, float length, float freq, float amp, const Partials& p);

// Raised-cosine fades at the buffer's ends.
void fadeIn(Buffer& buf, float seconds);
void fadeOut(Buffer& buf, float seconds);

// Removes DC and subsonic drift (a first-order high-pass near 20 Hz, run forward then
// backward so that it adds no phase smear to transients), then subtracts any leftover mean.
void removeDc(Buffer& buf);

// Scales so that the largest absolute sample equals `peak` (linear). Silent buffers stay silent.
void normalizePeak(Buffer& buf, float peak);

// A small mono room (four damped combs into two all-passes). Returns dry + wet with
// `tailSeconds` extra at the end.
Buffer reverb(const Buffer& dry, float wet, float roomSize, float damp, float tailSeconds);

// Converts to 16-bit with rounding and hard limits (normalisation should already keep it in range).
eng::AudioClipRef toClip(std::string name, const Buffer& buf);

}  // namespace content::synth
