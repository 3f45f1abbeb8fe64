#include "content/scenes.h"

#include <utility>

#include "content/game_scene.h"
#include "content/main_menu_scene.h"
#include "content/mode_selection_scene.h"
#include "content/promotions.h"
#include "content/splash_scene.h"
#include "game/scene_index.h"
#include "platform/engine.h"

namespace content {

namespace {
// Whichever scene is built first creates the promotions, before its own nodes, so that a
// scene's components find the advertisement manager from their first hook on, and so that a
// run (or a test) started at any scene has them.
std::function<void(eng::Scene&)> withPromotions(void (*build)(eng::Scene&), const SceneOptions& options) {
  return [build, options](eng::Scene& scene) {
    if (eng::Engine* e = eng::Engine::current()) ensurePromotions(*e, options, &scene);
    build(scene);
  };
}
}  // namespace

eng::SceneTable makeSceneTable(const SceneOptions& options) {
  eng::SceneTable table(bg::SceneIndex::Count);
  table[bg::SceneIndex::Splash] = {"Splash", withPromotions(buildSplashScene, options)};
  table[bg::SceneIndex::MainMenu] = {bg::SceneIndex::kMainMenuName, withPromotions(buildMainMenuScene, options)};
  table[bg::SceneIndex::ModeSelection] = {"ModeSelection", withPromotions(buildModeSelectionScene, options)};
  table[bg::SceneIndex::Game] = {"Game", withPromotions(buildGameScene, options)};
  return table;
}

int firstSceneIndex() { return bg::SceneIndex::Splash; }

}  // namespace content
