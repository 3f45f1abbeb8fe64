// The dice roller: ordinary rolls, doubles, opening the next roll, hiding used dice, the roll
// sound and the sound switch.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/dice_script.h"

namespace {

using bg::AppController_BackGammon;
using Mode = AppController_BackGammon::PlayMode;
using bgtest::TestBoard;
using namespace turns_test;

// A game between two people past its opening roll (won by PLAYER_2 with 2 and 5), with the
// next roll opened for PLAYER_1.
struct AfterOpening : ::testing::Test {
  TestBoard g{{.mode = Mode::MULTI_PLAYER}};
  // The order matters: the first step lets the scene's start code run, the roll then settles the
  // opening, and StartTurn opens the roll that each test makes. The opening values 2 and 5 stay in
  // the manager until a new roll ends.
  void SetUp() override {
    g.h.step();
    rollWith(g, {2, 5});
    g.gm->StartTurn();
  }
  // Reads the sprite now on the die, which can differ from its stored value's face only if the
  // roller sets one without the other.
  const eng::ImageRef& face(int die) const {
    return g.diceNode->child(static_cast<std::size_t>(die))->getComponent<eng::SpriteRenderer>()->sprite;
  }
  // Counts since the board was built, the opening roll included, so tests compare against a count
  // taken beforehand.
  int rollSounds() const {
    return static_cast<int>(std::count_if(g.h.audio.plays.begin(), g.h.audio.plays.end(),
                                          [](const auto& p) { return p.clip == "DiceRoll"; }));
  }
};

// Two draws of 3 become four values, one for each die, so a double can be played four times.
TEST_F(AfterOpening, DoubleGivesFourValuesAndShowsFourDice) {
  rollWith(g, {3, 3});
  EXPECT_EQ(g.gm->GetCurrentDiceNumbers(), (std::vector<int>{3, 3, 3, 3}));
  EXPECT_EQ(diceShown(g), (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(diceValues(g), (std::vector<int>{3, 3, 3, 3}));
  // Face images are indexed from 0, so value 3 is image 2.
  for (int d = 0; d < 4; ++d) EXPECT_EQ(face(d), g.dice->allDiceNumbers[2]) << "die " << d;
  EXPECT_FALSE(g.rollButton->activeSelf());
}

// Only the first two stored values are compared, since the other two dice are hidden after an
// ordinary roll.
TEST_F(AfterOpening, OrdinaryRollShowsEachValueOnItsDie) {
  rollWith(g, {6, 2});
  EXPECT_EQ(g.gm->GetCurrentDiceNumbers(), (std::vector<int>{6, 2}));
  EXPECT_EQ(diceShown(g), (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(face(0), g.dice->allDiceNumbers[5]);
  EXPECT_EQ(face(1), g.dice->allDiceNumbers[1]);
  EXPECT_EQ(diceValues(g)[0], 6);
  EXPECT_EQ(diceValues(g)[1], 2);
}

// A double comes first so that four dice are visible, and opening the next roll has to hide two of
// them.
TEST_F(AfterOpening, NextOpenedRollShowsTwoDiceWithTheOldFaces) {
  rollWith(g, {4, 4});
  g.gm->StartTurn();
  EXPECT_EQ(diceShown(g), (std::vector<bool>{true, true, false, false}));
  EXPECT_TRUE(g.rollButton->activeSelf());
  EXPECT_EQ(face(0), g.dice->allDiceNumbers[3]) << "faces change only when the new roll ends";
}

// Each call hides one die, not every die with that value: after {5, 5} the first call hides die 0
// and the second die 1.
TEST_F(AfterOpening, HidingTakesTheFirstVisibleMatchingDie) {
  rollWith(g, {5, 5});
  g.dice->DisAppearUsedDice(5);
  EXPECT_EQ(diceShown(g), (std::vector<bool>{false, true, true, true}));
  g.dice->DisAppearUsedDice(5);
  EXPECT_EQ(diceShown(g), (std::vector<bool>{false, false, true, true}));
  g.dice->DisAppearUsedDice(2);
  EXPECT_EQ(diceShown(g), (std::vector<bool>{false, false, true, true})) << "no die shows 2";
}

// After {6, 1}, value 3 matches nothing, while value 1 skips the first die and hides the second.
TEST_F(AfterOpening, HidingAValueNoDieShowsChangesNothing) {
  rollWith(g, {6, 1});
  g.dice->DisAppearUsedDice(3);
  EXPECT_EQ(diceShown(g), (std::vector<bool>{true, true, false, false}));
  g.dice->DisAppearUsedDice(1);
  EXPECT_EQ(diceShown(g), (std::vector<bool>{true, false, false, false}));
}

TEST_F(AfterOpening, RollSoundFollowsTheSoundSwitch) {
  const int before = rollSounds();
  g.dice->RollThe_Dice();
  EXPECT_EQ(rollSounds(), before + 1);
  // A second press while the dice tumble only restarts the sound.
  g.h.step();
  g.dice->RollThe_Dice();
  EXPECT_EQ(rollSounds(), before + 2);
  // The seed is set after the second press, and the two presses still end in a single pair of
  // values.
  finishRollWith(g, {6, 3});
  EXPECT_EQ(g.gm->GetCurrentDiceNumbers(), (std::vector<int>{6, 3}));

  // With the switch off the roll still runs to its end but adds no sound, so the count stays at
  // before + 2.
  AppController_BackGammon::isMusic = false;
  g.gm->StartTurn();
  rollWith(g, {4, 2});
  EXPECT_EQ(rollSounds(), before + 2);
}

// Closing the service makes a press do nothing, and opening it again brings the button back.
TEST_F(AfterOpening, RollStartsOnlyWhileOpenedAndEndsOnTheAnimationEvent) {
  g.rollButton->setActive(false);
  g.dice->service_OFF_forDice();
  g.dice->RollThe_Dice();
  EXPECT_FALSE(animationRunning(g));
  g.dice->service_ON_forDice(false);
  EXPECT_TRUE(g.rollButton->activeSelf());
  g.dice->RollThe_Dice();
  EXPECT_TRUE(animationRunning(g));
  // Seeding in mid-roll works because the values are drawn when the animation ends, not when it
  // starts.
  g.h.random.seed(seedForDice({2, 6}));
  g.h.advance(0.45f);
  EXPECT_TRUE(animationRunning(g)) << "values arrive only at the animation's end";
  // Still the opening roll's values. The new pair {2, 6} differs from them, so the change can be
  // seen.
  EXPECT_EQ(g.gm->GetCurrentDiceNumbers(), (std::vector<int>{2, 5}));
  // Brings the total to 0.55 seconds, past the end of the animation.
  g.h.advance(0.1f);
  EXPECT_FALSE(animationRunning(g));
  EXPECT_EQ(g.gm->GetCurrentDiceNumbers(), (std::vector<int>{2, 6}));
}

}  // namespace
