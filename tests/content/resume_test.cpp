// Resume through the real scenes: the back key leaves a game under way, mode selection then
// shows Resume beside Play for that mode (and not for the other), and Resume brings back the
// same checkers, dice and turn, from which the game goes on; Play starts a new game instead.
// A damaged kept game shows no Resume and starts nothing (the log says why). A game of a match
// comes back with the match: the score, the cube and its owner, whatever the option says now.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "game/app_controller_back_gammon.h"
#include "game/board_reader.h"
#include "game/checker.h"
#include "game/checker_controller.h"
#include "game/game_play_manager_backgammon.h"
#include "game/kept_game.h"
#include "game/match_play.h"
#include "game/match_recorder.h"
#include "game/pip_count.h"
#include "game/pipe_points_controller.h"
#include "game/point_pipes.h"
#include "game/scene_index.h"
#include "platform/log/log.h"
#include "platform/render/graphics.h"
#include "support/real_scenes.h"
#include "support/temp_files.h"

namespace {

using App = bg::AppController_BackGammon;
namespace Scene = bg::SceneIndex;

struct Resume : testing_support::RealScenes {
  testing_support::TempDir dir;
  explicit Resume(App::PlayMode mode) {
    App::gamePlayMode = mode;
    bg::KeptGame::directory = dir.path.string();
    h.prefs->setInt("Accepted", 1);
    h.random.seed(11);
  }
  bg::GamePlayManager_Backgammon& gm() { return *node("GamePlayManager").getComponent<bg::GamePlayManager_Backgammon>(); }
  eng::Node& board() { return node("Board"); }
  bool shows(const char* name) {
    eng::Node* n = h.engine->findNode(name);
    return n && n->activeInHierarchy();
  }
  // How many checkers of each side every holder has, by holder name.
  std::map<std::string, std::pair<int, int>> counts() {
    std::map<std::string, std::pair<int, int>> out;
    for (std::size_t i = 0; i < board().childCount(); ++i) {
      eng::Node& holder = *board().child(i);
      for (std::size_t k = 0; k < holder.childCount(); ++k)
        if (holder.child(k)->getComponent<bg::Checker>())
          (holder.child(k)->tag == "PLAYER_1" ? out[holder.name].first : out[holder.name].second)++;
    }
    return out;
  }
  std::vector<eng::Node*> marked() {
    std::vector<eng::Node*> out;
    for (std::size_t i = 0; i < board().childCount(); ++i) {
      eng::Node& holder = *board().child(i);
      for (std::size_t k = 0; k < holder.childCount(); ++k)
        if (auto* c = holder.child(k)->getComponent<bg::Checker>(); c && c->isCheckerActivate) out.push_back(holder.child(k));
    }
    return out;
  }
  std::vector<int> diceShown() {
    std::vector<int> v;
    eng::Node& dice = node("DiceParent_Controller");
    for (std::size_t i = 0; i < 4; ++i)
      if (dice.child(i)->activeSelf()) v.push_back(static_cast<int>(i));
    return v;
  }
  void back() {
    h.engine->input().pushBack(true);
    h.step();
    h.engine->input().pushBack(false);
    h.step(30);
  }
  // Rolls until a side has the dice and one move of it has landed, for a person's side.
  void playIntoAGame() {
    h.engine->loadScene(Scene::Game);
    h.step(60);
    for (int i = 0; i < 200 && marked().empty(); ++i) {
      if (shows("RollButton")) h.tapNode(node("RollButton"));
      if (shows("OkButton")) h.tapNode(node("OkButton"));
      h.advance(0.3f);
    }
    ASSERT_FALSE(marked().empty());
    if (gm().GetCurrentPlayerTurn() == App::PlayerTurn::AI) return;
    h.tapNode(*marked().front());
    h.step();
    for (std::size_t i = 0; i < board().childCount(); ++i)
      if (auto* p = board().child(i)->getComponent<bg::Point_Pipes>(); p && p->isPointActivate) {
        h.tapNode(*board().child(i));
        break;
      }
    h.advance(1.5f);
  }
};

struct ModeCase {
  const char* name;
  App::PlayMode mode;
  App::PlayMode other;
};

class ResumeRoundTrip : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ResumeRoundTrip, BringsBackTheCheckersDiceAndTurnLeftWithTheBackKey) {
  Resume r(GetParam().mode);
  r.h.engine->loadScene(Scene::ModeSelection);
  r.h.step(10);
  EXPECT_FALSE(r.shows("ResumeButton")) << "nothing kept yet";
  r.playIntoAGame();
  const auto counts = r.counts();
  const auto dice = r.gm().GetCurrentDiceNumbers();
  const auto shown = r.diceShown();
  const App::PlayerTurn turn = r.gm().GetCurrentPlayerTurn();
  const int rolls = r.h.prefs->getInt(ToString(turn) + ToString(GetParam().mode) + "DR");

