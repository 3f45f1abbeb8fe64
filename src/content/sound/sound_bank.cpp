// Procedural sound effects. Struck objects (checkers, dice) are modelled as a few damped
// resonant modes excited by a very short noise transient: that is what makes a click read as
// wood or plastic rather than as a beep. Tonal sounds are additive partials with soft attacks.
#include "content/sound/sound_bank.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/sound/menu_music.h"
#include "content/sound/synth_dsp.h"

namespace content {
namespace {

using synth::Buffer;
using synth::Noise;

constexpr float kPeak = 0.7079f;  // -3 dBFS

// Shared last step: DC out, ends faded, level set.
eng::AudioClipRef finish(const char* name, Buffer buf, float fadeInSec, float fadeOutSec) {
  synth::removeDc(buf);
  synth::fadeIn(buf, fadeInSec);
  synth::fadeOut(buf, fadeOutSec);
  synth::normalizePeak(buf, kPeak);
  return synth::toClip(name, buf);
}

Buffer silence(float seconds) { return Buffer(static_cast<std::size_t>(synth::samplesFor(seconds)), 0.0f); }

// One knock of a checker: modes of a small hard disc, scaled in pitch and level.
void knock(Buffer& b, Noise& n, float at, float pitch, float level, float ring) {
  synth::addNoiseBurst(b, n, at, 0.002f, 0.0005f, 0.45f * level, 2500.0f);
  synth::addMode(b, at, 1240.0f * pitch, 0.0090f * ring, 1.00f * level);
  synth::addMode(b, at, 1905.0f * pitch, 0.0060f * ring, 0.65f * level);
  synth::addMode(b, at, 2690.0f * pitch, 0.0042f * ring, 0.45f * level);
  synth::addMode(b, at, 3370.0f * pitch, 0.0025f * ring, 0.25f * level);
  synth::addMode(b, at, 430.0f * pitch, 0.0070f * ring, 0.30f * level);  // body of the board
}

eng::AudioClipRef checkerClick(Noise& n) {
  Buffer b = silence(0.060f);
  knock(b, n, 0.0f, 1.0f, 1.0f, 1.0f);
  return finish("checkerClick", std::move(b), 0.0003f, 0.010f);
}

eng::AudioClipRef checkerFlight(Noise& n) {
  const float len = 0.350f;
  Buffer b = silence(len);
  // Two band-passed noise layers whose centres rise and fall with the swell: the body of the
  // whoosh and a quieter airy top. Coefficients are updated every 32 samples.
  synth::Biquad body = synth::Biquad::bandPass(600.0f, 0.9f);
  synth::Biquad air = synth::Biquad::bandPass(2400.0f, 1.4f);
  synth::Biquad soften = synth::Biquad::lowPass(5000.0f, 0.707f);
  const int count = static_cast<int>(b.size());
  for (int i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(count);
    // Asymmetric swell peaking a little before the middle: it arrives, then drifts away.
    const float swell = std::pow(t, 1.1f) * std::pow(1.0f - t, 1.7f) / 0.153f;
    if ((i & 31) == 0) {
      const float sweep = std::sin(synth::kPi * std::min(1.0f, t * 1.15f));
      body.setBandPass(480.0f + 1100.0f * sweep, 0.9f);
      air.setBandPass(1900.0f + 1800.0f * sweep, 1.4f);
    }
    const float x = n.white();
    const float y = body.process(x) + 0.35f * air.process(x);
    b[static_cast<std::size_t>(i)] = soften.process(y) * swell;
  }
  return finish("checkerFlight", std::move(b), 0.010f, 0.040f);
}

eng::AudioClipRef checkerHit(Noise& n) {
  Buffer b = silence(0.200f);
  knock(b, n, 0.000f, 0.92f, 1.00f, 1.3f);  // the hitting checker lands
  knock(b, n, 0.038f, 1.07f, 0.70f, 1.1f);  // and knocks the other one
  // Low thump: a sine sliding down from 150 to 70 Hz plus a puff of low noise.
  const int count = static_cast<int>(b.size());
  double phase = 0;
  synth::Biquad lp = synth::Biquad::lowPass(380.0f, 0.8f);
  for (int i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / synth::kRate;
    const float f = 70.0f + 80.0f * std::exp(-t / 0.030f);
    phase += 2.0 * synth::kPi * f / synth::kRate;
    const float attack = std::min(1.0f, t / 0.002f);
    const float env = attack * std::exp(-t / 0.045f);
    const float puff = lp.process(n.white()) * std::exp(-t / 0.025f);
    b[static_cast<std::size_t>(i)] += 0.85f * env * static_cast<float>(std::sin(phase)) + 0.6f * puff;
  }
  return finish("checkerHit", std::move(b), 0.0003f, 0.030f);
}

eng::AudioClipRef pointClick(Noise& n) {
  Buffer b = silence(0.050f);
  synth::addNoiseBurst(b, n, 0.0f, 0.0012f, 0.0003f, 0.35f, 3500.0f);
  // A light pluck near G6 with quickly dying overtones and a glassy edge.
  synth::addMode(b, 0.0f, 1568.0f, 0.0110f, 1.00f);
  synth::addMode(b, 0.0f, 3136.0f, 0.0050f, 0.35f);
  synth::addMode(b, 0.0f, 4704.0f, 0.0030f, 0.15f);
  synth::addMode(b, 0.0f, 3960.0f, 0.0018f, 0.25f);
  return finish("pointClick", std::move(b), 0.0003f, 0.008f);
}

eng::AudioClipRef dialogOpen() {
  Buffer b = silence(0.420f);
  synth::Partials bell;
  bell.amps = {1.0f, 0.22f, 0.07f, 0.03f};
  bell.decay = 0.17f;
  bell.decaySpread = 0.8f;
  bell.attack = 0.008f;
  bell.release = 0.060f;
  synth::addTone(b, 0.000f, 0.420f, 659.26f, 0.80f, bell);  // E5
  synth::addTone(b, 0.115f, 0.305f, 987.77f, 0.70f, bell);  // B5, a fifth above
  // A touch of room; its tail is cut by the clip's fade, which is what keeps the chime short.
  return finish("dialogOpen", synth::reverb(b, 0.30f, 0.5f, 0.5f, 0.0f), 0.002f, 0.050f);
}

// A die hitting something: a tiny hard cube rings high; `wood` adds the table's body.
void dieClick(Buffer& b, Noise& n, float at, float level, float wood) {
  const float f = n.uniform(2300.0f, 4200.0f);
  synth::addNoiseBurst(b, n, at, 0.0015f, 0.0004f, 0.5f * level, 2000.0f);
  synth::addMode(b, at, f, n.uniform(0.0025f, 0.0050f), 0.8f * level);
  synth::addMode(b, at, f * n.uniform(1.35f, 1.6f), n.uniform(0.0015f, 0.0030f), 0.45f * level);
  if (wood > 0) {
    synth::addMode(b, at, n.uniform(190.0f, 250.0f), 0.022f, 0.55f * level * wood);
    synth::addMode(b, at, n.uniform(640.0f, 820.0f), 0.010f, 0.35f * level * wood);
  } else {
    synth::addMode(b, at, n.uniform(760.0f, 920.0f), 0.008f, 0.25f * level);  // hollow of the cup
  }
}

eng::AudioClipRef diceRoll(Noise& n) {
  const float len = 0.900f;
  Buffer b = silence(len);
  const int clicks = n.range(10, 16);
  const int inCup = clicks / 2 + n.range(0, 1);
  // Shaken in the cup: knocks at uneven intervals, now and then two dice nearly together.
  float t = 0.004f;
  for (int i = 0; i < inCup; ++i) {
    dieClick(b, n, t, n.uniform(0.30f, 0.65f), 0.0f);
    const bool pair = n.uniform(0.0f, 1.0f) < 0.3f;
    t += pair ? n.uniform(0.007f, 0.014f) : n.uniform(0.030f, 0.080f);
  }
  // Thrown on the board: each die lands firmly, then bounces quicker and softer; the second
  // die arrives a moment after the first and the two interleave.
  const float boardStart = std::max(t + 0.060f, 0.42f);
  const int onBoard = clicks - inCup;
  struct Hit {
    float at, level;
  };
  std::vector<Hit> hits;
  for (int die = 0; die < 2; ++die) {
    const int bounces = die == 0 ? (onBoard + 1) / 2 : onBoard / 2;
    float at = boardStart + (die == 0 ? 0.0f : n.uniform(0.018f, 0.040f));
    float gap = n.uniform(0.100f, 0.140f);
    float level = die == 0 ? 1.0f : n.uniform(0.75f, 0.9f);
    for (int i = 0; i < bounces; ++i) {
      hits.push_back(Hit{at, level});
      at += gap * n.uniform(0.85f, 1.15f);
      gap *= n.uniform(0.74f, 0.88f);
      level *= n.uniform(0.58f, 0.76f);
    }
  }
  // Keep the last bounce clear of the clip's fade-out.
  constexpr float kLastBounce = 0.78f;
  float lastAt = boardStart;
  for (const Hit& h : hits) lastAt = std::max(lastAt, h.at);
  const float squeeze = lastAt > kLastBounce ? (kLastBounce - boardStart) / (lastAt - boardStart) : 1.0f;
  for (const Hit& h : hits) dieClick(b, n, boardStart + (h.at - boardStart) * squeeze, h.level, 1.0f);
  // Low noise beds: the rattle's hush inside the cup and the rumble of the board.
  synth::Biquad cup = synth::Biquad::bandPass(650.0f, 0.8f);
  synth::Biquad board = synth::Biquad::lowPass(260.0f, 0.7f);
  const int count = static_cast<int>(b.size());
  for (int i = 0; i < count; ++i) {
    const float s = static_cast<float>(i) / synth::kRate;
    const float cupEnv = s < boardStart ? std::sin(synth::kPi * s / boardStart) : 0.0f;
    const float boardEnv = s >= boardStart ? std::exp(-(s - boardStart) / 0.18f) : 0.0f;
    const float x = n.white();
    b[static_cast<std::size_t>(i)] += 0.10f * cupEnv * cup.process(x) + 0.35f * boardEnv * board.process(x);
  }
  return finish("diceRoll", std::move(b), 0.0005f, 0.060f);
}

}  // namespace

SoundBank makeSoundBank(std::uint32_t seed, bool withMusic) {
  // One independent stream per sound, so that changing one sound never changes the others.
  Noise click(seed * 7u + 1u), flight(seed * 7u + 2u), hit(seed * 7u + 3u), point(seed * 7u + 4u),
      dice(seed * 7u + 5u);
  SoundBank bank;
  bank.checkerClick = checkerClick(click);
  bank.checkerFlight = checkerFlight(flight);
  bank.checkerHit = checkerHit(hit);
  bank.pointClick = pointClick(point);
  bank.dialogOpen = dialogOpen();
  bank.diceRoll = diceRoll(dice);
  if (withMusic) bank.menuMusic = content::menuMusic();
  return bank;
}

}  // namespace content
