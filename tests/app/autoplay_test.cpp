// Whole games through the real scenes and controls: the scripted player of --autoplay plays
// both modes on the headless harness, and what the games leave in the preferences store is
// checked against what the games reported.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>

#include "app/autoplay.h"
#include "content/scenes.h"
#include "game/app_controller_back_gammon.h"
#include "game/checker.h"
#include "game/game_play_manager_backgammon.h"
#include "game/scene_index.h"
#include "game/sides.h"
#include "game/statics.h"
#include "support/harness.h"

namespace {

using App = bg::AppController_BackGammon;

struct Played {
  std::string lines;
  bool failed{false};
  std::string failure;
};

// Plays `games` games in `mode` on a fresh harness seeded with `seed`; `prefs` keeps the store.
Played play(testing_support::Harness& h, App::PlayMode mode, int games, std::uint64_t seed, float dt = 0.25f) {
  bg::resetAllStatics();
  App::gamePlayMode = mode;
  h.random.seed(seed);
  h.engine->setScenes(content::makeSceneTable({}));
  h.engine->loadScene(bg::SceneIndex::Game);
  std::ostringstream out;
  app::Autoplay player(games, seed, out);
  for (int frame = 0; frame < 200000 && !player.finished(); ++frame) {
    h.engine->step(dt);
    player.afterFrame(*h.engine);
  }
  return {out.str(), player.failed(), player.failure()};
}

int field(const std::string& line, const std::string& key) {
  std::smatch m;
  EXPECT_TRUE(std::regex_search(line, m, std::regex("\"" + key + "\":([0-9]+)"))) << line;
  return m.empty() ? -1 : std::stoi(m[1]);
}

std::string winnerOf(const std::string& line) {
  std::smatch m;
  EXPECT_TRUE(std::regex_search(line, m, std::regex("\"winner\":\"([A-Z_0-9]+)\""))) << line;
  return m.empty() ? "" : m[1].str();
}

struct ModeCase {
  App::PlayMode mode;
  const char* modeText;
  const char* sideTwo;
  const char* otherMode;
};

class WholeGame : public ::testing::TestWithParam<ModeCase> {};

TEST_P(WholeGame, OneGameThroughTheControlsLeavesMatchingStatistics) {
  const ModeCase c = GetParam();
  testing_support::Harness h(false);
  const Played p = play(h, c.mode, 1, 21);
  ASSERT_FALSE(p.failed) << p.failure;
  const std::string line = p.lines.substr(0, p.lines.find('\n'));
  const std::string winner = winnerOf(line);
  ASSERT_TRUE(winner == "PLAYER_1" || winner == c.sideTwo) << line;
  const std::string loser = winner == "PLAYER_1" ? c.sideTwo : "PLAYER_1";
  const std::string mode = c.modeText;
  eng::PrefsStore& prefs = *h.prefs;
  EXPECT_EQ(prefs.getInt(winner + mode + "PW"), 1);
  EXPECT_EQ(prefs.getInt(loser + mode + "PW"), 0);
  EXPECT_EQ(prefs.getInt("PLAYER_1" + mode + "DW") + prefs.getInt(std::string(c.sideTwo) + mode + "DW"), 1)
      << "one opening roll per game";
  EXPECT_EQ(prefs.getInt("PLAYER_1" + mode + "KC") + prefs.getInt(std::string(c.sideTwo) + mode + "KC"),
            field(line, "hits"));
  EXPECT_GT(prefs.getInt("PLAYER_1" + mode + "DR"), 0);
  EXPECT_GT(prefs.getInt(std::string(c.sideTwo) + mode + "DR"), 0);
  // Nothing of the other mode was touched.
  for (const char* suffix : {"PW", "KC", "DW", "DR"})
    EXPECT_FALSE(prefs.hasKey(std::string("PLAYER_1") + c.otherMode + suffix)) << suffix;
  EXPECT_GT(field(line, "moves"), 15) << "bearing off alone takes fifteen moves";
}

INSTANTIATE_TEST_SUITE_P(Modes, WholeGame,
                         ::testing::Values(ModeCase{App::PlayMode::AI, "AI", "AI", "MULTI_PLAYER"},
                                           ModeCase{App::PlayMode::MULTI_PLAYER, "MULTI_PLAYER", "PLAYER_2", "AI"}),
                         [](const auto& info) { return std::string(info.param.modeText); });

TEST(Autoplay, TheSameSeedPlaysTheSameGamesAndReplaysBetweenThem) {
  testing_support::Harness a(false), b(false);
  const Played first = play(a, App::PlayMode::AI, 2, 5);
  const Played second = play(b, App::PlayMode::AI, 2, 5);
  ASSERT_FALSE(first.failed) << first.failure;
  EXPECT_EQ(first.lines, second.lines);
  EXPECT_NE(first.lines.find("{\"game\":2,"), std::string::npos) << "the second game follows a replay";
}

// With "Confirm moves" stored on, every person's turn waits for Done, which the scripted player
// presses: the same seed plays the same games (only their game time grows by the waits).
TEST_P(WholeGame, ConfirmMovesOnPlaysTheSameGamesWithDonePressed) {
  const ModeCase c = GetParam();
  testing_support::Harness plain(false), confirming(false);
  confirming.prefs->setInt(bg::GamePlayManager_Backgammon::kConfirmMovesKey, 1);
  const Played off = play(plain, c.mode, 2, 9);
  const Played on = play(confirming, c.mode, 2, 9);
  ASSERT_FALSE(on.failed) << on.failure;
  const std::regex seconds("\"seconds\":[0-9.]+");
  EXPECT_EQ(std::regex_replace(on.lines.substr(0, on.lines.rfind("{\"games\"")), seconds, ""),
            std::regex_replace(off.lines.substr(0, off.lines.rfind("{\"games\"")), seconds, ""));
  EXPECT_NE(on.lines.find("{\"game\":2,"), std::string::npos);
  EXPECT_NE(on.lines, off.lines) << "no turn waited for Done";
}

TEST(Autoplay, StartedAtTheSplashItPressesThroughTheMenusIntoTheModeAskedFor) {
  testing_support::Harness h(false);
  bg::resetAllStatics();
  App::gamePlayMode = App::PlayMode::MULTI_PLAYER;
  h.engine->setScenes(content::makeSceneTable({}));
  h.engine->loadScene(bg::SceneIndex::Splash);
  std::ostringstream out;
  app::Autoplay player(1, 4, out);
  for (int frame = 0; frame < 200000 && !player.finished(); ++frame) {
    h.engine->step(0.25f);
    player.afterFrame(*h.engine);
  }
  ASSERT_FALSE(player.failed()) << player.failure();
  EXPECT_EQ(player.gamesDone(), 1);
  EXPECT_EQ(h.prefs->getInt("Accepted"), 1);
  const auto& ev = h.analytics.events;
  EXPECT_NE(std::find(ev.begin(), ev.end(), "Play Button Clicked with Multiplayer Mode"), ev.end());
  EXPECT_GT(h.prefs->getInt("PLAYER_2MULTI_PLAYERDR"), 0);
  bg::resetAllStatics();
}

// A game scene a few frames in, watched by a scripted player for one game that has found
// nothing wrong yet.
struct WatchedGame {
  testing_support::Harness h{false};
  std::ostringstream out;
  app::Autoplay player{1, 1, out};
  WatchedGame() {
    bg::resetAllStatics();
    h.engine->setScenes(content::makeSceneTable({}));
    h.engine->loadScene(bg::SceneIndex::Game);
    for (int i = 0; i < 10; ++i) {
      h.engine->step(0.25f);
      player.afterFrame(*h.engine);
    }
  }
};

TEST(Autoplay, ReportsABrokenInvariantWithTheGameAndFrame) {
  WatchedGame g;
  testing_support::Harness& h = g.h;
  app::Autoplay& player = g.player;
  ASSERT_FALSE(player.failed()) << player.failure();
  // Take a checker off the board behind the game's back.
  eng::Node* point = h.engine->findNode("Point_0");
  ASSERT_NE(point, nullptr);
  ASSERT_GT(point->childCount(), 0u);
  point->child(point->childCount() - 1)->setParent(h.engine->findNode("Board"), true);
  h.engine->step(0.25f);
  player.afterFrame(*h.engine);
  ASSERT_TRUE(player.failed());
  EXPECT_NE(player.failure().find("game 1, frame "), std::string::npos) << player.failure();
  EXPECT_NE(player.failure().find("not on a point, a bar or a tray"), std::string::npos) << player.failure();
}

// Invariants whose breaking leaves the tree as it is: the scripted player still sees each in
// the frame it breaks, though it reads only what changed. Each case first makes a state that
// is allowed, then one that is not, between two frames' ends.
struct BreakCase {
  const char* name;
  std::function<void(eng::Engine&)> allowed, broken;
  const char* message;
};

void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class BrokenInvariant : public ::testing::TestWithParam<BreakCase> {};

TEST_P(BrokenInvariant, IsReportedAtTheEndOfTheFrameThatBrokeIt) {
  WatchedGame g;
  testing_support::Harness& h = g.h;
  app::Autoplay& player = g.player;
  ASSERT_FALSE(player.failed()) << player.failure();
  GetParam().allowed(*h.engine);
  player.afterFrame(*h.engine);
  ASSERT_FALSE(player.failed()) << player.failure();
  GetParam().broken(*h.engine);
  player.afterFrame(*h.engine);
  ASSERT_TRUE(player.failed());
  EXPECT_NE(player.failure().find(GetParam().message), std::string::npos) << player.failure();
}

// The top checker of a point, which must belong to the side asked for.
bg::Checker* topChecker(eng::Engine& e, const char* point, bool sideOne) {
  eng::Node* p = e.findNode(point);
  EXPECT_TRUE(p && p->childCount() > 0) << point;
  if (!p || p->childCount() == 0) return nullptr;
  eng::Node* top = p->child(p->childCount() - 1);
  EXPECT_EQ(bg::IsSideOne(*top), sideOne) << point;
  return top->getComponent<bg::Checker>();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenInvariant,
    ::testing::Values(
        BreakCase{"ACounterGoesDown", [](eng::Engine& e) { e.prefs().setInt("AIAIDR", 50); },
                  [](eng::Engine& e) { e.prefs().setInt("AIAIDR", 40); }, "counter AIAIDR went down from 50 to 40"},
        BreakCase{"BothSidesStayOnAPointOnceTheArrivalEnds",
                  [](eng::Engine& e) {
                    // A side-two checker arriving on side one's point may share it for now.
                    bg::Checker* c = topChecker(e, "Point_23", false);
                    ASSERT_NE(c, nullptr);
                    c->node().setParent(e.findNode("Point_0"), true);
                    c->flag_CanMove_Checkers = true;
                  },
                  [](eng::Engine& e) { topChecker(e, "Point_0", false)->flag_CanMove_Checkers = false; },
                  "point 'Point_0' holds checkers of both sides"}),
    [](const ::testing::TestParamInfo<BreakCase>& i) { return std::string(i.param.name); });

// The per-game limit counts turns, so a coarse frame step, which makes every timed wait end
// later in game time, cannot cut a game short; a game that stops within a turn is still
// reported, after ten minutes of game time without a roll ending.
TEST(Autoplay, GamesAtTheCoarsestStepFinishAndAStalledTurnIsReported) {
  testing_support::Harness a(false);
  const Played coarse = play(a, App::PlayMode::AI, 2, 9, 0.5f);
  EXPECT_FALSE(coarse.failed) << coarse.failure;
  EXPECT_NE(coarse.lines.find("{\"game\":2,"), std::string::npos);

  testing_support::Harness h(false);
  bg::resetAllStatics();
  App::gamePlayMode = App::PlayMode::MULTI_PLAYER;
  h.engine->setScenes(content::makeSceneTable({}));
  h.engine->loadScene(content::firstSceneIndex());
  std::ostringstream out;
  app::Autoplay player(1, 1, out);
  for (int frame = 0; frame < 4000 && !player.failed(); ++frame) {
    // Nobody can roll: the turn never moves on.
    if (eng::Node* roll = h.engine->findNode("RollButton")) roll->setActive(false);
    h.engine->step(0.5f);
    player.afterFrame(*h.engine);
  }
  ASSERT_TRUE(player.failed());
  EXPECT_NE(player.failure().find("no roll ended for 600 s of game time"), std::string::npos) << player.failure();
}

}  // namespace
