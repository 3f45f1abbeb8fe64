/*
 * A single delayed call, scheduled at the start, makes the scene change.
 */
#include "ui/splash.h"

#include "game/scene_index.h"
#include "platform/engine.h"

namespace bg {

void Splash::start() { invoke("Fun", kDelaySeconds, [this] { Fun(); }); }

void Splash::Fun() { engine().loadScene(SceneIndex::MainMenu); }

}  // namespace bg
