// The menu music. Everything is rendered into one loop buffer of exactly twelve bars: notes are
// added modulo the loop length (a release that runs past the end sounds at the start, as it
// would on the next time round), and every effect with memory (chorus, filters, room) is run
// over the loop repeated until its start-up transient has died away, keeping the last period.
// Low-frequency modulations complete whole cycles per loop. The result is exactly periodic.
#include "content/sound/menu_music.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>
#include <numeric>
#include <vector>

#include "content/sound/synth_dsp.h"
#include "content/sound/wav_file.h"
#include "platform/log/log.h"
#include "platform/runtime/install_dirs.h"

namespace content {
namespace {

using synth::Buffer;

// 72 beats a minute makes a beat exactly 36750 samples, so bars and the loop are whole samples.
constexpr int kBeat = eng::AudioClip::kSampleRate * 60 / 72;
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 12;
constexpr int kLoop = kBeat * kBeatsPerBar * kBars;  // 1 764 000 samples: 40 s
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr float kPeak = 0.7079f;  // -3 dBFS, like the effects

static_assert(eng::AudioClip::kSampleRate * 60 % 72 == 0, "a beat must be a whole number of samples");

double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
int beatsToSamples(double beats) { return static_cast<int>(std::lround(beats * kBeat)); }
int at(int bar, double beat) { return bar * kBeatsPerBar * kBeat + beatsToSamples(beat); }

// Raised-cosine ramps: smooth in value and slope at both ends, so no envelope edge clicks.
double rise(double x) { return x <= 0 ? 0.0 : x >= 1 ? 1.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * x); }

// Adds `note` (its own buffer, starting at sample 0) into the loop at `start`, wrapping.
void addWrapped(Buffer& loop, int start, const Buffer& note, float gain) {
  const std::size_t n = loop.size();
  std::size_t i = static_cast<std::size_t>(((start % kLoop) + kLoop) % kLoop);
  for (const float s : note) {
    loop[i] += s * gain;
    if (++i == n) i = 0;
  }
}

// Envelope shared by the sustained voices: raised-cosine attack, an optional fall to a sustain
// level, and a raised-cosine release after `hold` samples.
struct Env {
  double attack;   // seconds
  double decay;    // 1/e time towards `sustain`, seconds (0: none)
  double sustain;  // level after the decay
  double release;  // seconds
};
Buffer envelope(int hold, const Env& e) {
  const int rel = std::max(1, synth::samplesFor(static_cast<float>(e.release)));
  Buffer out(static_cast<std::size_t>(hold + rel));
  const double rate = synth::kRate;
  for (int i = 0; i < hold + rel; ++i) {
    const double t = i / rate;
    double v = rise(t / e.attack);
    if (e.decay > 0) v *= e.sustain + (1.0 - e.sustain) * std::exp(-t / e.decay);
    if (i >= hold) v *= 1.0 - rise(static_cast<double>(i - hold) / rel);
    out[static_cast<std::size_t>(i)] = static_cast<float>(v);
  }
  return out;
}

// Sum of harmonic partials under an envelope. Each partial runs on a complex rotation (exact
// over long notes); `detuneCents` adds a second copy of each, spread either side.
void partials(Buffer& out, double freq, const std::vector<double>& amps, const Buffer& env, double detuneCents,
              double phaseSeed) {
  const int copies = detuneCents > 0 ? 2 : 1;
  for (std::size_t k = 0; k < amps.size(); ++k) {
    const double pf = freq * static_cast<double>(k + 1);
    if (pf > 9000.0 || amps[k] == 0) continue;  // nothing bright: the music stays mellow
    for (int c = 0; c < copies; ++c) {
      const double cents = copies == 1 ? 0.0 : (c == 0 ? -detuneCents : detuneCents);
      const double w = kTwoPi * pf * std::pow(2.0, cents / 1200.0) / synth::kRate;
      const double cr = std::cos(w), ci = std::sin(w);
      // Partials start at different phases: a softer, less buzzy sum than all at zero.
      const double ph = phaseSeed * static_cast<double>(k * 2 + static_cast<std::size_t>(c) + 1);
      double re = std::cos(ph), im = std::sin(ph);
      const double a = amps[k] / copies;
      for (std::size_t i = 0; i < env.size(); ++i) {
        out[i] += static_cast<float>(im * a) * env[i];
        const double nr = re * cr - im * ci;
        im = re * ci + im * cr;
        re = nr;
        if ((i & 1023) == 1023) {
          const double m = std::sqrt(re * re + im * im);
          re /= m;
          im /= m;
        }
      }
    }
  }
}

// ---- the instruments ----

// Warm pad: a gently rolled-off saw spectrum, two detuned copies, slow swell and long release.
Buffer padTone(double note, int hold, double release) {
  const Buffer env = envelope(hold, {0.9, 0, 1, release});
  Buffer out(env.size(), 0.0f);
  partials(out, midiHz(note), {1.0, 0.42, 0.22, 0.12, 0.07, 0.04}, env, 6.0, 0.37 + note * 0.11);
  return out;
}

// Flute-like melody voice: a nearly pure tone with a little second and third harmonic, a
// breathy attack, and a vibrato that fades in once the note is established.
Buffer fluteTone(double note, int hold, synth::Noise& noise) {
  const Buffer env = envelope(hold, {0.07, 0.6, 0.82, 0.35});
  Buffer out(env.size(), 0.0f);
  const double f = midiHz(note);
  synth::Biquad breath = synth::Biquad::bandPass(static_cast<float>(f * 2.0), 2.5f);
  double phase = 0;
  for (std::size_t i = 0; i < env.size(); ++i) {
    const double t = static_cast<double>(i) / synth::kRate;
    const double vib = 1.0 + 0.0045 * rise((t - 0.25) / 0.4) * std::sin(kTwoPi * 5.0 * t);
    phase += kTwoPi * f * vib / synth::kRate;
    const double tone = std::sin(phase) + 0.18 * std::sin(2 * phase + 0.6) + 0.06 * std::sin(3 * phase + 1.1);
    // Breath: strongest in the first moments of the note, then a faint constant air.
    const double air = (0.05 + 0.25 * std::exp(-t / 0.05)) * breath.process(noise.white());
    out[i] = static_cast<float>((tone + air) * env[i]);
  }
  return out;
}

// Soft electric piano: two-operator FM (ratio 1:1) whose brightness fades quickly, as a struck
// tine's does, with a 6 ms raised-cosine attack so the strike is round rather than sharp.
Buffer pianoTone(double note, int hold) {
  const Buffer env = envelope(hold, {0.006, 1.4, 0.0, 0.4});
  Buffer out(env.size(), 0.0f);
  const double f = midiHz(note);
  const double w = kTwoPi * f / synth::kRate;
  for (std::size_t i = 0; i < env.size(); ++i) {
    const double t = static_cast<double>(i) / synth::kRate;
    const double index = 0.15 + 1.1 * std::exp(-t / 0.35);
    const double x = static_cast<double>(i) * w;
    out[i] = static_cast<float>(std::sin(x + index * std::sin(x)) * env[i]);
  }
  return out;
}

// Warm bass: fundamental with a touch of second and third harmonic (so small speakers still
// carry the line), a round attack and a slow settle.
Buffer bassTone(double note, int hold) {
  const Buffer env = envelope(hold, {0.025, 0.9, 0.7, 0.3});
  Buffer out(env.size(), 0.0f);
  partials(out, midiHz(note), {1.0, 0.35, 0.1}, env, 0.0, 0.0);
  return out;
}

// ---- the score ----
// Bars 1-4 state the tune, 5-8 answer it a little higher with the piano doubling the melody,
// 9-12 turn to the relative minor with longer notes and breathe out on the dominant, which
// leads back to the tonic at the top of the loop.

struct Chord {
  int bar;
  double beat, beats;
  int bass;
  std::vector<int> pad;
  double release{1.6};  // seconds the pad takes to fade after the chord
};
const std::vector<Chord> kChords = {
    {0, 0, 4, 41, {53, 57, 60, 64}},   // Fmaj7
    {1, 0, 4, 38, {50, 57, 60, 65}},   // Dm7
    {2, 0, 4, 46, {53, 57, 58, 62}},   // Bbmaj7
    {3, 0, 2, 36, {53, 55, 60, 65}},   // Csus4
    {3, 2, 2, 36, {52, 55, 60, 64}},   // C
    {4, 0, 4, 41, {53, 57, 60, 64}},   // Fmaj7
    {5, 0, 4, 45, {52, 55, 60, 64}},   // Am7
    {6, 0, 2, 46, {53, 57, 58, 62}},   // Bbmaj7
    {6, 2, 2, 43, {53, 58, 62, 65}},   // Gm7
    {7, 0, 2, 36, {53, 55, 58, 60}},   // C7sus4
    {7, 2, 2, 36, {52, 55, 58, 60}},   // C7
    {8, 0, 4, 38, {53, 57, 60, 62}},   // Dm7
    {9, 0, 4, 46, {50, 53, 57, 60}},   // Bbmaj9
    {10, 0, 4, 43, {53, 57, 58, 62}},  // Gm9
    {11, 0, 2, 36, {53, 55, 60, 65}},  // Csus4
    {11, 2, 1.25, 36, {52, 55, 58, 64}, 0.6},  // C7, faded out just before the top of the loop
};

struct Note {
  int bar;
  double beat, beats;
  int pitch;
  double velocity;
};
const std::vector<Note> kMelody = {
    {0, 1, 1, 69, 0.8},    {0, 2, 1, 72, 0.85},  {0, 3, 1, 77, 0.95},  {1, 0, 2, 76, 0.9},
    {1, 2, 1, 74, 0.8},    {1, 3, 1, 72, 0.75},  {2, 0, 1.5, 74, 0.9}, {2, 1.5, 0.5, 72, 0.7},
    {2, 2, 2, 69, 0.8},    {3, 0, 1, 67, 0.75},  {3, 1, 1, 69, 0.8},   {3, 2, 1.75, 72, 0.85},
    {4, 1, 1, 69, 0.8},    {4, 2, 1, 72, 0.85},  {4, 3, 1, 81, 1.0},   {5, 0, 2, 79, 0.95},
    {5, 2, 1, 76, 0.85},   {5, 3, 1, 72, 0.8},   {6, 0, 1, 74, 0.85},  {6, 1, 1, 77, 0.9},
    {6, 2, 1, 74, 0.8},    {6, 3, 1, 70, 0.75},  {7, 0, 2, 72, 0.85},  {7, 2, 1.75, 67, 0.75},
    {8, 0, 2, 77, 0.9},    {8, 2, 1, 76, 0.8},   {8, 3, 1, 74, 0.8},   {9, 0, 2, 72, 0.85},
    {9, 2, 1, 74, 0.8},    {9, 3, 1, 69, 0.75},  {10, 0, 1.5, 70, 0.85}, {10, 1.5, 0.5, 69, 0.7},
    {10, 2, 1, 67, 0.8},   {10, 3, 1, 65, 0.75}, {11, 0, 2.25, 67, 0.8},
};

Buffer renderDry(Buffer& padBus) {
  Buffer mix(kLoop, 0.0f);
  padBus.assign(kLoop, 0.0f);
  synth::Noise noise(0x5eedu);

  for (const Chord& c : kChords) {
    const int start = at(c.bar, c.beat);
    const int hold = beatsToSamples(c.beats);
    for (std::size_t k = 0; k < c.pad.size(); ++k)
      addWrapped(padBus, start, padTone(c.pad[k], hold, c.release), k == 0 ? 0.085f : 0.07f);
    // The bass plays the root on the chord; in the later phrases it moves on the half bar.
    const int bassHold = c.bar >= 4 && c.beats >= 4 ? hold / 2 : hold;
    addWrapped(mix, start, bassTone(c.bass, bassHold - kBeat / 8), 0.19f);
    if (c.bar >= 4 && c.beats >= 4)
      addWrapped(mix, start + hold / 2, bassTone(c.bass + 7, hold / 2 - kBeat / 8), 0.15f);
  }

  // The piano: soft chord tones an octave up. First phrase: one gentle chord per bar, rolled;
  // second: a rising arpeggio on every beat; third: a slower one on the half beats of 2 and 4.
  for (const Chord& c : kChords) {
    const int start = at(c.bar, c.beat);
    if (c.bar < 4) {
      if (c.beat != 0) continue;
      for (std::size_t k = 1; k < c.pad.size(); ++k)
        addWrapped(mix, start + static_cast<int>(k) * 1200, pianoTone(c.pad[k] + 12, beatsToSamples(1.5)), 0.07f);
    } else if (c.bar < 8) {
      for (int b = 0; b < static_cast<int>(c.beats); ++b)
        addWrapped(mix, start + b * kBeat, pianoTone(c.pad[static_cast<std::size_t>(b % 4)] + 12, kBeat),
                   b == 0 ? 0.09f : 0.07f);
    } else if (c.bar < 11) {
      addWrapped(mix, start + kBeat, pianoTone(c.pad[1] + 12, kBeat * 2), 0.07f);
      addWrapped(mix, start + kBeat * 3, pianoTone(c.pad[3] + 12, kBeat), 0.06f);
    }
  }

  for (const Note& n : kMelody) {
    const int start = at(n.bar, n.beat);
    const int hold = beatsToSamples(n.beats) - kBeat / 10;  // a small gap: the phrase breathes
    const float v = static_cast<float>(n.velocity);
    addWrapped(mix, start, fluteTone(n.pitch, hold, noise), 0.25f * v);
    if (n.bar >= 4 && n.bar < 8) addWrapped(mix, start, pianoTone(n.pitch + 12, hold), 0.1f * v);
  }
  return mix;
}

// Runs `fx` over the loop repeated `periods` times and keeps period `keep`: the periodic steady
// state of an effect with memory, once its start-up transient has died away.
template <class Fx>
Buffer steadyState(const Buffer& loop, int periods, int keep, Fx&& fx) {
  Buffer rep;
  rep.reserve(loop.size() * static_cast<std::size_t>(periods));
  for (int p = 0; p < periods; ++p) rep.insert(rep.end(), loop.begin(), loop.end());
  const Buffer out = fx(rep);
  const auto from = out.begin() + static_cast<std::ptrdiff_t>(loop.size()) * keep;
  return Buffer(from, from + static_cast<std::ptrdiff_t>(loop.size()));
}

// A one-voice chorus: the signal plus a copy delayed by 14 ms +/- 4 ms at 0.25 Hz (ten whole
// cycles per loop), read with linear interpolation, wrapping around the loop.
Buffer chorus(const Buffer& x) {
  const std::size_t n = x.size();
  Buffer out(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double lfo = std::sin(kTwoPi * 10.0 * static_cast<double>(i) / static_cast<double>(n));
    const double d = (0.014 + 0.004 * lfo) * synth::kRate;
    const double pos = static_cast<double>(i) - d + static_cast<double>(n);
    const auto i0 = static_cast<std::size_t>(pos);
    const double fr = pos - static_cast<double>(i0);
    const float a = x[i0 % n], b = x[(i0 + 1) % n];
    out[i] = x[i] * 0.8f + 0.45f * static_cast<float>(a + (b - a) * fr);
  }
  return out;
}

}  // namespace

