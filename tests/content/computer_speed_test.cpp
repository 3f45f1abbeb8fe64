// The computer's speed choice: stored, off by default; fast halves the computer's wait before
// each move and its checkers' flights, so its turn takes half the time, and plays the same moves.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "content/scenes.h"
#include "game/app_controller_back_gammon.h"
#include "game/computer_speed.h"
#include "game/match_recorder.h"
#include "game/statics.h"
#include "support/harness.h"

namespace {

using App = bg::AppController_BackGammon;

struct ComputerTurn {
  double seconds{-1};  // from the announcement closing to the computer's last move landing
  std::vector<bg::MatchRecord::Move> moves;
};

// A game against the computer that the computer opens (the first seed where it wins the toss):
// how long its first turn takes.
ComputerTurn firstComputerTurn(bool fast) {
  for (std::uint64_t seed = 1; seed < 40; ++seed) {
    bg::resetAllStatics();
    App::gamePlayMode = App::PlayMode::AI;
    testing_support::Harness h;
    h.random.seed(seed);
    if (fast) h.prefs->setInt(bg::ComputerSpeed::kPrefsKey, 1);
    h.engine->setScenes(content::makeSceneTable({}));
    h.engine->loadScene(3);
    h.step(2);
    h.tapNode(*h.engine->findNode("RollButton"));
    eng::Node* toss = h.engine->findNode("PlayerTurnDb");
    for (int i = 0; i < 300 && !toss->activeInHierarchy(); ++i) h.step();
    const auto& turns = bg::MatchRecorder::CurrentGame().turns;
    if (turns.empty() || turns.back().side != 1) continue;
    while (toss->activeInHierarchy()) h.step();
    const double start = h.engine->time();
    ComputerTurn t;
    // The turn is over once the person's roll button shows.
    eng::Node* roll = h.engine->findNode("RollButton");
    for (int i = 0; i < 6000 && !roll->activeInHierarchy(); ++i) h.step(1, 1.0f / 240);
    t.seconds = h.engine->time() - start;
    t.moves = turns.front().side == 1 ? turns.front().moves : turns.back().moves;
    bg::resetAllStatics();
    return t;
  }
  return {};
}

TEST(ComputerSpeed, FastPlaysTheComputersTurnInHalfTheTimeWithTheSameMoves) {
  EXPECT_FALSE(bg::ComputerSpeed::fast) << "as designed by default";
  const ComputerTurn designed = firstComputerTurn(false);
  const ComputerTurn fast = firstComputerTurn(true);
  ASSERT_GT(designed.seconds, 0);
  ASSERT_GT(fast.seconds, 0);
  EXPECT_FALSE(designed.moves.empty());
  EXPECT_EQ(fast.moves, designed.moves);
  EXPECT_NEAR(fast.seconds / designed.seconds, 0.5, 0.08) << designed.seconds << " s as designed, " << fast.seconds
                                                          << " s fast";
}

TEST(ComputerSpeed, IsReadFromTheStoreWhenAGameStarts) {
  for (int stored : {0, 1}) {
    bg::resetAllStatics();
    testing_support::Harness h;
    h.prefs->setInt(bg::ComputerSpeed::kPrefsKey, stored);
    h.engine->setScenes(content::makeSceneTable({}));
    h.engine->loadScene(3);
    h.step(2);
    EXPECT_EQ(bg::ComputerSpeed::fast, stored == 1);
    EXPECT_FLOAT_EQ(bg::ComputerSpeed::Wait(), stored == 1 ? 0.25f : 0.5f);
  }
  bg::resetAllStatics();
}

}  // namespace
