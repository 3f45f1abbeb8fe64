#include "content/scenes.h"

#include "content/game_scene.h"
#include "content/main_menu_scene.h"
#include "content/mode_selection_scene.h"
#include "content/splash_scene.h"
#include "game/scene_index.h"

namespace content {

eng::SceneTable makeSceneTable(const SceneOptions&) {
  eng::SceneTable table(bg::SceneIndex::Count);
  table[bg::SceneIndex::Splash] = {"Splash", buildSplashScene};
  table[bg::SceneIndex::MainMenu] = {bg::SceneIndex::kMainMenuName, buildMainMenuScene};
  table[bg::SceneIndex::ModeSelection] = {"ModeSelection", buildModeSelectionScene};
  table[bg::SceneIndex::Game] = {"Game", buildGameScene};
  return table;
}

int firstSceneIndex() { return bg::SceneIndex::Splash; }

}  // namespace content
