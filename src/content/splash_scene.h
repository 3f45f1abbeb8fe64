#pragma once
// The splash scene (build index 0): the emblem and the game's name over the table top, a
// turning spinner, and the `Splash` component, which loads the main menu 5 seconds after the
// scene starts. The scene comes out of the dark through a fading overlay that removes itself
// when done ("SplashFader", DestroyFader).

#include "platform/scene/scene.h"

namespace content {

void buildSplashScene(eng::Scene& scene);

}  // namespace content
