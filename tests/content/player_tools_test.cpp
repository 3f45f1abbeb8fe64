// The player tools on the real game scene, through the controls: the pip counts in the name
// plates, the hint (which marks the strong player's move and changes no statistic), the last
// turn's trail and line, and the board aids, which are off by default and then leave the
// board's pixels exactly as they are.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/scenes.h"
#include "content/turn_trail.h"
#include "game/app_controller_back_gammon.h"
#include "game/board_reader.h"
#include "game/checker.h"
#include "game/checker_controller.h"
#include "game/game_play_manager_backgammon.h"
#include "game/match_recorder.h"
#include "game/pip_count.h"
#include "game/pipe_points_controller.h"
#include "game/point_pipes.h"
#include "game/statics.h"
#include "game/strong_player.h"
#include "platform/render/animation.h"
#include "platform/render/graphics.h"
#include "platform/render/sdl_renderer.h"
#include "support/harness.h"
#include "ui/board_aids.h"

namespace {

using App = bg::AppController_BackGammon;

struct ToolsGame {
  testing_support::Harness h;
  explicit ToolsGame(App::PlayMode mode = App::PlayMode::MULTI_PLAYER) {
    bg::resetAllStatics();
    App::gamePlayMode = mode;
    h.random.seed(4);
    h.engine->setScenes(content::makeSceneTable({}));
    h.engine->loadScene(3);
    h.step(2);
  }
  ~ToolsGame() { bg::resetAllStatics(); }

  eng::Node& node(const std::string& name) {
    eng::Node* n = h.engine->findNode(name);
    if (!n) ADD_FAILURE() << "no node " << name;
    return *n;
  }
  bool shown(const std::string& name) {
    eng::Node* n = h.engine->findNode(name);
    return n && n->activeInHierarchy();
  }
  bg::Pipe_PointsController& pipes() { return *node("PipeController").getComponent<bg::Pipe_PointsController>(); }
  bg::CheckerController& checkers() { return *node("CheckersController").getComponent<bg::CheckerController>(); }
  bg::GamePlayManager_Backgammon& manager() { return *node("GamePlayManager").getComponent<bg::GamePlayManager_Backgammon>(); }
  bool rolling() { return node("DiceParent_Controller").getComponent<eng::Animation>()->enabled(); }
  std::string text(eng::Node& n) { return n.getComponent<eng::TextLabel>()->text; }
  std::string pips(int side) { return text(*node(side == 0 ? "Player1TurnShow" : "Player2TurnShow").find("Pips")); }
  std::string line() { return text(node("LastTurnText")); }
  int pipCount(int side) { return bg::PipCount(bg::BoardReader::Read(pipes(), checkers()), side); }

