#pragma once
// What outlives scene changes, created once per process by whichever scene is built first (so
// a run started at any scene has it): today the menu music ("BgMusic", BgMusicOnOff) and the
// screen-transition overlay ("ScreenFader"). Every scene builder calls ensureSurvivors as the
// last step of its build; the survivors' own creation hooks move them to the engine's
// persistent root. Whatever else must live for the whole process (promotions) joins here.
// It also writes the log line "scene built: <scene name>", which shows how a run went.

#include "platform/audio/audio_clip.h"
#include "platform/scene/scene.h"

namespace content {

void ensureSurvivors(eng::Scene& scene);

// The one place the menu music's clip comes from.
eng::AudioClipRef menuMusicClip();

// Adds a menu music node ("BgMusic": a looping source of menuMusicClip() and a BgMusicOnOff
// with isNotGamePlay clear) under `parent`.
eng::Node& addMenuMusicNode(eng::Node& parent);

}  // namespace content
