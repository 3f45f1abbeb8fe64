/*
 * Adds modes, noise bursts and tones into a buffer the caller has already sized, then conditions
 * that buffer and turns it into a clip. The generators mix on top of what is there and cut
 * whatever would run past the end. Noise and Biquad carry state between calls, so the order and
 * number of draws from a shared Noise decide the samples. Finishing depends on order too: DC
 * removal comes before the fades, because it can shift the ends off zero, and levelling after
 * them, because a fade can lower the peak.
 */
#include "content/sound/synth_dsp.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace content::synth {

int samplesFor(float seconds) { return static_cast<int>(std::lround(std::max(seconds, 0.0f) * kRate)); }

Noise::Noise(std::uint32_t seed) {
  // splitmix-style scramble so that neighbouring seeds give unrelated streams; never zero.
  std::uint32_t z = seed + 0x9E3779B9u;
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  z ^= z >> 16;
  // Zero is a fixed point of xorshift: white() would return -1 for ever, so that one case gets
  // another constant.
  state_ = z ? z : 0x6D2B79F5u;
}

float Noise::white() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;  // 24 bits → [-1, 1)
}

float Noise::uniform(float lo, float hi) { return lo + (hi - lo) * 0.5f * (white() + 1.0f); }

// Scales one draw from [0, 1) to the span and truncates: for 10 to 16 the span is 7, so a draw of
// 0.5 gives 10 + 3 = 13. When hi <= lo nothing is drawn and the stream does not advance.
int Noise::range(int lo, int hi) {
  if (hi <= lo) return lo;
  const int span = hi - lo + 1;
  return std::min(hi, lo + static_cast<int>(0.5f * (white() + 1.0f) * static_cast<float>(span)));
}

namespace {
struct Rbj {
  float cosw, alpha;
  Rbj(float freq, float q) {
    // Kept clear of zero and of half the sample rate, so that sin(w) and alpha stay positive and
    // the poles stay inside the unit circle.
    const float w = 2.0f * kPi * std::clamp(freq, 10.0f, kRate * 0.45f) / kRate;
    cosw = std::cos(w);
    alpha = std::sin(w) / (2.0f * std::max(q, 0.05f));
  }
};
}  // namespace

Biquad Biquad::lowPass(float freq, float q) {
  const Rbj r(freq, q);
  const float a0 = 1 + r.alpha;
  Biquad b;
  b.b0_ = (1 - r.cosw) / 2 / a0;
  b.b1_ = (1 - r.cosw) / a0;
  b.b2_ = b.b0_;
  b.a1_ = -2 * r.cosw / a0;
  b.a2_ = (1 - r.alpha) / a0;
  return b;
}

Biquad Biquad::highPass(float freq, float q) {
  const Rbj r(freq, q);
  const float a0 = 1 + r.alpha;
  Biquad b;
  b.b0_ = (1 + r.cosw) / 2 / a0;
  b.b1_ = -(1 + r.cosw) / a0;
  b.b2_ = b.b0_;
  b.a1_ = -2 * r.cosw / a0;
  b.a2_ = (1 - r.alpha) / a0;
  return b;
}

Biquad Biquad::bandPass(float freq, float q) {
  Biquad b;
  b.setBandPass(freq, q);
  return b;
}

// Replaces only the coefficients; the past inputs and outputs stay, so checkerFlight can retune
// every 32 samples without restarting the filter.
void Biquad::setBandPass(float freq, float q) {
  const Rbj r(freq, q);
  const float a0 = 1 + r.alpha;
  b0_ = r.alpha / a0;
  b1_ = 0;
  b2_ = -r.alpha / a0;
  a1_ = -2 * r.cosw / a0;
  a2_ = (1 - r.alpha) / a0;
}

float Biquad::process(float x) {
  const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return y;
}

