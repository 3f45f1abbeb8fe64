#include "content/scenes.h"

#include <iterator>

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

// The screens, one row each: the build index every load goes by (named once, in
// game/scene_index.h), the scene's name, and the builder that makes it. A new screen is a new
// index, a row here and its builder; how a player gets on from it the builder says itself
// (way_forward.h).
struct SceneRow {
  int index;
  const char* name;
  void (*build)(eng::Scene&);
};
constexpr SceneRow kScenes[] = {
    {bg::SceneIndex::Splash, "Splash", buildSplashScene},
    {bg::SceneIndex::MainMenu, bg::SceneIndex::kMainMenuName, buildMainMenuScene},
    {bg::SceneIndex::ModeSelection, "ModeSelection", buildModeSelectionScene},
    {bg::SceneIndex::Game, "Game", buildGameScene},
};
static_assert(std::size(kScenes) == bg::SceneIndex::Count, "every build index has its row");

}  // namespace

eng::SceneTable makeSceneTable(const SceneOptions& options) {
  eng::SceneTable table(bg::SceneIndex::Count);
  for (const SceneRow& row : kScenes)
    table.at(static_cast<std::size_t>(row.index)) = {row.name, withPromotions(row.build, options)};
  return table;
}

int firstSceneIndex() { return bg::SceneIndex::Splash; }

}  // namespace content
