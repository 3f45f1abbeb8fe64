#include "content/scenes.h"

#include "content/game_scene.h"
#include "content/mode_select_scene.h"
#include "content/scene_loader.h"
#include "game/scene_index.h"

namespace content {

namespace {
// Splash and main menu are not built yet: each moves straight on to mode selection.
void buildPassThrough(eng::Scene& scene, int target) {
  scene.root().createChild("SceneLoader").addComponent<SceneLoader>().target = target;
}
}  // namespace

eng::SceneTable makeSceneTable(const SceneOptions&) {
  return {
      {"Splash", [](eng::Scene& s) { buildPassThrough(s, bg::SceneIndex::ModeSelection); }},
      {"MainMenue", [](eng::Scene& s) { buildPassThrough(s, bg::SceneIndex::ModeSelection); }},
      {"ModeSelection", buildModeSelectScene},
      {"Game", buildGameScene},
  };
}

int firstSceneIndex() { return bg::SceneIndex::Game; }

}  // namespace content