eng::AudioClipRef renderMenuMusic() {
  Buffer pad;
  Buffer mix = renderDry(pad);
  const Buffer wide = chorus(pad);
  for (std::size_t i = 0; i < mix.size(); ++i) mix[i] += wide[i];

  // Round off the top: a gentle low-pass keeps the music soft behind the effects.
  mix = steadyState(mix, 2, 1, [](Buffer b) {
    synth::Biquad lp = synth::Biquad::lowPass(6500.0f, 0.6f);
    for (float& s : b) s = lp.process(s);
    return b;
  });
  // The room: its tail (about 2.5 s) has long died away after one period.
  mix = steadyState(mix, 2, 1, [](const Buffer& b) { return synth::reverb(b, 0.38f, 0.82f, 0.45f, 0.0f); });
  // DC and subsonic drift out. That filter runs forward and then backward, so each end of the
  // repeated loop carries a start-up transient: the middle period is the one kept.
  mix = steadyState(mix, 3, 1, [](Buffer b) {
    synth::removeDc(b);
    return b;
  });
  const double mean = std::accumulate(mix.begin(), mix.end(), 0.0) / static_cast<double>(mix.size());
  for (float& s : mix) s -= static_cast<float>(mean);

  // Start the loop on a zero crossing in the breath just before the top, the one where the wave
  // is flattest (for a crossing |a| + |b| is the step across it), so the very first play starts
  // from nothing without a kink. Rotating a periodic signal keeps it periodic.
  const int from = kLoop - beatsToSamples(0.5), to = kLoop - 1;
  int best = to;
  float bestScore = 1e9f;
  for (int i = from; i < to; ++i) {
    const float a = mix[static_cast<std::size_t>(i)], b = mix[static_cast<std::size_t>(i + 1)];
    if ((a <= 0) == (b <= 0)) continue;
    const float score = std::fabs(a) + std::fabs(b);
    if (score < bestScore) {
      bestScore = score;
      best = i + 1;
    }
  }
  std::rotate(mix.begin(), mix.begin() + best, mix.end());

  synth::normalizePeak(mix, kPeak);
  return synth::toClip("menuMusic", mix);
}

eng::AudioClipRef loadMenuMusic(const std::string& path) {
  auto samples = WavFile::read(path);
  if (!samples) return nullptr;
  auto clip = std::make_shared<eng::AudioClip>();
  clip->name = "menuMusic";
  clip->samples = std::move(*samples);
  return clip;
}

std::optional<std::string> menuMusicPath() { return eng::findSharedFile(kMenuMusicFile); }

eng::AudioClipRef menuMusic() {
  // Read once per process: the clip is immutable and shared by every source that plays it.
  static eng::AudioClipRef clip;
  static bool tried = false;
  if (!tried) {
    tried = true;
    if (const auto path = menuMusicPath()) {
      clip = loadMenuMusic(*path);
      if (!clip) eng::logWarn("menu music: cannot read " + *path + "; the menus will be silent");
    } else {
      eng::logWarn(std::string("menu music: share/") + kMenuMusicFile + " not found next to the program; the menus will be silent");
    }
  }
  return clip;
}

}  // namespace content
