/*
 * Asks the engine to load the scene numbered target on start.
 */
#include "content/scene_loader.h"

#include "platform/engine.h"

namespace content {

void SceneLoader::start() { engine().loadScene(target); }

}  // namespace content