  auto recorded = [] { return bg::MatchRecord{}.GameText(bg::MatchRecorder::CurrentGame(), 1); };
  const std::string before = recorded();
  r.back();
  ASSERT_EQ(r.h.engine->activeSceneIndex(), Scene::ModeSelection);
  EXPECT_TRUE(r.shows("ResumeButton"));
  App::gamePlayMode = GetParam().other;  // the other mode's card: nothing to resume there
  r.h.step(2);
  EXPECT_FALSE(r.shows("ResumeButton"));
  App::gamePlayMode = GetParam().mode;
  r.h.step(2);
  ASSERT_TRUE(r.shows("ResumeButton"));
  r.h.tapNode(r.node("ResumeButton"));
  r.h.step(3);
  ASSERT_EQ(r.h.engine->activeSceneIndex(), Scene::Game);
  EXPECT_EQ(r.counts(), counts);
  EXPECT_EQ(r.gm().GetCurrentPlayerTurn(), turn);
  EXPECT_EQ(r.gm().GetCurrentDiceNumbers(), dice);
  EXPECT_EQ(r.diceShown().size(), shown.size());
  EXPECT_FALSE(r.shows("RollButton"));
  EXPECT_FALSE(r.shows("PlayerTurnDb")) << "no opening roll in a resumed game";
  EXPECT_EQ(r.h.prefs->getInt(ToString(turn) + ToString(GetParam().mode) + "DR"), rolls) << "the turn is not counted twice";
  // The game goes on from there: the side moves (or the computer does), then the turn passes.
  for (int i = 0; i < 400 && r.gm().GetCurrentPlayerTurn() == turn; ++i) {
    if (turn != App::PlayerTurn::AI && !r.marked().empty()) {
      r.h.tapNode(*r.marked().front());
      r.h.step();
      for (std::size_t k = 0; k < r.board().childCount(); ++k)
        if (auto* p = r.board().child(k)->getComponent<bg::Point_Pipes>(); p && p->isPointActivate) {
          r.h.tapNode(*r.board().child(k));
          break;
        }
    }
    r.h.advance(0.5f);
  }
  EXPECT_NE(r.gm().GetCurrentPlayerTurn(), turn);
  r.h.advance(2.0f);  // the next roll has ended too
  // A resumed game is not recorded, yet the name plates follow its moves.
  const bg::BoardPosition now = bg::BoardReader::Read(*r.node("PipeController").getComponent<bg::Pipe_PointsController>(),
                                                     *r.node("CheckersController").getComponent<bg::CheckerController>());
  for (int side = 0; side < 2; ++side)
    EXPECT_EQ(r.node(side == 0 ? "Player1TurnShow" : "Player2TurnShow").find("Pips")->getComponent<eng::TextLabel>()->text,
              std::to_string(bg::PipCount(now, side)))
        << "side " << side;
  EXPECT_EQ(recorded(), before) << "the game before gets nothing of this one";
  // Resumed once: the kept game is used up.
  r.back();
  EXPECT_TRUE(r.shows("ResumeButton")) << "left again under way, it is kept again";
}

