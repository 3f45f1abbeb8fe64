// The dice roller: ordinary rolls, doubles, opening the next roll, hiding used dice, the roll
// sound and the sound switch.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/turns_scene.h"

namespace {

using bg::AppController_BackGammon;
using Mode = AppController_BackGammon::PlayMode;
using turns_test::GameHarness;

// A game between two people past its opening roll (won by PLAYER_2 with 2 and 5), with the
// next roll opened for PLAYER_1.
struct AfterOpening : ::testing::Test {
  GameHarness g{Mode::MULTI_PLAYER};
  void SetUp() override {
    g.h.step();
    g.rollWith({2, 5});
    g.r.manager->StartTurn();
  }
  const eng::ImageRef& face(int die) const {
    return g.r.diceNode->child(static_cast<std::size_t>(die))->getComponent<eng::SpriteRenderer>()->sprite;
  }
  int rollSounds() const {
    return static_cast<int>(std::count_if(g.h.audio.plays.begin(), g.h.audio.plays.end(),
                                          [](const auto& p) { return p.clip == "roll"; }));
  }
};

TEST_F(AfterOpening, DoubleGivesFourValuesAndShowsFourDice) {
  g.rollWith({3, 3});
  EXPECT_EQ(g.r.manager->GetCurrentDiceNumbers(), (std::vector<int>{3, 3, 3, 3}));
  EXPECT_EQ(g.diceShown(), (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(g.diceValues(), (std::vector<int>{3, 3, 3, 3}));
  for (int d = 0; d < 4; ++d) EXPECT_EQ(face(d), turns_test::art().faces[2]) << "die " << d;
  EXPECT_FALSE(g.r.rollButton->activeSelf());
}

TEST_F(AfterOpening, OrdinaryRollShowsEachValueOnItsDie) {
  g.rollWith({6, 2});
  EXPECT_EQ(g.r.manager->GetCurrentDiceNumbers(), (std::vector<int>{6, 2}));
  EXPECT_EQ(g.diceShown(), (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(face(0), turns_test::art().faces[5]);
  EXPECT_EQ(face(1), turns_test::art().faces[1]);
  EXPECT_EQ(g.diceValues()[0], 6);
  EXPECT_EQ(g.diceValues()[1], 2);
}

TEST_F(AfterOpening, NextOpenedRollShowsTwoDiceWithTheOldFaces) {
  g.rollWith({4, 4});
  g.r.manager->StartTurn();
  EXPECT_EQ(g.diceShown(), (std::vector<bool>{true, true, false, false}));
  EXPECT_TRUE(g.r.rollButton->activeSelf());
  EXPECT_EQ(face(0), turns_test::art().faces[3]) << "faces change only when the new roll ends";
}

TEST_F(AfterOpening, HidingTakesTheFirstVisibleMatchingDie) {
  g.rollWith({5, 5});
  g.r.dice->DisAppearUsedDice(5);
  EXPECT_EQ(g.diceShown(), (std::vector<bool>{false, true, true, true}));
  g.r.dice->DisAppearUsedDice(5);
  EXPECT_EQ(g.diceShown(), (std::vector<bool>{false, false, true, true}));
  g.r.dice->DisAppearUsedDice(2);
  EXPECT_EQ(g.diceShown(), (std::vector<bool>{false, false, true, true})) << "no die shows 2";
}

TEST_F(AfterOpening, HidingAValueNoDieShowsChangesNothing) {
  g.rollWith({6, 1});
  g.r.dice->DisAppearUsedDice(3);
  EXPECT_EQ(g.diceShown(), (std::vector<bool>{true, true, false, false}));
  g.r.dice->DisAppearUsedDice(1);
  EXPECT_EQ(g.diceShown(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(AfterOpening, RollSoundFollowsTheSoundSwitch) {
  const int before = rollSounds();
  g.r.dice->RollThe_Dice();
  EXPECT_EQ(rollSounds(), before + 1);
  // A second press while the dice tumble only restarts the sound.
  g.h.step();
  g.r.dice->RollThe_Dice();
  EXPECT_EQ(rollSounds(), before + 2);
  g.finishRollWith({6, 3});
  EXPECT_EQ(g.r.manager->GetCurrentDiceNumbers(), (std::vector<int>{6, 3}));

  AppController_BackGammon::isMusic = false;
  g.r.manager->StartTurn();
  g.rollWith({4, 2});
  EXPECT_EQ(rollSounds(), before + 2);
}

TEST_F(AfterOpening, RollStartsOnlyWhileOpenedAndEndsOnTheAnimationEvent) {
  g.r.rollButton->setActive(false);
  g.r.dice->service_OFF_forDice();
  g.r.dice->RollThe_Dice();
  EXPECT_FALSE(g.animationRunning());
  g.r.dice->service_ON_forDice(false);
  EXPECT_TRUE(g.r.rollButton->activeSelf());
  g.r.dice->RollThe_Dice();
  EXPECT_TRUE(g.animationRunning());
  g.h.random.seed(turns_test::seedForDice({2, 6}));
  g.h.advance(0.45f);
  EXPECT_TRUE(g.animationRunning()) << "values arrive only at the animation's end";
  EXPECT_EQ(g.r.manager->GetCurrentDiceNumbers(), (std::vector<int>{2, 5}));
  g.h.advance(0.1f);
  EXPECT_FALSE(g.animationRunning());
  EXPECT_EQ(g.r.manager->GetCurrentDiceNumbers(), (std::vector<int>{2, 6}));
}

}  // namespace
