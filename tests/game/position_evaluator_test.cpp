// The strong player's judgement on positions where any backgammon player knows the right
// move: the World class plan for the roll (side one, point numbers its own) must come out as
// such a player would play it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/move_planner.h"
#include "game/pip_count.h"
#include "game/strong_player.h"

namespace {

using bg::BoardPosition;
using Dice = bg::MoveGenerator::Dice;

std::string text(const std::vector<bg::MoveGenerator::Move>& moves) {
  std::string s;
  for (const auto& m : moves)
    s += (s.empty() ? "" : " ") + (m.from == 25 ? std::string("bar") : std::to_string(m.from)) + "/" +
         (m.to == 0 ? std::string("off") : std::to_string(m.to)) + (m.hit ? "*" : "");
  return s;
}

bool homeBlot(const BoardPosition& b) {
  for (int p = 1; p <= 6; ++p)
    if (b.at(0, p) == 1) return true;
  return false;
}

struct JudgementCase {
  const char* name;
  const char* position;
  std::vector<int> dice;
  bool (*right)(const BoardPosition& after);
};

class Judgement : public ::testing::TestWithParam<JudgementCase> {};

TEST_P(Judgement, PlansTheMoveAnyPlayerKnows) {
  const JudgementCase& c = GetParam();
  ASSERT_TRUE(BoardPosition::FromText(c.position).Valid());
  const auto plan =
      bg::StrongPlayer::PlanTurn(BoardPosition::FromText(c.position), 0, Dice::Of(c.dice), bg::ComputerLevel::WorldClass);
  EXPECT_TRUE(c.right(plan.result)) << "played " << text(plan.moves) << " -> " << plan.result.ToText();
}

INSTANTIATE_TEST_SUITE_P(
    Evaluator, Judgement,
    ::testing::Values(
        // 3-1 at the start makes the five-point: 8/5 6/5.
        JudgementCase{"MakesTheFivePointWithThreeOneAtTheStart",
                      "0:24x2 0:13x5 0:8x3 0:6x5 1:24x2 1:13x5 1:8x3 1:6x5", {3, 1},
                      [](const BoardPosition& b) { return b.at(0, 5) == 2 && b.at(0, 8) == 2 && b.at(0, 6) == 4; }},
        // A blot on our 18 that nothing can hit back once it is on the bar: 20/18*/13.
        JudgementCase{"HitsABlotThatCannotBeHitBack", "0:20 0:13x5 0:8x4 0:6x5 1:7 1:6x5 1:4x5 1:3x4", {2, 5},
                      [](const BoardPosition& b) {
                        return b.at(1, BoardPosition::kBar) == 1 && bg::PositionEvaluator::ShotsOn(b, 1) == 0;
                      }},
        // Bearing off against an anchor on our one-point: no blot left in the home board.
        JudgementCase{"LeavesNoBlotInTheHomeBoardWhenBearingOffAgainstContact",
                      "0:6x2 0:5x2 0:4x2 0:3x2 0:2x3 0:offx4 1:24x2 1:6x5 1:5x5 1:4x3", {6, 1},
                      [](const BoardPosition& b) { return !homeBlot(b); }},
        // Bearing off far ahead against a checker on the bar and two loose ones in our home
        // board: 6/5 6/4 keeps every point made; hitting (4/3*, 2/1*) leaves blots to a
        // return shot from the bar.
        JudgementCase{"DoesNotHitLooseInTheHomeBoardWhileBearingOffAgainstABarChecker",
                      "0:6x2 0:5x2 0:4x2 0:2x2 0:offx7 1:bar 1:22 1:24 1:6x4 1:5x4 1:4x4", {2, 1},
                      [](const BoardPosition& b) { return !homeBlot(b); }},
        JudgementCase{"LeavesNoHomeBlotWithFiveFourAgainstABarChecker",
                      "0:6x2 0:5x3 0:4x2 0:3x2 0:2x2 0:offx4 1:bar 1:6x5 1:5x5 1:4x4", {5, 4},
                      [](const BoardPosition& b) { return !homeBlot(b); }},
        // Far ahead in the race with one checker back: it runs past the opponent (24/19/13).
        JudgementCase{"RunsWhenFarAheadInTheRace", "0:24 0:6x4 0:5x4 0:4x3 0:3x3 1:9x5 1:8x5 1:7x5", {6, 5},
                      [](const BoardPosition& b) { return bg::PositionEvaluator::IsRace(b); }},
        // In the middle of the game a checker played onto the one-point is out of play: with the
        // opponent on the bar, 5-4 builds (11/7 23/18) instead of burying two on the one-point.
        JudgementCase{"DoesNotBuryCheckersOnTheOnePointInTheMiddleOfTheGame",
                      "0:1x4 0:5x3 0:6x3 0:11 0:13x2 0:23x2 1:1 1:3x4 1:6x3 1:8x2 1:11x2 1:13x2 1:bar", {5, 4},
                      [](const BoardPosition& b) { return b.at(0, 1) == 4; }},
        // A side with two back checkers to bring home plays them (15/11 15/10) with 4-5 rather
        // than 5/1 6/1, which buries two more checkers and breaks its board.
        JudgementCase{"BringsItsBackCheckersHomeRatherThanBreakingItsBoard",
                      "0:15x2 0:6 0:5x2 0:4x3 0:3x2 0:2x3 0:1x2 1:11x2 1:6x5 1:5 1:3x2 1:2x4 1:1", {4, 5},
                      [](const BoardPosition& b) { return b.at(0, 1) == 2 && b.at(0, 6) == 1 && b.at(0, 5) == 2; }},
        // Early in the game 6-3 runs a back checker to the mid-point (22/16/13) instead of
        // playing 6/3 8/2 onto the low points.
        JudgementCase{"RunsABackCheckerToSafetyRatherThanPlayingOntoTheLowPoints",
                      "0:22x2 0:13x2 0:8x4 0:7x2 0:6x5 1:21x2 1:16 1:13x3 1:8x4 1:6x5", {6, 3},
                      [](const BoardPosition& b) { return b.at(0, 3) == 0 && b.at(0, 2) == 0 && b.at(0, 13) == 3; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Evaluator, AWonPositionBeatsEveryOtherAndARaceLeadCounts) {
  const bg::PositionEvaluator e;
  EXPECT_GT(e.Evaluate(BoardPosition::FromText("0:offx15 1:1x15"), 0), e.Evaluate(BoardPosition::FromText("0:1 0:offx14 1:offx14 1:1"), 0));
  EXPECT_GT(e.Evaluate(BoardPosition::FromText("0:3x15 1:6x15"), 0), e.Evaluate(BoardPosition::FromText("0:6x15 1:3x15"), 0));
}

TEST(Evaluator, CountsDirectAndIndirectShotsAndBlockedOnes) {
  // Their checker on their 13 (our 12) aims at our blot on our 18 (their 7): six pips away.
  // Direct sixes: 11 rolls; indirect 5-1, 4-2, 3-3, 2-2 (and 1-1 can't) make 6 more.
  EXPECT_EQ(bg::PositionEvaluator::ShotsOn(BoardPosition::FromText("0:18 0:6x14 1:13 1:1x14"), 1), 17);
  // Our points on their 12, 11, 10, 9 and 8 (our 13 to 17) block every indirect route.
  EXPECT_EQ(bg::PositionEvaluator::ShotsOn(
                BoardPosition::FromText("0:18 0:13x2 0:14x2 0:15x2 0:16x2 0:17x2 0:6x4 1:13 1:1x14"), 1),
            11);
}

TEST(Evaluator, TheCompiledInNetJudgesAsTheSameNetInTraining) {
  // The compiled-in net evaluates from its weights laid out by input; a copy, a net to train,
  // evaluates from the weights as trained. Both must agree.
  const bg::EvaluatorNet* trained = bg::EvaluatorNet::Trained();
  ASSERT_NE(trained, nullptr);
  const bg::EvaluatorNet copy = *trained;
  const bg::PositionEvaluator e;
  bg::EvaluatorNet::Inputs in;
  for (const char* position : {"0:24x2 0:13x5 0:8x3 0:6x5 1:24x2 1:13x5 1:8x3 1:6x5",
                               "0:20 0:13x5 0:8x4 0:6x5 1:bar 1:7 1:6x5 1:4x5 1:3x3",
                               "0:6x2 0:5x3 0:4x2 0:3x2 0:2x2 0:offx4 1:bar 1:6x5 1:5x5 1:4x4"})
    for (int side = 0; side < 2; ++side) {
      e.Inputs(BoardPosition::FromText(position), side, in);
      EXPECT_NEAR(trained->Evaluate(in), copy.Evaluate(in), 1e-5) << position << " side " << side;
    }
}

TEST(Evaluator, TheWinningChanceAloneIsTheFirstOfAllTheChances) {
  // The winning chance is worked out without the gammon outputs; it must be the very number
  // the full evaluation gives, for the compiled-in nets and a net in training alike.
  const bg::PositionEvaluator e;
  bg::EvaluatorNet::Inputs in;
  for (const bg::EvaluatorNet* net :
       {bg::EvaluatorNet::Trained(), bg::EvaluatorNet::Trained(bg::EvaluatorNet::Kind::Race)}) {
    ASSERT_NE(net, nullptr);
    const bg::EvaluatorNet copy = *net;
    for (const char* position : {"0:24x2 0:13x5 0:8x3 0:6x5 1:24x2 1:13x5 1:8x3 1:6x5",
                                 "0:20 0:13x5 0:8x4 0:6x5 1:bar 1:7 1:6x5 1:4x5 1:3x3",
                                 "0:9x3 0:6x4 0:5x4 0:4x4 1:8x2 1:6x5 1:5x4 1:3x4"}) {
      e.Inputs(BoardPosition::FromText(position), 0, in);
      EXPECT_EQ(net->Evaluate(in), net->EvaluateAll(in)[bg::EvaluatorNet::kWin]) << position;
      EXPECT_EQ(copy.Evaluate(in), copy.EvaluateAll(in)[bg::EvaluatorNet::kWin]) << position;
      EXPECT_GT(net->EvaluateAll(in)[bg::EvaluatorNet::kLoseGammon], 0.0f) << position << ": the others are worked out too";
    }
  }
}

TEST(Evaluator, TheNetsExposureInputsKeepTheCostsItWasTrainedWith) {
  // Changing the hand-weighted sum's cost of a hit leaves the net's inputs as they were.
  const BoardPosition b = BoardPosition::FromText("0:18 0:13x5 0:8x3 0:6x5 0:5 1:24x2 1:13x5 1:8x3 1:6x5");
  bg::PositionEvaluator::Weights changed;
  changed.hitLossBase = 20;
  changed.hitLossPerHomePoint = 10;
  bg::EvaluatorNet::Inputs a, c;
  bg::PositionEvaluator().Inputs(b, 0, a);
  bg::PositionEvaluator(changed).Inputs(b, 0, c);
  EXPECT_GT(a[198], 0.0f) << "the blots are in reach";
  EXPECT_EQ(a, c);
}

TEST(Evaluator, TheRearmostCheckersEscapesCountTheRollsThatTakeItPastTheWall) {
  // Side 0's last checker on its 24; side 1's points, in side 0's numbering, stand in its way.
  struct Case {
    const char* name;
    const char* position;
    int escapes;  // of 36
  };
  const Case cases[] = {
      // One point on 18, six pips ahead: every roll of 7 or more whose first step lands open
      // (18 non-doubles, 4-4 and 5-5); 6-6, 3-3 and 2-2 land on it, 1-1 falls short.
      {"one point six pips ahead", "0:24 0:6x14 1:7x2 1:24x13", 20},
      {"a full prime from 18 to 13", "0:24 0:6x14 1:7x2 1:8x2 1:9x2 1:10x2 1:11x2 1:12x2 1:24x3", 0},
      {"nothing between it and home", "0:24 0:6x14 1:24x15", 36},
  };
  const bg::PositionEvaluator e;
  bg::EvaluatorNet::Inputs in;
  for (const Case& c : cases) {
    e.Inputs(BoardPosition::FromText(c.position), 0, in);
    EXPECT_FLOAT_EQ(in[208], c.escapes / 36.0f) << c.name;
  }
  // On the bar against a closed board no roll enters.
  e.Inputs(BoardPosition::FromText("0:bar 0:6x14 1:1x2 1:2x2 1:3x2 1:4x2 1:5x2 1:6x2 1:13x3"), 0, in);
  EXPECT_FLOAT_EQ(in[212], 1.0f) << "every roll fails to enter";
  EXPECT_FLOAT_EQ(in[208], 0.0f) << "and none escapes";
}

}  // namespace