void addMode(Buffer& out, float start, float freq, float decay, float amp) {
  // The factor 9.2 comes from e^-9.2, about 0.0001 or -80 dB. A decay of 0.009 s asks for about
  // 0.083 s, so in checkerClick's 0.060 s buffer the buffer's end cuts it first.
  const int s0 = samplesFor(start);
  // Stop once the mode is 80 dB down; nothing audible is lost.
  const int n = std::min(static_cast<int>(out.size()) - s0, samplesFor(decay * 9.2f) + 1);
  // A mode at or above half the sample rate would alias to a lower pitch, so it is dropped.
  if (n <= 0 || freq <= 0 || freq >= kRate / 2) return;
  // Recursive oscillator y[n] = 2cos(w) y[n-1] - y[n-2], seeded so that y[0] = sin(0) = 0,
  // times a recursive exponential decay.
  const double w = 2.0 * std::numbers::pi * freq / kRate;
  const double c = 2.0 * std::cos(w);
  double y1 = -std::sin(w), y2 = -std::sin(2.0 * w);
  const double k = std::exp(-1.0 / (static_cast<double>(decay) * kRate));
  double env = amp;
  for (int i = 0; i < n; ++i) {
    const double y = c * y1 - y2;
    y2 = y1;
    y1 = y;
    out[static_cast<std::size_t>(s0 + i)] += static_cast<float>(y * env);
    env *= k;
  }
}

// Draws one noise value per sample written, so a change of length also changes what later users of
// the same Noise receive. With length 0.002 and decay 0.0005 the envelope is down to e^-4, about
// 2%, when the burst stops.
void addNoiseBurst(Buffer& out, Noise& noise, float start, float length, float decay, float amp,
                   float highPassFreq) {
  const int s0 = samplesFor(start);
  const int n = std::min(static_cast<int>(out.size()) - s0, samplesFor(length));
  if (n <= 0) return;
  Biquad hp = Biquad::highPass(highPassFreq, 0.707f);
  const float k = std::exp(-1.0f / (decay * kRate));
  float env = amp;
  const int rise = std::max(1, samplesFor(0.0002f));  // 0.2 ms: sharp but not a single-sample step
  for (int i = 0; i < n; ++i) {
    const float r = i < rise ? static_cast<float>(i) / rise : 1.0f;
    out[s0 + i] += hp.process(noise.white()) * env * r;
    env *= k;
  }
}

void addTone(Buffer& out, float start, float length, float freq, float amp, const Partials& p) {
  const int s0 = samplesFor(start);
  const int n = std::min(static_cast<int>(out.size()) - s0, samplesFor(length));
  if (n <= 0) return;
  const int attack = std::max(1, samplesFor(p.attack));
  // The early return guarantees n >= 1, which std::clamp needs for its bounds to be in order; a
  // release longer than the tone shrinks to fit it.
  const int release = std::clamp(samplesFor(p.release), 1, n);
  // The attack and release gains are shared by all partials, so they are computed once; the last
  // sample has toEnd 0 and therefore gain 0.
  std::vector<float> shape(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    float e = 1.0f;
    if (i < attack) e *= 0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / attack);
    const int toEnd = n - 1 - i;
    if (toEnd < release) e *= 0.5f - 0.5f * std::cos(kPi * static_cast<float>(toEnd) / release);
    shape[static_cast<std::size_t>(i)] = e;
  }
  const int copies = p.detuneCents > 0 ? 2 : 1;
  for (std::size_t k = 0; k < p.amps.size(); ++k) {
    const float pf = freq * static_cast<float>(k + 1);
    if (pf >= kRate * 0.45f || p.amps[k] == 0.0f) continue;
    // Higher partials die sooner: dialogOpen's decay 0.17 and spread 0.8 give 0.17, 0.094, 0.065
    // and 0.05 s.
    const double tau = p.decay / (1.0 + p.decaySpread * static_cast<double>(k));
    const double kd = std::exp(-1.0 / (tau * kRate));
    for (int c = 0; c < copies; ++c) {
      const double cents = copies == 1 ? 0.0 : (c == 0 ? -p.detuneCents : p.detuneCents);
      // There are 1200 cents to an octave: at 440 Hz, 5 cents each way puts the copies about 1.3
      // Hz off, so they beat at roughly 2.5 Hz.
      const double f = pf * std::pow(2.0, cents / 1200.0);
      const double w = 2.0 * std::numbers::pi * f / kRate;
      // Complex rotation keeps the oscillator exact over many seconds.
      const double cr = std::cos(w), ci = std::sin(w);
      double re = 1.0, im = 0.0;
      double env = amp * p.amps[k] / copies;
      for (int i = 0; i < n; ++i) {
        out[static_cast<std::size_t>(s0 + i)] += static_cast<float>(im * env) * shape[static_cast<std::size_t>(i)];
        const double nr = re * cr - im * ci;
        im = re * ci + im * cr;
        re = nr;
        env *= kd;
        if ((i & 1023) == 1023) {  // renormalise against rounding drift
          const double m = std::sqrt(re * re + im * im);
          re /= m;
          im /= m;
        }
      }
    }
  }
}

