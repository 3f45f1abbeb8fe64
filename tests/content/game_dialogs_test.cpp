// The game's dialogs and the play around them: the result dialog crowns the side that won (the
// emblem in its laurel is the winner's checker, as the winner's name plate shows it, whichever
// side that is and in either mode), and the opening roll's announcement keeps its time on screen
// before the computer, having won it, plays its first move.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "content/scenes.h"
#include "game/app_controller_back_gammon.h"
#include "game/match_recorder.h"
#include "game/statics.h"
#include "platform/render/graphics.h"
#include "support/harness.h"

namespace {

using App = bg::AppController_BackGammon;

struct ResultCase {
  const char* name;
  App::PlayMode mode;
  bool sideOneWins;
};

class ResultDialog : public ::testing::TestWithParam<ResultCase> {};

TEST_P(ResultDialog, ShowsTheWinnersCheckerAsItsEmblem) {
  const ResultCase& c = GetParam();
  bg::resetAllStatics();
  App::gamePlayMode = c.mode;
  testing_support::Harness h;
  h.engine->setScenes(content::makeSceneTable({}));
  h.engine->loadScene(3);
  h.step(2);
  // A game under way (its opening roll made), then its end as the checkers bring it: the record
  // gets its winner, then the dialog opens.
  eng::Node* roll = h.engine->findNode("RollButton");
  ASSERT_TRUE(roll && roll->activeInHierarchy());
  h.tapNode(*roll);
  h.advance(1.0f);
  ASSERT_FALSE(bg::MatchRecorder::CurrentGame().turns.empty());
  bg::MatchRecorder::OnWin(c.sideOneWins);
  eng::Node* dialog = h.engine->findNode("WiningDialoge");
  ASSERT_NE(dialog, nullptr);
  dialog->setActive(true);
  h.step(20);
  const auto* emblem = dialog->find("WinnerChecker")->getComponent<eng::ImageWidget>();
  const auto* winner = h.engine->findNode(c.sideOneWins ? "Player1TurnShow" : "Player2TurnShow")
                           ->find("CheckerImg")->getComponent<eng::ImageWidget>();
  const auto* loser = h.engine->findNode(c.sideOneWins ? "Player2TurnShow" : "Player1TurnShow")
                          ->find("CheckerImg")->getComponent<eng::ImageWidget>();
  ASSERT_NE(winner->image, loser->image);
  EXPECT_EQ(emblem->image, winner->image);
  bg::resetAllStatics();
}

INSTANTIATE_TEST_SUITE_P(
    Results, ResultDialog,
    ::testing::Values(ResultCase{"ThePersonBeatsTheComputer", App::PlayMode::AI, true},
                      ResultCase{"TheComputerBeatsThePerson", App::PlayMode::AI, false},
                      ResultCase{"PlayerOneWins", App::PlayMode::MULTI_PLAYER, true},
                      ResultCase{"PlayerTwoWins", App::PlayMode::MULTI_PLAYER, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OpeningRoll, TheComputerPlaysItsFirstMoveOnlyOnceTheAnnouncementHasClosed) {
  int tried = 0;
  for (std::uint64_t seed = 1; seed < 40; ++seed) {
    bg::resetAllStatics();
    App::gamePlayMode = App::PlayMode::AI;
    testing_support::Harness h;
    h.random.seed(seed);
    h.engine->setScenes(content::makeSceneTable({}));
    h.engine->loadScene(3);
    h.step(2);
    h.tapNode(*h.engine->findNode("RollButton"));
    eng::Node* toss = h.engine->findNode("PlayerTurnDb");
    for (int i = 0; i < 300 && !toss->activeInHierarchy(); ++i) h.step();
    ASSERT_TRUE(toss->activeInHierarchy()) << "seed " << seed;
    const auto& turns = bg::MatchRecorder::CurrentGame().turns;
    if (turns.empty() || turns.back().side != 1) continue;  // the person won this opening roll
    ++tried;
    const double opened = h.engine->time();
    while (toss->activeInHierarchy()) {
      EXPECT_TRUE(turns.back().moves.empty()) << "seed " << seed << ": a move " << h.engine->time() - opened
                                              << " s into the announcement";
      h.step();
    }
    EXPECT_GE(h.engine->time() - opened, 1.5 - 0.05) << "the announcement keeps its 1.5 s";
    h.advance(2.0f);
    EXPECT_FALSE(turns.back().moves.empty()) << "seed " << seed << ": the computer plays once it has closed";
    if (tried == 2) break;
  }
  EXPECT_EQ(tried, 2) << "no seed where the computer wins the opening roll";
  bg::resetAllStatics();
}

}  // namespace