  void roll() {
    h.step();
    h.tapNode(node("RollButton"));
    while (rolling()) h.step();
    h.step();
    if (node("PlayerTurnDb").activeSelf()) h.tapNode(*node("PlayerTurnDb").find("OkButton"));
  }
  std::vector<bg::Checker*> marked() {
    std::vector<bg::Checker*> out;
    for (const char* tag : {"PLAYER_1", "PLAYER_2"})
      for (eng::Node* n : h.engine->findNodesWithTag(tag))
        if (auto* c = n->getComponent<bg::Checker>(); c && c->isCheckerActivate) out.push_back(c);
    return out;
  }
  eng::Node* firstHighlighted() {
    auto& p = pipes();
    std::vector<eng::Node*> all = p.all_Pipes;
    all.push_back(p.player1BearOffBoard);
    all.push_back(p.player2BearOffBoard);
    for (eng::Node* n : all)
      if (n->getComponent<bg::Point_Pipes>()->isPointActivate) return n;
    return nullptr;
  }
  // One move through the presses: a marked checker, then its first highlighted point; then
  // the flight lands.
  void moveOnce() {
    auto m = marked();
    ASSERT_FALSE(m.empty());
    h.tapNode(m.front()->node());
    eng::Node* target = firstHighlighted();
    ASSERT_NE(target, nullptr);
    h.tapNode(*target);
    h.advance(1.6f);
  }
  int side() { return manager().GetCurrentPlayerTurn() == App::PlayerTurn::PLAYER_1 ? 0 : 1; }
};

TEST(PipCounts, ThePlatesShowEachSidesCountAndFollowEveryArrival) {
  ToolsGame g;
  EXPECT_EQ(g.pips(0), "167");
  EXPECT_EQ(g.pips(1), "167");
  g.roll();
  const int mover = g.side();
  const int before = g.pipCount(mover);
  auto m = g.marked();
  ASSERT_FALSE(m.empty());
  g.h.tapNode(m.front()->node());
  eng::Node* target = g.firstHighlighted();
  ASSERT_NE(target, nullptr);
  const int die = target->getComponent<bg::Point_Pipes>()->diceIndexID;
  g.h.tapNode(*target);
  g.h.step();
  EXPECT_EQ(g.pips(mover), std::to_string(before)) << "the count changes on arrival, not on setting off";
  g.h.advance(1.6f);
  EXPECT_EQ(g.pips(mover), std::to_string(before - die));
  EXPECT_EQ(g.pips(1 - mover), "167");
}

TEST(Hint, MarksTheStrongPlayersMoveAndChangesNoStatistic) {
  ToolsGame g;
  g.h.tapNode(g.node("HintButton"));
  EXPECT_EQ(g.node("HintMarks").childCount(), 0u) << "nothing to hint before a roll";
  g.roll();
  std::vector<std::string> keys;
  for (const char* who : {"PLAYER_1", "PLAYER_2", "AI"})
    for (const char* mode : {"AI", "MULTI_PLAYER"})
      for (const char* what : {"PW", "KC", "DW", "DR"}) keys.push_back(std::string(who) + mode + what);
  std::vector<int> before;
  for (const auto& k : keys) before.push_back(g.h.prefs->getInt(k));
  const auto events = g.h.analytics.events;
  const auto game = bg::MatchRecorder::CurrentGame();
  eng::Node* selected = App::selectedCheckertoMove.get();
  const auto expected = bg::StrongPlayer::NextMove(g.pipes(), g.checkers(), g.manager().GetCurrentPlayerTurn(),
                                                   g.manager().GetCurrentDiceNumbers());
  ASSERT_TRUE(expected);

  g.h.tapNode(g.node("HintButton"));
  g.h.step();
  eng::Node& marks = g.node("HintMarks");
  ASSERT_NE(marks.findChild("HintChecker"), nullptr);
  ASSERT_NE(marks.findChild("HintTarget"), nullptr);
  auto near = [](eng::Vec2 a, eng::Vec2 b) { return std::abs(a.x - b.x) < 1 && std::abs(a.y - b.y) < 1; };
  EXPECT_TRUE(near(eng::screenPointOf(*marks.findChild("HintChecker")), eng::screenPointOf(*expected->checker)))
      << "the ring is on the checker the strong player moves";
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(g.h.prefs->getInt(keys[i]), before[i]) << keys[i];
  EXPECT_EQ(g.h.analytics.events, events);
  EXPECT_EQ(bg::MatchRecorder::CurrentGame(), game) << "the record is untouched";
  EXPECT_EQ(App::selectedCheckertoMove.get(), selected) << "the selection is untouched";

  // Playing the hinted move: the marks go once it is made.
  g.h.tapNode(*expected->checker);
  g.h.tapNode(*expected->destination);
  g.h.step();
  EXPECT_EQ(marks.findChild("HintChecker"), nullptr);
}

TEST(LastTurn, TheTrailAndTheLineShowTheTurnInPointNotationUntilTheNextRoll) {
  ToolsGame g;
  EXPECT_EQ(g.line(), "");
  g.roll();
  EXPECT_EQ(g.line(), "") << "a roll without a move yet shows nothing";
  const int mover = g.side();
  g.moveOnce();
  const auto& turn = bg::MatchRecorder::CurrentGame().turns.back();
  ASSERT_EQ(turn.moves.size(), 1u);
  EXPECT_EQ(g.line(), bg::MatchRecord::MovesText(turn.moves));
  EXPECT_NE(g.node("LastTurnTrail").findChild("TrailEnd1"), nullptr);
  while (g.side() == mover && !g.shown("RollButton")) g.moveOnce();
  ASSERT_TRUE(g.shown("RollButton"));
  const std::string played = bg::MatchRecord::MovesText(bg::MatchRecorder::CurrentGame().turns.back().moves);
  EXPECT_EQ(g.line(), played) << "the turn stays in view while the next side has not rolled";
  EXPECT_NE(g.node("LastTurnTrail").findChild("TrailEnd1"), nullptr);
  g.roll();
  EXPECT_EQ(g.line(), "");
  EXPECT_EQ(g.node("LastTurnTrail").findChild("TrailEnd1"), nullptr) << "the next roll clears the trail";
}

struct LineCase {
  const char* name;
  const char* moves;
  bool over;
  const char* shown;
};
class LastTurnLine : public ::testing::TestWithParam<LineCase> {};
TEST_P(LastTurnLine, SaysWhatTheSidePlayed) {
  EXPECT_EQ(content::TurnTrail::LineText(GetParam().moves, GetParam().over), GetParam().shown);
}
INSTANTIATE_TEST_SUITE_P(Lines, LastTurnLine,
                         ::testing::Values(LineCase{"Moves", "24/18 13/11*", true, "24/18 13/11*"},
                                           LineCase{"MovesSoFar", "bar/20", false, "bar/20"},
                                           LineCase{"NoMoveOnceTheTurnPassed", "", true, "no move"},
                                           LineCase{"NothingWhileTheTurnIsYoung", "", false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BoardAids, ShowOnlyWhenSwitchedOnAndCountFromTheSideToMove) {
  ToolsGame g;
  EXPECT_FALSE(g.shown("PointNumber0"));
  bg::BoardAids::pointNumbers = true;
  g.h.step();
  ASSERT_TRUE(g.shown("PointNumber0"));
  // Side one is to move first in the scene's start state; the numbers follow the side to move.
  const int s = g.side();
  EXPECT_EQ(g.text(g.node("PointNumber0")), std::to_string(bg::BoardReader::OwnPoint(s, 0)));
  EXPECT_EQ(g.text(g.node("PointNumber23")), std::to_string(bg::BoardReader::OwnPoint(s, 23)));
  g.roll();
  bg::BoardAids::dieValues = true;
  auto m = g.marked();
  ASSERT_FALSE(m.empty());
  g.h.tapNode(m.front()->node());
  g.h.step();
  eng::Node* target = g.firstHighlighted();
  ASSERT_NE(target, nullptr);
  const int id = target->getComponent<bg::Point_Pipes>()->Getpipe_Id();
  const bool tray = target->tag != "Point_Pipes";
  const std::string badge = tray ? std::string("DieValue") + (target->tag == "BEAROFF_1" ? "24" : "25")
                                 : "DieValue" + std::to_string(id);
  ASSERT_TRUE(g.shown(badge));
  EXPECT_EQ(g.text(*g.node(badge).child(0)), std::to_string(target->getComponent<bg::Point_Pipes>()->diceIndexID));
  EXPECT_EQ(g.text(g.node("PointNumber0")), std::to_string(bg::BoardReader::OwnPoint(g.side(), 0)));
}

// The real off-screen renderer: with the aids off (the default) the board's pixels are exactly
// those of a board without the aids' nodes at all; switched on, the numbers reach the pixels.
TEST(BoardAids, OffByDefaultTheyLeaveTheBoardsPixelsAsTheyAre) {
  testing_support::Harness services{false};
  std::unique_ptr<eng::SdlRenderer> renderer = eng::SdlRenderer::offscreen(1280, 720);
  if (!renderer) GTEST_SKIP() << "no off-screen renderer";
  bg::resetAllStatics();
  App::gamePlayMode = App::PlayMode::MULTI_PLAYER;
  eng::Services s;
  s.prefs = services.prefs.get();
  s.web = &services.web;
  s.urls = &services.urls;
  s.packages = &services.packages;
  s.screen = &services.screen;
  s.random = &services.random;
  s.analytics = &services.analytics;
  s.ads = &services.ads;
  s.audio = &services.audio;
  s.renderer = renderer.get();
  services.screen.setSize(1280, 720);
  auto engine = std::make_unique<eng::Engine>(s);
  engine->setScenes(content::makeSceneTable({}));
  engine->loadScene(3);
  auto frame = [&] {
    engine->step(1.0f / 60);
    eng::Bitmap b;
    renderer->readPixels(b);
    return b;
  };
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_FALSE(bg::BoardAids::pointNumbers);
  EXPECT_FALSE(bg::BoardAids::dieValues);
  auto differing = [](const eng::Bitmap& a, const eng::Bitmap& b) {
    long n = 0;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x)
        for (int c = 0; c < 4; ++c) n += a.pixel(x, y)[c] != b.pixel(x, y)[c];
    return n;
  };
  const eng::Bitmap withAidsOff = frame();
  bg::BoardAids::pointNumbers = true;
  const eng::Bitmap withNumbers = frame();
  EXPECT_GT(differing(withAidsOff, withNumbers), 24 * 20) << "the point numbers do not show";
  bg::BoardAids::pointNumbers = false;
  frame();
  engine->findNode("BoardAids")->destroy();
  frame();
  const eng::Bitmap withoutAids = frame();
  ASSERT_EQ(withAidsOff.width, withoutAids.width);
  ASSERT_EQ(withAidsOff.height, withoutAids.height);
  EXPECT_EQ(differing(withAidsOff, withoutAids), 0);
  bg::resetAllStatics();
}

}  // namespace
