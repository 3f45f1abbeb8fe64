// Each screen before a game says how a player gets on from it: following what its WayForward
// names, press by press through the controls, leads from a first launch's main menu (consent
// not yet given) into a game in the mode already chosen, and the splash, which moves on by
// itself, names nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/way_forward.h"
#include "game/app_controller_back_gammon.h"
#include "game/scene_index.h"
#include "support/real_scenes.h"

namespace {

using App = bg::AppController_BackGammon;
namespace Scene = bg::SceneIndex;

struct Screens : testing_support::RealScenes {
  content::WayForward* way() {
    content::WayForward* found = nullptr;
    std::vector<eng::Node*> todo{&h.engine->activeScene()->root()};
    while (!todo.empty() && !found) {
      eng::Node* n = todo.back();
      todo.pop_back();
      found = n->getComponent<content::WayForward>();
      for (std::size_t i = 0; i < n->childCount(); ++i) todo.push_back(n->child(i));
    }
    return found;
  }
  // Presses what the screen names (waiting while it names nothing, as a screen that is still
  // coming in does) until the game scene is up; the names of what was pressed.
  std::vector<std::string> followToTheGame() {
    std::vector<std::string> pressed;
    for (int frame = 0; frame < 1200 && h.engine->activeSceneIndex() != Scene::Game; ++frame) {
      content::WayForward* w = way();
      if (eng::Node* next = w ? w->Next() : nullptr) {
        pressed.push_back(next->name);
        h.tapNode(*next);
      }
      h.step();
    }
    return pressed;
  }
};

TEST(WayForward, TheMenusNamedControlsLeadFromAFirstLaunchIntoAGameInTheChosenMode) {
  for (App::PlayMode mode : {App::PlayMode::AI, App::PlayMode::MULTI_PLAYER}) {
    Screens s;
    App::gamePlayMode = mode;
    s.h.engine->loadScene(Scene::MainMenu);
    s.h.step(3);
    const std::string card = mode == App::PlayMode::AI ? "VsAIBtn" : "VsPlayerBtn";
    EXPECT_EQ(s.followToTheGame(),
              (std::vector<std::string>{"ConsentToggle", "AcceptButton", "PlayButton", card, "PlayButton"}));
    EXPECT_EQ(s.h.engine->activeSceneIndex(), Scene::Game);
    EXPECT_EQ(App::gamePlayMode, mode);
    EXPECT_EQ(s.h.prefs->getInt("Accepted"), 1);
  }
}

TEST(WayForward, TheSplashNamesNothingAndMovesOnByItself) {
  Screens s;
  s.h.engine->loadScene(Scene::Splash);
  s.h.step(3);
  content::WayForward* w = s.way();
  EXPECT_TRUE(w == nullptr || w->Next() == nullptr);
}

}  // namespace
