#pragma once
// The game's sound effects, synthesised at start-up, and the menu music, synthesised when the
// game is built and read from the file the build wrote (see menu_music.h). Each clip is mono at the engine's clip rate, peak-normalised to about -3 dBFS,
// faded at its ends and free of DC. The same seed always gives the same samples; the seed only
// varies the noisy parts (the whoosh, the dice train, the contact transients).

#include <cstdint>

#include "platform/audio/audio_clip.h"

namespace content {

struct SoundBank {
  eng::AudioClipRef checkerClick;   // ~60 ms wooden "tock" when a checker is picked
  eng::AudioClipRef checkerFlight;  // ~350 ms soft whoosh as a checker flies
  eng::AudioClipRef checkerHit;     // ~200 ms double knock with a low thump: a checker is hit
  eng::AudioClipRef pointClick;     // ~50 ms light tick when a point is chosen
  eng::AudioClipRef dialogOpen;     // ~400 ms gentle two-note chime
  eng::AudioClipRef diceRoll;       // ~0.9 s dice rattling in a cup, then tumbling on wood
  eng::AudioClipRef menuMusic;      // 40 s calm loop that joins itself seamlessly; content::menuMusic()
};

// Scenes that play no music leave it out (it is 3.5 MB of samples). With it, the bank's
// menuMusic is content::menuMusic(): empty when the build's music file cannot be found.
SoundBank makeSoundBank(std::uint32_t seed = 1, bool withMusic = true);

}  // namespace content