INSTANTIATE_TEST_SUITE_P(Modes, ResumeRoundTrip,
                         ::testing::Values(ModeCase{"AgainstTheComputer", App::PlayMode::AI, App::PlayMode::MULTI_PLAYER},
                                           ModeCase{"TwoPlayers", App::PlayMode::MULTI_PLAYER, App::PlayMode::AI}),
                         [](const ::testing::TestParamInfo<ModeCase>& i) { return std::string(i.param.name); });

TEST(ResumeControl, PlayStartsANewGameWhateverIsKept) {
  Resume r(App::PlayMode::MULTI_PLAYER);
  r.playIntoAGame();
  r.back();
  ASSERT_TRUE(r.shows("ResumeButton"));
  r.h.tapNode(r.node("PlayButton"));
  r.h.step(3);
  ASSERT_EQ(r.h.engine->activeSceneIndex(), Scene::Game);
  EXPECT_TRUE(r.shows("RollButton")) << "a new game opens its opening roll";
  EXPECT_EQ(r.gm().GetCurrentDiceNumbers(), std::vector<int>{}) << "nothing rolled yet";
  EXPECT_TRUE(bg::KeptGame::Exists(App::PlayMode::MULTI_PLAYER)) << "Play leaves the kept game alone";
}

TEST(ResumeControl, AGameOfAMatchComesBackWithTheScoreAndTheCube) {
  Resume r(App::PlayMode::MULTI_PLAYER);
  r.h.prefs->setInt(bg::MatchPlay::kPrefsKey, bg::MatchPlay::ChoiceOf(5));
  r.playIntoAGame();
  ASSERT_TRUE(bg::MatchPlay::InMatch());
  // As if earlier games and a taken double had happened.
  bg::MatchPlay::state.score = {3, 1};
  bg::MatchPlay::Doubled(bg::MatchPlay::state, 1);
  const bg::MatchState match = bg::MatchPlay::state;
  const auto counts = r.counts();
  r.back();
  ASSERT_TRUE(r.shows("ResumeButton")) << "a game of a match is kept";
  // Another choice since: the kept match is taken up all the same.
  r.h.prefs->setInt(bg::MatchPlay::kPrefsKey, 0);
  r.h.tapNode(r.node("ResumeButton"));
  r.h.step(3);
  ASSERT_EQ(r.h.engine->activeSceneIndex(), Scene::Game);
  EXPECT_EQ(r.counts(), counts);
  EXPECT_EQ(bg::MatchPlay::state, match);
  ASSERT_NE(r.gm().CubeText, nullptr) << "the scene has the match's controls";
  EXPECT_EQ(r.gm().CubeText->text, "Cube 2: P2");
  ASSERT_NE(r.gm().PlayerNames[0], nullptr);
  EXPECT_EQ(r.gm().PlayerNames[0]->text, "P1 3/5");
}

TEST(ResumeControl, ASingleGameComesBackSingleWhenAMatchIsChosenSince) {
  Resume r(App::PlayMode::MULTI_PLAYER);
  r.playIntoAGame();
  r.back();
  ASSERT_TRUE(r.shows("ResumeButton"));
  r.h.prefs->setInt(bg::MatchPlay::kPrefsKey, bg::MatchPlay::ChoiceOf(7));
  r.h.tapNode(r.node("ResumeButton"));
  r.h.step(3);
  ASSERT_EQ(r.h.engine->activeSceneIndex(), Scene::Game);
  EXPECT_FALSE(bg::MatchPlay::InMatch());
  EXPECT_EQ(r.gm().CubeText, nullptr) << "no cube in a single game";
}

TEST(ResumeControl, ADamagedKeptGameShowsNoResumeAndIsLogged) {
  Resume r(App::PlayMode::AI);
  { std::ofstream(bg::KeptGame::FileFor(App::PlayMode::AI)) << "backgammon kept game 1\nmode AI\nturn PLAYER_2\n"; }
  eng::LogCapture log;
  r.h.engine->loadScene(Scene::ModeSelection);
  r.h.step(10);
  EXPECT_FALSE(r.shows("ResumeButton"));
  EXPECT_TRUE(log.contains("kept game: '" + bg::KeptGame::FileFor(App::PlayMode::AI) + "' ignored"));
}

}  // namespace
