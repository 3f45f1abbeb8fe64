// Turn flow: the opening roll deciding who starts, turn switching in both modes, the "DW" and
// "DR" counters, and giving up used dice values.

#include <gtest/gtest.h>

#include "game/dice_script.h"

namespace {

using bg::AppController_BackGammon;
using Mode = AppController_BackGammon::PlayMode;
using Turn = AppController_BackGammon::PlayerTurn;
using bgtest::TestBoard;
using namespace turns_test;

// Indicator colours: white for the side to move, grey for the other.
const eng::Color kWhite{1, 1, 1, 1};
const eng::Color kGrey{0.5f, 0.5f, 0.5f, 1};

// Runs the scene's start and the opening roll with these dice (AI mode rolls by itself).
void playOpening(TestBoard& g, const std::vector<int>& dice) {
  // In AI mode the board must have been built with autoRoll, or the 1 s wait ends without a roll.
  // A failed ASSERT here leaves only this helper; the calling test runs on with the failure
  // recorded.
  g.h.step();
  if (AppController_BackGammon::gamePlayMode == Mode::AI) {
    g.h.advance(1.0f);
    ASSERT_TRUE(animationRunning(g)) << "the opening roll against the computer starts by itself";
  } else {
    g.dice->RollThe_Dice();
  }
  finishRollWith(g, dice);
}

// One opening roll and what it must leave behind. drGrowth is 1 in the rows where side one starts
// and 2 where the other side does; loserDrKey names a counter that must stay 0.
struct OpeningCase {
  const char* name;
  Mode mode;
  std::vector<int> dice;
  Turn starter;
  const char* announced;  // the winner the screen is asked to announce
  const char* dwKey;
  const char* drKey;
  int drGrowth;
  const char* loserDrKey;
};

class OpeningRoll : public ::testing::TestWithParam<OpeningCase> {};

TEST_P(OpeningRoll, HigherDieStartsAndPlaysBothValues) {
  const OpeningCase& c = GetParam();
  TestBoard g({.mode = c.mode, .autoRoll = true});
  playOpening(g, c.dice);

  EXPECT_EQ(g.gm->GetCurrentPlayerTurn(), c.starter);
  // The values stay in the order rolled, {2, 5} for instance, because die one belongs to side one.
  EXPECT_EQ(g.gm->GetCurrentDiceNumbers(), c.dice);
  EXPECT_EQ(diceValues(g)[0], c.dice[0]) << "die one is side one's";
  EXPECT_EQ(diceValues(g)[1], c.dice[1]);
  EXPECT_EQ(g.standIn->tosses, std::vector<std::string>{c.announced}) << "announced once";
  EXPECT_EQ(pref(g, c.dwKey), 1);
  EXPECT_EQ(pref(g, c.drKey), c.drGrowth);
  EXPECT_EQ(pref(g, c.loserDrKey), 0);
  // The starter's indicator is lit and marked, the other greyed.
  const bool sideOne = c.starter == Turn::PLAYER_1;
  eng::Node* lit = sideOne ? g.turnShow1 : g.turnShow2;
  eng::Node* dim = sideOne ? g.turnShow2 : g.turnShow1;
  EXPECT_EQ(lit->getComponent<eng::ImageWidget>()->color, kWhite);
  EXPECT_EQ(dim->getComponent<eng::ImageWidget>()->color, kGrey);
  EXPECT_TRUE(lit->child(1)->activeSelf());
  EXPECT_FALSE(dim->child(1)->activeSelf());
  // The winner plays the opening values: no further roll is started, the button is gone.
  EXPECT_FALSE(animationRunning(g));
  EXPECT_FALSE(g.rollButton->activeSelf());
}

// Counter keys are side, mode and suffix joined: "PLAYER_2" + "MULTI_PLAYER" + "DW". Against the
// computer both side and mode read AI, which gives "AIAIDW". The closing lambda names the cases,
// which gtest would otherwise number.
INSTANTIATE_TEST_SUITE_P(
    Examples, OpeningRoll,
    ::testing::Values(
        OpeningCase{"Multi2v5", Mode::MULTI_PLAYER, {2, 5}, Turn::PLAYER_2, "PLAYER_2",
                    "PLAYER_2MULTI_PLAYERDW", "PLAYER_2MULTI_PLAYERDR", 2, "PLAYER_1MULTI_PLAYERDR"},
        OpeningCase{"Multi5v2", Mode::MULTI_PLAYER, {5, 2}, Turn::PLAYER_1, "PLAYER_1",
                    "PLAYER_1MULTI_PLAYERDW", "PLAYER_1MULTI_PLAYERDR", 1, "PLAYER_2MULTI_PLAYERDR"},
        OpeningCase{"Ai6v1", Mode::AI, {6, 1}, Turn::PLAYER_1, "PLAYER_1", "PLAYER_1AIDW",
                    "PLAYER_1AIDR", 1, "AIAIDR"},
        OpeningCase{"Ai1v6", Mode::AI, {1, 6}, Turn::AI, "AI", "AIAIDW", "AIAIDR", 2, "PLAYER_1AIDR"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OpeningRollTest, EqualDiceAreDrawnAgainUntilTheyDiffer) {
  TestBoard g({.mode = Mode::MULTI_PLAYER});
  g.h.step();
  g.dice->RollThe_Dice();
  // A seed whose first draw is 4 and 4; what follows it decides the opening.
  const std::uint64_t seed = seedForDice({4, 4});
  // A second generator with the same seed replays what the game will draw: two values per attempt,
  // die one first. If the game drew anything else in between, the prediction would no longer
  // match.
  eng::Random sim(seed);
  int a = sim.uniformInt(1, 6), b = sim.uniformInt(1, 6);
  ASSERT_EQ(a, b);
  while (a == b) {
    a = sim.uniformInt(1, 6);
    b = sim.uniformInt(1, 6);
  }
  // Seeded after the roll has started, so draws made up to here cannot shift the sequence; the
  // loop then runs the animation to its end.
  g.h.random.seed(seed);
  while (animationRunning(g)) g.h.step();

  EXPECT_EQ(g.gm->GetCurrentDiceNumbers(), (std::vector<int>{a, b}));
  EXPECT_EQ(diceValues(g)[0], a);
  EXPECT_EQ(diceValues(g)[1], b);
  EXPECT_EQ(pref(g, a > b ? "PLAYER_1MULTI_PLAYERDW" : "PLAYER_2MULTI_PLAYERDW"), 1);
}

TEST(OpeningRollTest, TwoPlayersWaitForTheRollButton) {
  TestBoard g({.mode = Mode::MULTI_PLAYER});
  g.h.step();
  EXPECT_TRUE(g.rollButton->activeSelf());
  // Three seconds is well past the 1 s after which AI mode rolls by itself.
  g.h.advance(3.0f);
  EXPECT_FALSE(animationRunning(g));
  EXPECT_TRUE(g.gm->GetCurrentDiceNumbers().empty());
  EXPECT_EQ(pref(g, "PLAYER_1MULTI_PLAYERDR"), 0) << "the indicators are not touched before the roll";
}

TEST(OpeningRollTest, PressBeforeTheAutomaticRollDoesNotRollTheOpeningTwice) {
  TestBoard g({.mode = Mode::AI, .autoRoll = true});
  g.h.step();
  g.dice->RollThe_Dice();  // the player presses before the 1 s automatic roll
  finishRollWith(g, {6, 1});
  ASSERT_EQ(g.gm->GetCurrentDiceNumbers(), (std::vector<int>{6, 1}));
  g.h.advance(1.0f);
  EXPECT_FALSE(animationRunning(g));
  EXPECT_EQ(g.gm->GetCurrentDiceNumbers(), (std::vector<int>{6, 1}));
  // A second opening would raise one of the two win counters again, whichever side took it, so the
  // sum must be 1.
  EXPECT_EQ(pref(g, "PLAYER_1AIDW") + pref(g, "AIAIDW"), 1);
}

TEST(TurnSwitch, TwoPlayersAlternateAndEachPressesForTheirRoll) {
  TestBoard g({.mode = Mode::MULTI_PLAYER});
  playOpening(g, {2, 5});
  ASSERT_EQ(g.gm->GetCurrentPlayerTurn(), Turn::PLAYER_2);

  g.gm->StartTurn();
  EXPECT_EQ(g.gm->GetCurrentPlayerTurn(), Turn::PLAYER_1);
  EXPECT_TRUE(g.rollButton->activeSelf());
  EXPECT_FALSE(animationRunning(g));
  EXPECT_EQ(diceShown(g), (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(g.turnShow1->getComponent<eng::ImageWidget>()->color, kWhite);
  // The counter grows in two steps: 1 when the turn starts and another 1 once the dice have
  // fallen, which makes the 2 checked below.
  EXPECT_EQ(pref(g, "PLAYER_1MULTI_PLAYERDR"), 1);

  rollWith(g, {3, 4});
  EXPECT_EQ(pref(g, "PLAYER_1MULTI_PLAYERDR"), 2) << "an ordinary turn adds 2";
  EXPECT_EQ(g.gm->GetCurrentDiceNumbers(), (std::vector<int>{3, 4}));

  g.gm->StartTurn();
  EXPECT_EQ(g.gm->GetCurrentPlayerTurn(), Turn::PLAYER_2);
  EXPECT_FALSE(animationRunning(g));
  // 2 from the opening it won plus 1 from the start of this turn; its roll has not been made yet.
  EXPECT_EQ(pref(g, "PLAYER_2MULTI_PLAYERDR"), 3);
  EXPECT_EQ(pref(g, "PLAYER_1MULTI_PLAYERDW"), 0);
  EXPECT_EQ(pref(g, "PLAYER_2MULTI_PLAYERDW"), 1) << "only the opening roll counts as won";
}

TEST(TurnSwitch, ComputerRollsByItselfAndHandsBackToTheButton) {
  TestBoard g({.mode = Mode::AI, .autoRoll = true});
  playOpening(g, {6, 1});
  ASSERT_EQ(g.gm->GetCurrentPlayerTurn(), Turn::PLAYER_1);
  EXPECT_EQ(pref(g, "PLAYER_1AIDR"), 1);

  g.gm->StartTurn();
  EXPECT_EQ(g.gm->GetCurrentPlayerTurn(), Turn::AI);
  EXPECT_TRUE(animationRunning(g)) << "the computer's roll starts without a press";
  EXPECT_EQ(pref(g, "AIAIDR"), 1);

  // The computer plays its two values by itself; the turn then comes back to the person.
  finishRollWith(g, {3, 2});
  EXPECT_EQ(pref(g, "AIAIDR"), 2);
  // The 600 frames are a ceiling: if the computer never gives the turn back, the assertion below
  // fails instead of the test hanging.
  for (int i = 0; i < 600 && g.gm->GetCurrentPlayerTurn() == Turn::AI; ++i) g.h.step();
  ASSERT_EQ(g.gm->GetCurrentPlayerTurn(), Turn::PLAYER_1);
  EXPECT_TRUE(g.gm->GetCurrentDiceNumbers().empty());
  EXPECT_EQ(pref(g, "PLAYER_1AIDR"), 2);

  g.h.advance(2.0f);
  EXPECT_FALSE(animationRunning(g)) << "the person's roll waits for the button";
  EXPECT_TRUE(g.rollButton->activeSelf());

  rollWith(g, {5, 3});
  EXPECT_EQ(pref(g, "PLAYER_1AIDR"), 3);
  EXPECT_EQ(pref(g, "AIAIDR"), 2);
  EXPECT_EQ(pref(g, "PLAYER_1AIDW"), 1);
  EXPECT_EQ(pref(g, "AIAIDW"), 0);
  // These keys belong to the other mode or pair a side with a mode it does not play in. hasKey()
  // is asked because reading 0 could not tell an absent key from one written as 0.
  for (const char* key : {"PLAYER_1MULTI_PLAYERDR", "PLAYER_2MULTI_PLAYERDR", "PLAYER_1MULTI_PLAYERDW",
                          "PLAYER_2MULTI_PLAYERDW", "PLAYER_2AIDR", "AIMULTI_PLAYERDR"})
    EXPECT_FALSE(g.h.prefs->hasKey(key)) << key;
}

TEST(TurnSwitch, ComputerWinningTheOpeningMovesWithoutAnotherRoll) {
  TestBoard g({.mode = Mode::AI, .autoRoll = true});
  playOpening(g, {1, 6});
  ASSERT_EQ(g.gm->GetCurrentPlayerTurn(), Turn::AI);
  // Its first move follows half a second after the marking: one value is used, one die hidden.
  g.h.advance(0.4f);
  EXPECT_EQ(g.gm->GetCurrentDiceNumbers().size(), 2u);
  g.h.advance(0.2f);
  EXPECT_EQ(g.gm->GetCurrentDiceNumbers().size(), 1u);
  EXPECT_FALSE(animationRunning(g));
}

struct RemoveCase {
  const char* name;
  std::vector<int> roll;  // the ordinary roll (two values; equal ones give a double)
  int used;
  std::vector<int> left;
  std::vector<bool> shown;
};

class RemoveDice : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(RemoveDice, UsedValueLeavesAndOneDieHides) {
  const RemoveCase& c = GetParam();
  TestBoard g({.mode = Mode::MULTI_PLAYER});
  playOpening(g, {2, 5});
  // An opening ends with unequal dice, so a double needs an ordinary turn: side two wins with 5
  // against 2, StartTurn() passes to side one, and its roll is the one under test.
  g.gm->StartTurn();
  rollWith(g, c.roll);
  g.gm->RemoveDiceNumberUsed(c.used);
  EXPECT_EQ(g.gm->GetCurrentDiceNumbers(), c.left);
  EXPECT_EQ(diceShown(g), c.shown);
}

// The hidden die is the first one still showing the used value: with {5, 2}, using 2 hides die two
// and leaves {5}, while {4, 4} counts as four values and loses die one.
INSTANTIATE_TEST_SUITE_P(
    Examples, RemoveDice,
    ::testing::Values(RemoveCase{"FourOfADouble", {4, 4}, 4, {4, 4, 4}, {false, true, true, true}},
                      RemoveCase{"SecondOfTwo", {5, 2}, 2, {5}, {true, false, false, false}},
                      RemoveCase{"FirstOfTwo", {5, 2}, 5, {2}, {false, true, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RemoveDiceTest, ADoubleIsUsedUpDieByDie) {
  TestBoard g({.mode = Mode::MULTI_PLAYER});
  playOpening(g, {2, 5});
  g.gm->StartTurn();
  rollWith(g, {6, 6});
  const std::vector<std::vector<bool>> shown{
      {false, true, true, true}, {false, false, true, true}, {false, false, false, true}, {false, false, false, false}};
  // The expected sizes run 3, 2, 1, 0; i stops at 3, so the unsigned subtraction cannot wrap.
  for (std::size_t i = 0; i < 4; ++i) {
    g.gm->RemoveDiceNumberUsed(6);
    EXPECT_EQ(g.gm->GetCurrentDiceNumbers().size(), 3 - i);
    EXPECT_EQ(diceShown(g), shown[i]) << "after " << i + 1 << " values";
  }
}

TEST(RehighlightTest, DoesNothingBeforeTheFirstRoll) {
  TestBoard g({.mode = Mode::MULTI_PLAYER});
  g.h.step();
  // No dice have been thrown yet, so the call must return without marking a checker.
  g.gm->checkerHilightAfterClickAnyWhereWhenClickLeftOnChcker();
  for (eng::Node* p : g.points)
    for (std::size_t i = 0; i < p->childCount(); ++i)
      EXPECT_FALSE(p->child(i)->getComponent<bg::Checker>()->isCheckerActivate);
}

TEST(RehighlightTest, MarksTheCurrentSideAgainAndSwitchesOffPoints) {
  TestBoard g({.mode = Mode::MULTI_PLAYER});
  playOpening(g, {5, 2});
  ASSERT_EQ(g.gm->GetCurrentPlayerTurn(), Turn::PLAYER_1);
  // The second checker on point 0 must be marked at the start, or the check after the call would
  // prove nothing.
  eng::Node* top = g.points[0]->child(1);
  ASSERT_TRUE(top->getComponent<bg::Checker>()->isCheckerActivate);
  // Picking the checker sets up the state to be undone: its own mark goes out and its possible
  // destinations are listed.
  top->getComponent<bg::Checker>()->ClickChecker();
  ASSERT_FALSE(g.rules->highlight_Activated_PipePointsList.empty());
  ASSERT_FALSE(top->getComponent<bg::Checker>()->isCheckerActivate);

  g.gm->checkerHilightAfterClickAnyWhereWhenClickLeftOnChcker();
  EXPECT_TRUE(top->getComponent<bg::Checker>()->isCheckerActivate);
  // The list is not required to be empty; what counts is that each point still in it has been
  // switched off.
  for (eng::Node* p : g.rules->highlight_Activated_PipePointsList)
    EXPECT_FALSE(p->getComponent<bg::Point_Pipes>()->isPointActivate);
}

TEST(ClickFlag, IsclickAnyWareFalseClearsIt) {
  TestBoard g({.mode = Mode::MULTI_PLAYER});
  g.h.step();
  // Set by hand, so the test does not depend on a click.
  g.gm->isAnyWhereClick = true;
  g.gm->IsclickAny_WareFalse();
  EXPECT_FALSE(g.gm->isAnyWhereClick);
}

}  // namespace
