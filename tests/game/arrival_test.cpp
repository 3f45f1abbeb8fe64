// Flights, arrivals, hits and the bar, the end of a turn and the end of a game.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/test_board.h"
#include "game/player_pre_manager.h"

namespace bgtest {
namespace {

using App = bg::AppController_BackGammon;

int prefsInt(TestBoard& b, const std::string& key) { return b.h.engine->prefs().getInt(key); }

int countOf(const std::vector<std::string>& v, const std::string& s) {
  return static_cast<int>(std::count(v.begin(), v.end(), s));
}

// Every flight lasts a little over a second whatever its length, ends exactly on its slot at
// scale 0.9, and covers almost all the way within the first 0.4 s.
struct FlightCase {
  const char* name;
  int from;
  int to;
  int die;
};

class Flight : public ::testing::TestWithParam<FlightCase> {};

TEST_P(Flight, LittleOverOneSecondAtSixtyFrames) {
  const FlightCase& c = GetParam();
  TestBoard b({.mode = PlayMode::MULTI_PLAYER});
  // A position lists side:point, with xN for a stack. "1:3 1:20x14 2:13x15" puts one checker of
  // side one on index 3 and fourteen on 20, and all fifteen of side two on 13.
  b.begin(PlayerTurn::PLAYER_1, "1:" + std::to_string(c.from) + " 1:20x14 2:13x15", {c.die});
  eng::Node* mover = b.top(c.from);
  bg::Checker* ch = TestBoard::checker(mover);
  b.move(mover, b.pointNode(c.to));
  ASSERT_TRUE(ch->flag_CanMove_Checkers);
  EXPECT_EQ(mover->parent(), b.pointNode(c.to));  // on its new stack from the start

  const eng::Vec3 target = TestBoard::pointSlot(c.to, 0);
  // Read after the press, when the checker already belongs to the new point, so start and target
  // are measured from the same origin.
  const eng::Vec3 start = mover->localPosition();
  const float startDistance = std::hypot(target.x - start.x, target.y - start.y);
  int frames = 0;
  float distanceAt24 = 0;
  // The limit of 200 frames turns a flight that never ends into a failed check instead of an
  // endless loop.
  while (ch->flag_CanMove_Checkers && frames < 200) {
    b.h.step();
    ++frames;
    const eng::Vec3 p = mover->localPosition();
    // Frame 24 is 0.4 s at sixty frames a second; by then less than 1% of the way may be left.
    if (frames == 24) distanceAt24 = std::hypot(target.x - p.x, target.y - p.y);
  }
  // 61 to 63 frames are about 1.02 to 1.05 s, the same for one point as for six.
  EXPECT_GE(frames, 61);
  EXPECT_LE(frames, 63);
  EXPECT_LT(distanceAt24, 0.01f * startDistance);
  // Exact equality, so the flight has to finish by setting the slot's position and not merely by
  // coming close to it.
  EXPECT_EQ(mover->localPosition(), target);
  EXPECT_EQ(mover->localScale(), (eng::Vec3{0.9f, 0.9f, 0.9f}));
  // The timer has to be back at zero, ready for this checker's next flight.
  EXPECT_EQ(ch->MoveTimer, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Moves, Flight,
                         ::testing::Values(FlightCase{"OnePoint", 3, 4, 1}, FlightCase{"AcrossTheBoard", 0, 6, 6},
                                           FlightCase{"RowToRow", 10, 16, 6}),
                         [](const ::testing::TestParamInfo<FlightCase>& i) { return std::string(i.param.name); });

TEST(Moves, ValueIsUsedAtTheClickAndSoundsPlayOnce) {
  TestBoard b({.mode = PlayMode::MULTI_PLAYER});
  b.begin(PlayerTurn::PLAYER_1, "1:0 1:20x14 2:12x15", {5, 2});
  // From 0 to 2 uses the 2, the second value of the roll. The list shrinks to {5} at once, and the
  // die at the same index, child 1, disappears.
  b.move(b.top(0), b.pointNode(2));
  EXPECT_EQ(b.gm->GetCurrentDiceNumbers(), std::vector<int>{5});  // while the checker still flies
  EXPECT_FALSE(b.diceNode->child(1)->activeSelf());                // the die showing 2 is hidden
  b.settle();
  const auto s = b.sounds();
  EXPECT_EQ(countOf(s, "CheckerClick"), 1);
  EXPECT_EQ(countOf(s, "PipeClick"), 1);
  EXPECT_EQ(countOf(s, "CheckerMove"), 1);
  EXPECT_EQ(countOf(s, "KillChecker"), 0);
}

TEST(Moves, NoCheckerSoundWithSoundOff) {
  TestBoard b({.mode = PlayMode::MULTI_PLAYER});
  App::isMusic = false;
  // A lone opposing checker waits on 2, so the hit sound would be due here as well as the sounds
  // of an ordinary move.
  b.begin(PlayerTurn::PLAYER_1, "1:0 2:2 1:20x14 2:12x14", {2});
  b.move(b.top(0), b.pointNode(2));
  b.settle();
  EXPECT_TRUE(b.sounds().empty());
  EXPECT_EQ(b.checkers->KILLEDCHECKER_OFPLAYER2.size(), 1u);  // the hit itself still happens
}

// A hit: the lone opposing checker goes to its bar and bar list, the arriving checker takes
// the first slot, and the hitter's "KC" counter grows.
struct HitCase {
  const char* name;
  PlayMode mode;
  PlayerTurn hitter;
  const char* position;
  int from, to;
  std::vector<int> dice;  // the first value makes the hit
  const char* key;
};

class Hit : public ::testing::TestWithParam<HitCase> {};

TEST_P(Hit, SendsTheLoneCheckerToItsBar) {
  const HitCase& c = GetParam();
  TestBoard b({.mode = c.mode});
  const bool computer = c.hitter == PlayerTurn::AI;
  eng::Node* victim = nullptr;
  eng::Node* mover = nullptr;
  // The counter is compared with its earlier value, so the check does not depend on where it
  // started.
  const int keyBefore = prefsInt(b, c.key);
  b.begin(c.hitter, c.position, c.dice);  // the computer starts its own move 0.5 s later
  // Both nodes are picked up after begin() and before time passes: later the computer has moved,
  // and the victim is no longer the destination's first child.
  victim = b.pointNode(c.to)->child(0);
  mover = b.top(c.from);
  if (!computer) b.move(mover, b.pointNode(c.to));
  b.h.advance(0.5f);
  b.settle();

  // Player two and the computer both play side two, so a hit by either sends a checker of side one
  // to the bar.
  const bool victimSideOne = c.hitter != PlayerTurn::PLAYER_1;
  eng::Node* bar = victimSideOne ? b.bar1 : b.bar2;
  const auto& list = victimSideOne ? b.checkers->KILLEDCHECKER_OFPLAYER1 : b.checkers->KILLEDCHECKER_OFPLAYER2;
  EXPECT_EQ(victim->parent(), bar);
  EXPECT_EQ(bar->child(bar->childCount() - 1), victim);
  EXPECT_EQ(list, std::vector<eng::Node*>{victim});
  EXPECT_EQ(TestBoard::checker(victim)->currentBar, bar);
  EXPECT_EQ(b.count(c.to), 1);
  EXPECT_EQ(b.top(c.to), mover);
  // The arriving checker has to lie on slot 0, as if the point had been empty, and not on top of
  // the one it hit.
  EXPECT_EQ(mover->localPosition(), TestBoard::pointSlot(c.to, 0));
  // The bar tidy put the victim on its slot; its own flight then aimed at x = 0 of that slot.
  EXPECT_FALSE(TestBoard::checker(victim)->IsKilledCheckerFound);
  EXPECT_EQ(victim->localPosition(), (eng::Vec3{0, TestBoard::barSlot(0).y, 0}));
  EXPECT_EQ(prefsInt(b, c.key), keyBefore + 1);
  EXPECT_EQ(countOf(b.sounds(), "KillChecker"), 1);
}

// Side one moves up the indices, 0 to 3, and side two down, 10 to 7, each with a 3. The computer's
// other fourteen checkers are already off and it has a single die, so the hitting move is the only
// one open to it. The key joins player, mode and KC, which gives AIAIKC for the computer.
INSTANTIATE_TEST_SUITE_P(
    Arrival, Hit,
    ::testing::Values(HitCase{"PlayerOneVersusComputer", PlayMode::AI, PlayerTurn::PLAYER_1, "1:0 2:3 1:20x14 2:12x14", 0, 3,
                              {3, 5}, "PLAYER_1AIKC"},
                      HitCase{"PlayerOneMultiplayer", PlayMode::MULTI_PLAYER, PlayerTurn::PLAYER_1, "1:0 2:3 1:20x14 2:12x14", 0, 3,
                              {3}, "PLAYER_1MULTI_PLAYERKC"},
                      HitCase{"PlayerTwoMultiplayer", PlayMode::MULTI_PLAYER, PlayerTurn::PLAYER_2, "2:10 1:7 2:3x14 1:20x14", 10, 7,
                              {3}, "PLAYER_2MULTI_PLAYERKC"},
                      HitCase{"Computer", PlayMode::AI, PlayerTurn::AI, "2:10 1:7 2:offx14 1:20x14", 10, 7, {3}, "AIAIKC"}),
    [](const ::testing::TestParamInfo<HitCase>& i) { return std::string(i.param.name); });

TEST(Arrival, NoHitOnEmptyOrOwnPoint) {
  TestBoard b({.mode = PlayMode::MULTI_PLAYER});
  // The eleven checkers on 20 are at home, which keeps the turn with player one after the first
  // arrival and so allows the second move.
  b.begin(PlayerTurn::PLAYER_1, "1:0x2 1:4x2 1:20x11 2:12x15", {2, 4});
  b.move(b.top(0), b.pointNode(2));
  b.settle();
  b.move(b.top(0), b.pointNode(4));
  b.settle();
  EXPECT_TRUE(b.checkers->KILLEDCHECKER_OFPLAYER2.empty());
  EXPECT_EQ(b.bar2->childCount(), 0u);
  EXPECT_EQ(countOf(b.sounds(), "KillChecker"), 0);
  EXPECT_EQ(prefsInt(b, "PLAYER_1MULTI_PLAYERKC"), 0);
  // Two checkers were already on 4, so the third lies on slot 2, counted from zero.
  EXPECT_EQ(b.top(4)->localPosition(), TestBoard::pointSlot(4, 2));
}

TEST(Arrival, EnteringCheckerLeavesItsBarListOnlyAtTheEndOfItsFlight) {
  TestBoard b({.mode = PlayMode::MULTI_PLAYER});
  b.begin(PlayerTurn::PLAYER_1, "1:bar 1:20x14 2:12x15", {3, 5});
  eng::Node* entering = b.checkers->KILLEDCHECKER_OFPLAYER1[0];
  // With a 3 a checker enters on the third point, which is index 2.
  b.move(entering, b.pointNode(2));
  EXPECT_EQ(entering->parent(), b.pointNode(2));
  // Thirty frames are half a second, about the middle of the flight. The checker already hangs
  // under its new point but is still listed as being on the bar, so parent and list disagree until
  // it lands.
  b.h.step(30);
  EXPECT_EQ(b.checkers->KILLEDCHECKER_OFPLAYER1, std::vector<eng::Node*>{entering});
  b.settle();
  EXPECT_TRUE(b.checkers->KILLEDCHECKER_OFPLAYER1.empty());
}

// After an arrival without a win: values left and at least one checker at home -> mark again
// (same turn); otherwise StartTurn passes the turn.
struct ArrivalCase {
  const char* name;
  const char* position;
  std::vector<int> dice;
  int from, to;
  bool turnPasses;
};

class AfterArrival : public ::testing::TestWithParam<ArrivalCase> {};

TEST_P(AfterArrival, MarksAgainOrPassesTheTurn) {
  const ArrivalCase& c = GetParam();
  TestBoard b({.mode = PlayMode::MULTI_PLAYER});
  b.begin(PlayerTurn::PLAYER_1, c.position, c.dice);
  // 24, one past the last point, stands for side one's tray.
  eng::Node* dest = c.to == 24 ? b.tray1 : b.pointNode(c.to);
  b.move(b.top(c.from), dest);
  b.settle();
  // Turn, marks and roll button have to tell the same story: either player one may go on, or
  // player two is asked to roll.
  EXPECT_EQ(b.gm->GetCurrentPlayerTurn(), c.turnPasses ? PlayerTurn::PLAYER_2 : PlayerTurn::PLAYER_1);
  EXPECT_EQ(b.marked().empty(), c.turnPasses);
  EXPECT_EQ(b.rollButton->activeSelf(), c.turnPasses);
}

// Home is index 18 to 23. With {2, 3} and all fifteen on 0, the turn passes although the 3 is
// left; one checker on 20 is enough to keep it. From 14 a 4 reaches 18, so the arriving checker is
// itself the first at home. In the last case the tray goes from 13 to 14, one short of a win, and
// a value is left for the checker still on 22.
INSTANTIATE_TEST_SUITE_P(
    Arrival, AfterArrival,
    ::testing::Values(ArrivalCase{"LastValueUsed", "1:0x2 1:20x13 2:12x15", {2}, 0, 2, true},
                      ArrivalCase{"ValuesLeftAndHomeCountZero", "1:0x15 2:12x15", {2, 3}, 0, 2, true},
                      ArrivalCase{"ValuesLeftAndSomeoneHome", "1:0x14 1:20 2:12x15", {2, 3}, 0, 2, false},
                      ArrivalCase{"ArrivingAtHomeCounts", "1:14x15 2:5x15", {4, 3}, 14, 18, false},
                      ArrivalCase{"BearOffLeavesTrayAtFourteen", "1:22x2 1:offx13 2:5x15", {3, 5}, 22, 24, false}),
    [](const ::testing::TestParamInfo<ArrivalCase>& i) { return std::string(i.param.name); });

// The fifteenth checker in a tray ends the game: texts, analytics event, "PW" counter, dialog,
// and no further turn.
struct WinCase {
  const char* name;
  PlayMode mode;
  PlayerTurn winner;
  const char* mesg;
  const char* text;
  const char* event;
  const char* key;
};

class Win : public ::testing::TestWithParam<WinCase> {};

TEST_P(Win, LastCheckerInTheTrayEndsTheGame) {
  const WinCase& c = GetParam();
  TestBoard b({.mode = c.mode});
  const bool sideOne = c.winner == PlayerTurn::PLAYER_1;
  const int before = prefsInt(b, c.key);
  if (sideOne) {
    // Index 22 is two steps from the tray, so either die can bear the checker off as the last one
    // on the board.
    b.begin(c.winner, "1:22 1:offx14 2:5x15", {3, 5});
    b.move(b.top(22), b.tray1);
  } else {
    b.begin(c.winner, "2:1 2:offx14 1:20x15", {3, 5});
    // A person's move has to be pressed, while the computer's comes by itself during the half
    // second that follows.
    if (c.winner == PlayerTurn::PLAYER_2) b.move(b.top(1), b.tray2);
    b.h.advance(0.5f);  // the computer moves by itself
  }
  b.settle();

  EXPECT_EQ((sideOne ? b.tray1 : b.tray2)->childCount(), 15u);
  EXPECT_TRUE(b.winDialog->activeSelf());
  EXPECT_EQ(b.winMesg->text, c.mesg);
  EXPECT_EQ(b.winText->text, c.text);
  EXPECT_EQ(countOf(b.h.analytics.events, c.event), 1);
  // The total is checked too, so that a second event under another name would not go unnoticed.
  EXPECT_EQ(b.h.analytics.events.size(), 1u);
  EXPECT_EQ(prefsInt(b, c.key), before + 1);
  EXPECT_EQ(bg::PlayerPreManager::PlayerWiningKey, c.key);

  // The game is over: nothing is marked, no message, no new turn.
  b.h.advance(4.0f);
  EXPECT_EQ(b.gm->GetCurrentPlayerTurn(), c.winner);
  EXPECT_TRUE(b.marked().empty());
  EXPECT_FALSE(b.noMoves->activeSelf());
}

// Against the computer the event is told from the computer's side, so a win by player one is
// recorded as "Ai Lost". The keys are built like those of the hits, with PW at the end.
INSTANTIATE_TEST_SUITE_P(
    Arrival, Win,
    ::testing::Values(WinCase{"PlayerOneVersusComputer", PlayMode::AI, PlayerTurn::PLAYER_1, "Congratulation", "You Win.!",
                              "Ai Lost", "PLAYER_1AIPW"},
                      WinCase{"ComputerWins", PlayMode::AI, PlayerTurn::AI, "Game Over", "You Lost.!", "Ai Won", "AIAIPW"},
                      WinCase{"PlayerOneMultiplayer", PlayMode::MULTI_PLAYER, PlayerTurn::PLAYER_1, "Congratulation",
                              "Player 1 Win.!", "Player 1 Wins", "PLAYER_1MULTI_PLAYERPW"},
                      WinCase{"PlayerTwoMultiplayer", PlayMode::MULTI_PLAYER, PlayerTurn::PLAYER_2, "Congratulation",
                              "Player 2 Win.!", "Player 2 Wins", "PLAYER_2MULTI_PLAYERPW"}),
    [](const ::testing::TestParamInfo<WinCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace bgtest
