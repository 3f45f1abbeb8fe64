// Confirm moves and undo on the game board: with the option on, a person's turn waits for Done
// after its last move, and Undo takes the turn's moves back one at a time (a hit included: the
// hit checker leaves the bar, the hit counter and the game record forget the move); the
// computer never waits. Off, the option changes nothing (the other game tests run with it off).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/dice_script.h"
#include "game/match_recorder.h"
#include "game/test_board.h"

namespace bgtest {
namespace {

using GM = bg::GamePlayManager_Backgammon;

struct Confirming {
  explicit Confirming(PlayMode mode = PlayMode::MULTI_PLAYER) : b({.mode = mode}) { GM::confirmMoves = true; }
  ~Confirming() { GM::confirmMoves = false; }
  TestBoard b;

  std::size_t recordedMoves() const {
    const auto& turns = bg::MatchRecorder::CurrentGame().turns;
    return turns.empty() ? 0 : turns.back().moves.size();
  }
};

TEST(ConfirmMoves, TheLastMoveWaitsForDoneAndDonePassesTheTurn) {
  Confirming c;
  TestBoard& b = c.b;
  b.begin(PlayerTurn::PLAYER_1, "1:0x2 1:20x13 2:12x15", {2, 4});
  b.move(b.top(0), b.pointNode(2));
  b.settle();
  b.move(b.top(0), b.pointNode(4));
  b.settle();
  b.h.step(300);  // whatever the waiting, nothing moves on by itself
  EXPECT_TRUE(b.gm->AwaitingDone());
  EXPECT_EQ(b.gm->GetCurrentPlayerTurn(), PlayerTurn::PLAYER_1);
  EXPECT_FALSE(b.rollButton->activeSelf());
  EXPECT_TRUE(b.gm->CanUndo());

  b.gm->ConfirmTurn();
  EXPECT_FALSE(b.gm->AwaitingDone());
  EXPECT_EQ(b.gm->GetCurrentPlayerTurn(), PlayerTurn::PLAYER_2);
  EXPECT_TRUE(b.rollButton->activeSelf());
  EXPECT_FALSE(b.gm->CanUndo());  // the next side's turn has no move of the last one
}

TEST(ConfirmMoves, UndoOfAHitPutsBothCheckersBackAndForgetsTheHit) {
  Confirming c;
  TestBoard& b = c.b;
  b.begin(PlayerTurn::PLAYER_1, "1:0 2:3 1:20x14 2:12x14", {3, 5});
  eng::Node* mover = b.top(0);
  eng::Node* victim = b.top(3);
  const int hitsBefore = turns_test::pref(b, "PLAYER_1MULTI_PLAYERKC");
  b.move(mover, b.pointNode(3));
  EXPECT_FALSE(b.gm->CanUndo());  // not while the checker flies
  b.settle();
  ASSERT_EQ(victim->parent(), b.bar2);
  ASSERT_EQ(turns_test::pref(b, "PLAYER_1MULTI_PLAYERKC"), hitsBefore + 1);
  ASSERT_EQ(c.recordedMoves(), 1u);

  b.gm->UndoMove();
  EXPECT_EQ(victim->parent(), b.pointNode(3));
  EXPECT_EQ(victim->localPosition(), TestBoard::pointSlot(3, 0));
  EXPECT_EQ(mover->parent(), b.pointNode(0));
  EXPECT_EQ(mover->localPosition(), TestBoard::pointSlot(0, 0));
  EXPECT_EQ(b.bar2->childCount(), 0u);
  EXPECT_TRUE(b.checkers->KILLEDCHECKER_OFPLAYER2.empty());
  EXPECT_EQ(turns_test::pref(b, "PLAYER_1MULTI_PLAYERKC"), hitsBefore);
  EXPECT_EQ(c.recordedMoves(), 0u);
  EXPECT_EQ(b.gm->GetCurrentDiceNumbers(), (std::vector<int>{3, 5}));
  EXPECT_EQ(turns_test::diceShown(b), (std::vector<bool>{true, true, false, false}));
  EXPECT_FALSE(b.gm->CanUndo());
  EXPECT_FALSE(b.marked().empty());  // the side may move again
  // Played otherwise, only what is finally played counts.
  b.move(b.top(0), b.pointNode(5));
  b.settle();
  ASSERT_EQ(c.recordedMoves(), 1u);
  const auto& m = bg::MatchRecorder::CurrentGame().turns.back().moves[0];
  EXPECT_FALSE(m.hit);
  EXPECT_EQ(turns_test::pref(b, "PLAYER_1MULTI_PLAYERKC"), hitsBefore);
  EXPECT_EQ(victim->parent(), b.pointNode(3));
}

TEST(ConfirmMoves, UndoTakesTheMovesBackOneAtATimeToTheRoll) {
  Confirming c;
  TestBoard& b = c.b;
  b.begin(PlayerTurn::PLAYER_1, "1:0x2 1:20x13 2:12x15", {2, 4});
  eng::Node* first = b.top(0);
  b.move(first, b.pointNode(2));
  b.settle();
  eng::Node* second = b.top(2);  // the same checker goes on
  b.move(second, b.pointNode(6));
  b.settle();
  ASSERT_TRUE(b.gm->AwaitingDone());

  b.gm->UndoMove();
  EXPECT_FALSE(b.gm->AwaitingDone());
  EXPECT_EQ(first->parent(), b.pointNode(2));
  EXPECT_EQ(b.gm->GetCurrentDiceNumbers(), std::vector<int>{4});
  b.gm->UndoMove();
  EXPECT_EQ(first->parent(), b.pointNode(0));
  EXPECT_EQ(b.count(0), 2);
  EXPECT_EQ(b.top(0), first);
  EXPECT_EQ(b.gm->GetCurrentDiceNumbers(), (std::vector<int>{2, 4}));
  EXPECT_FALSE(b.gm->CanUndo());
  b.gm->UndoMove();  // nothing left: nothing happens
  EXPECT_EQ(b.count(0), 2);
  EXPECT_EQ(b.gm->GetCurrentPlayerTurn(), PlayerTurn::PLAYER_1);
}

TEST(ConfirmMoves, AnEntryTakenBackReturnsToItsPlaceInTheBarList) {
  Confirming c;
  TestBoard& b = c.b;
  b.begin(PlayerTurn::PLAYER_1, "1:bar 1:bar 1:20x13 2:12x15", {3, 5});
  const std::vector<eng::Node*> bar = b.checkers->KILLEDCHECKER_OFPLAYER1;
  ASSERT_EQ(bar.size(), 2u);
  b.move(bar[0], b.pointNode(2));
  b.settle();
  ASSERT_EQ(b.checkers->KILLEDCHECKER_OFPLAYER1, std::vector<eng::Node*>{bar[1]});
  b.gm->UndoMove();
  EXPECT_EQ(b.checkers->KILLEDCHECKER_OFPLAYER1, bar);
  EXPECT_EQ(bar[0]->parent(), b.bar1);
  EXPECT_EQ(b.bar1->child(0), bar[0]);
  EXPECT_EQ(b.count(2), 0);
  // The first hit is again the one that may enter.
  EXPECT_EQ(b.marked(), std::vector<eng::Node*>{bar[0]});
}

TEST(ConfirmMoves, ABlockedRestStillWaitsAndUndoDropsTheNoMoveMessage) {
  Confirming c;
  TestBoard& b = c.b;
  // After 0 -> 1 the 6 is blocked (7 is side two's) and nothing else of side one can move.
  b.begin(PlayerTurn::PLAYER_1, "1:0 2:7x2 2:12x13 1:23x14", {1, 6});
  b.move(b.top(0), b.pointNode(1));
  b.settle();
  b.h.advance(1.6f);
  EXPECT_TRUE(b.noMoves->activeSelf());
  b.gm->UndoMove();
  EXPECT_FALSE(b.noMoves->activeSelf());
  b.h.advance(4.0f);
  EXPECT_EQ(b.gm->GetCurrentPlayerTurn(), PlayerTurn::PLAYER_1);
  EXPECT_FALSE(b.gm->AwaitingDone());
  EXPECT_EQ(b.top(0)->parent(), b.pointNode(0));
}

TEST(ConfirmMoves, TheComputerNeverWaits) {
  Confirming c(PlayMode::AI);
  TestBoard& b = c.b;
  b.begin(PlayerTurn::AI, "2:10 2:3x14 1:20x15", {3});
  b.h.advance(0.6f);
  b.settle();
  EXPECT_FALSE(b.gm->AwaitingDone());
  EXPECT_FALSE(b.gm->CanUndo());
  EXPECT_EQ(b.gm->GetCurrentPlayerTurn(), PlayerTurn::PLAYER_1);
  EXPECT_TRUE(b.rollButton->activeSelf());
}

TEST(ConfirmMoves, OffTheLastMovePassesTheTurnAtOnce) {
  TestBoard b({.mode = PlayMode::MULTI_PLAYER});
  ASSERT_FALSE(GM::confirmMoves);
  b.begin(PlayerTurn::PLAYER_1, "1:0 2:3 1:20x14 2:12x14", {3});
  b.move(b.top(0), b.pointNode(3));
  b.settle();
  EXPECT_FALSE(b.gm->AwaitingDone());
  EXPECT_FALSE(b.gm->CanUndo());
  b.gm->UndoMove();  // no effect with the option off
  EXPECT_EQ(b.gm->GetCurrentPlayerTurn(), PlayerTurn::PLAYER_2);
  EXPECT_EQ(b.bar2->childCount(), 1u);
}

}  // namespace
}  // namespace bgtest