void fadeIn(Buffer& buf, float seconds) {
  const int n = std::min(static_cast<int>(buf.size()), samplesFor(seconds));
  for (int i = 0; i < n; ++i) buf[static_cast<std::size_t>(i)] *= 0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / n);
}

// Walks inwards from the end, so the last sample becomes exactly zero. A fade of zero samples
// skips the loop and with it the division by n.
void fadeOut(Buffer& buf, float seconds) {
  const int size = static_cast<int>(buf.size());
  const int n = std::min(size, samplesFor(seconds));
  for (int i = 0; i < n; ++i)
    buf[static_cast<std::size_t>(size - 1 - i)] *= 0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / n);
}

void removeDc(Buffer& buf) {
  if (buf.empty()) return;
  const float r = std::exp(-2.0f * kPi * 20.0f / kRate);
  auto pass = [&](auto begin, auto end) {
    float xPrev = 0, yPrev = 0;
    for (auto it = begin; it != end; ++it) {
      const float y = *it - xPrev + r * yPrev;
      // The filter works in place, so the input must be saved before the output overwrites it.
      xPrev = *it;
      yPrev = y;
      *it = y;
    }
  };
  pass(buf.begin(), buf.end());
  pass(buf.rbegin(), buf.rend());
  const double mean = std::accumulate(buf.begin(), buf.end(), 0.0) / static_cast<double>(buf.size());
  for (float& s : buf) s -= static_cast<float>(mean);
}

void normalizePeak(Buffer& buf, float peak) {
  float m = 0;
  for (const float s : buf) m = std::max(m, std::fabs(s));
  if (m <= 1e-9f) return;
  const float g = peak / m;
  for (float& s : buf) s *= g;
}

Buffer reverb(const Buffer& dry, float wet, float roomSize, float damp, float tailSeconds) {
  // Freeverb's tunings (at 44.1 kHz), mono.
  static constexpr int kComb[] = {1116, 1188, 1277, 1356, 1422, 1491};
  static constexpr int kAllpass[] = {556, 441, 341};
  Buffer out(dry.size() + static_cast<std::size_t>(samplesFor(tailSeconds)), 0.0f);
  struct Comb {
    std::vector<float> line;
    std::size_t pos{0};
    float store{0};
  };
  std::vector<Comb> combs;
  for (const int d : kComb) combs.push_back(Comb{std::vector<float>(static_cast<std::size_t>(d), 0.0f)});
  std::vector<std::vector<float>> aps;
  std::vector<std::size_t> apPos(std::size(kAllpass), 0);
  for (const int d : kAllpass) aps.emplace_back(static_cast<std::size_t>(d), 0.0f);
  // Stays between 0.7 and 0.98, below 1, so the tail dies away; a roomSize of 0.5 gives 0.84.
  const float feedback = 0.7f + 0.28f * std::clamp(roomSize, 0.0f, 1.0f);
  const float gainIn = 0.045f;  // Freeverb's input gain times its wet scale
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float x = i < dry.size() ? dry[i] : 0.0f;
    float acc = 0;
    for (Comb& c : combs) {
      const float y = c.line[c.pos];
      // A one-pole low-pass inside the loop: each trip round the comb loses more treble, and a
      // larger damp darkens the tail faster.
      c.store = y * (1 - damp) + c.store * damp;
      c.line[c.pos] = x * gainIn + c.store * feedback;
      c.pos = (c.pos + 1) % c.line.size();
      acc += y;
    }
    for (std::size_t a = 0; a < aps.size(); ++a) {
      // A reference into the delay line: the old value is read for the output before the new one
      // replaces it.
      float& slot = aps[a][apPos[a]];
      const float y = slot - acc;
      slot = acc + slot * 0.5f;
      apPos[a] = (apPos[a] + 1) % aps[a].size();
      acc = y;
    }
    out[i] = x + wet * acc;
  }
  return out;
}

eng::AudioClipRef toClip(std::string name, const Buffer& buf) {
  auto clip = std::make_shared<eng::AudioClip>();
  clip->name = std::move(name);
  clip->samples.reserve(buf.size());
  for (const float s : buf) {
    // Scaling by 32767 keeps both signs symmetric, so -32768 is never produced; a peak of 0.7079
    // becomes 23196.
    const float v = std::clamp(s, -1.0f, 1.0f) * 32767.0f;
    clip->samples.push_back(static_cast<std::int16_t>(std::lround(v)));
  }
  return clip;
}

}  // namespace content::synth
