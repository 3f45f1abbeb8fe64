#pragma once
// The menu music: a calm 40-second piece (twelve bars at 72 beats a minute in F major: a
// flute-like melody that changes from phrase to phrase over a chorused pad, a soft electric
// piano and a warm bass, through a small room), synthesised by the project's own code.
//
// It is rendered as a true loop: every note's release and the room's tail that run past the end
// are wrapped onto the start, and the chorus, filters and reverb run in their periodic steady
// state, so the last sample joins the first exactly as any two neighbouring samples do. Sample 0
// sits on a quiet zero crossing in the breath between the last phrase and the first, so the
// first play starts without a click too.
//
// Synthesis takes a second or more, far too long for a frame or for start-up, so the build
// renders it once into share/backgammon/menu-music.wav (the bg_datagen tool) and the game only
// reads that file. menuMusic() finds it next to the program in the build tree
// (build/share/backgammon/) or in the installed tree (<prefix>/bin/../share/backgammon/).

#include <optional>
#include <string>

#include "platform/audio/audio_clip.h"

namespace content {

inline constexpr const char* kMenuMusicFile = "backgammon/menu-music.wav";  // under share/

// Synthesises the loop (deterministic: always the same samples). Used by the build tool and
// the tests, never by the running game.
eng::AudioClipRef renderMenuMusic();

// Reads a loop written by the build tool. Empty when the file is missing or not a mono 16-bit
// PCM WAV at the engine's clip rate.
eng::AudioClipRef loadMenuMusic(const std::string& path);

// The menu music as the scenes play it (clip name "menuMusic"): read from the installed or
// build-tree file the first time it is asked for (a few milliseconds), then shared. Empty, with
// one log line, when the file cannot be found or read: the menus are then silent.
eng::AudioClipRef menuMusic();

// Where menuMusic() reads the file from, if it exists.
std::optional<std::string> menuMusicPath();

}  // namespace content
