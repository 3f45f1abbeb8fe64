#include <gtest/gtest.h>

#include "game/board_position.h"
#include "game/cube_decider.h"
#include "game/match_equity.h"
#include "game/match_play.h"
#include "game/position_evaluator.h"

namespace {

using bg::BoardPosition;
using bg::CubefulDecider;
using bg::EvaluatorNet;
using bg::MatchState;
using Action = CubefulDecider::Action;

MatchState match(int length, int a, int b) {
  MatchState s;
  s.length = length;
  s.score = {a, b};
  bg::MatchPlay::StartGame(s);
  return s;
}

// The games after the Crawford game at that score.
MatchState postCrawford(int length, int a, int b) {
  MatchState s = match(length, a, b);
  s.crawford = false;
  s.crawfordPlayed = true;
  return s;
}

MatchState owned(MatchState s, int cube, int owner) {
  s.cube = cube;
  s.owner = owner;
  return s;
}

EvaluatorNet::Outputs chances(double win, double winGammon, double loseGammon) {
  return {static_cast<float>(win), static_cast<float>(winGammon), 0.0f, static_cast<float>(loseGammon), 0.0f};
}

struct CubeCase {
  const char* name;
  EvaluatorNet::Outputs chances;  // of side 0, to roll
  MatchState match;
  Action action;
};

void PrintTo(const CubeCase& c, std::ostream* os) { *os << c.name; }

class CubeActions : public ::testing::TestWithParam<CubeCase> {};

TEST_P(CubeActions, FollowFromTheCubefulMatchEquities) {
  const CubeCase& c = GetParam();
  const CubefulDecider::Equities e = CubefulDecider::JudgeChances(c.chances, 0.68, 0, c.match);
  EXPECT_EQ(e.action, c.action) << "no double " << e.noDouble << ", double/take " << e.doubleTake << ", double/pass "
                                << e.doublePass;
  // The doubler's three equities agree with the action.
  if (c.action == Action::kDoubleTake) {
    EXPECT_GT(e.doubleTake, e.noDouble);
    EXPECT_LT(e.doubleTake, e.doublePass);
  }
  if (c.action == Action::kDoublePass) {
    EXPECT_GT(e.doublePass, e.noDouble);
  }
  if (c.action == Action::kTooGood) {
    EXPECT_GE(e.noDouble, e.doublePass);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scores, CubeActions,
    ::testing::Values(
        CubeCase{"AnEvenGameIsNoDouble", chances(0.55, 0.12, 0.08), match(7, 0, 0), Action::kNoDouble},
        CubeCase{"AClearAdvantageIsADoubleAndATake", chances(0.70, 0.10, 0.03), match(7, 0, 0), Action::kDoubleTake},
        CubeCase{"AGameAlmostWonIsADoubleAndAPass", chances(0.88, 0.05, 0.01), match(7, 0, 0), Action::kDoublePass},
        CubeCase{"AGammonLikelyIsTooGoodToDouble", chances(0.95, 0.70, 0.0), match(7, 0, 0), Action::kTooGood},
        CubeCase{"AfterTheCrawfordGameAGammonLikelyAtTwoAwayIsTooGoodToDouble", chances(0.90, 0.70, 0.0),
                 postCrawford(7, 5, 6), Action::kTooGood},
        CubeCase{"NoDoubleInTheCrawfordGame", chances(0.90, 0.05, 0.0), match(7, 3, 6), Action::kNoDouble},
        CubeCase{"NoDoubleWhenTheCubeAlreadyWinsTheMatch", chances(0.80, 0.10, 0.05), owned(match(5, 3, 3), 2, 0),
                 Action::kNoDouble},
        CubeCase{"AfterTheCrawfordGameTheTrailerDoublesAtOnce", chances(0.50, 0.12, 0.12), postCrawford(7, 2, 6),
                 Action::kDoubleTake},
        CubeCase{"AfterTheCrawfordGameTheTrailerDoublesEvenAsTheUnderdog", chances(0.40, 0.10, 0.12),
                 postCrawford(7, 4, 6), Action::kDoubleTake},
        CubeCase{"AfterTheCrawfordGameTheLeaderDropsTheFavouriteTrailerAtTwoAway", chances(0.60, 0.10, 0.10),
                 postCrawford(7, 5, 6), Action::kDoublePass},
        CubeCase{"TheLeaderHasNoDoubleAfterTheCrawfordGame", chances(0.80, 0.10, 0.05), postCrawford(7, 6, 3),
                 Action::kNoDouble},
        // Two away against three: a double kills the leader's cube and hands the trailer a
        // recube to four, for the match; with few gammons either way a 66 % favourite keeps
        // the cube. (Judged with the table's gammon rate moved onto the position's ends, the
        // live cube's value came out a double and a take.)
        CubeCase{"TheLeaderTwoAwayKeepsTheCubeFromTheTrailersRecubeWithFewGammons", chances(0.66, 0.07, 0.015),
                 match(7, 5, 4), Action::kNoDouble}),
    [](const ::testing::TestParamInfo<CubeCase>& i) { return std::string(i.param.name); });

// The same rules from positions on the board, judged by the strong player's evaluator.
struct BoardCase {
  const char* name;
  const char* position;  // side 0 to roll
  MatchState match;
  Action action;
};

void PrintTo(const BoardCase& c, std::ostream* os) { *os << c.name; }

class CubeActionsOnTheBoard : public ::testing::TestWithParam<BoardCase> {};

TEST_P(CubeActionsOnTheBoard, AreWhatThePositionCallsFor) {
  const BoardCase& c = GetParam();
  const CubefulDecider decider;
  const BoardPosition b = c.position ? BoardPosition::FromText(c.position) : BoardPosition::Opening();
  EXPECT_EQ(decider.Judge(b, 0, c.match).action, c.action);
  const bool doubles = c.action == Action::kDoubleTake || c.action == Action::kDoublePass;
  EXPECT_EQ(decider.ShouldDouble(b, 0, c.match), doubles);
  if (doubles) {
    EXPECT_EQ(decider.ShouldTake(b, 1, c.match), c.action == Action::kDoubleTake);
  }
}

// Side 0 wins with its next roll; side 1 has borne off, so no gammon.
constexpr const char* kWinsNextRoll = "0:offx13 0:1x2 1:offx5 1:6x5 1:5x5";
// Side 0 far ahead while side 1 has borne off none: a gammon all but sure.
constexpr const char* kGammonSure = "0:offx10 0:1x5 1:6x15";

INSTANTIATE_TEST_SUITE_P(
    Positions, CubeActionsOnTheBoard,
    ::testing::Values(BoardCase{"TheOpeningIsNoDouble", nullptr, match(7, 0, 0), Action::kNoDouble},
                      BoardCase{"ARaceWonNextRollIsADoubleAndAPass", kWinsNextRoll, match(7, 0, 0), Action::kDoublePass},
                      BoardCase{"AGammonSureIsTooGoodToDouble", kGammonSure, match(7, 0, 0), Action::kTooGood},
                      BoardCase{"ADeadCubeAtTheMatchsEndIsNoDouble", kWinsNextRoll, owned(match(7, 5, 5), 2, 0),
                                Action::kNoDouble},
                      BoardCase{"TheCrawfordGameIsNoDouble", kWinsNextRoll, match(7, 2, 6), Action::kNoDouble}),
    [](const ::testing::TestParamInfo<BoardCase>& i) { return std::string(i.param.name); });

TEST(CubefulTakes, TheTrailersDoubleAfterTheCrawfordGameIsTakenAtTheOpening) {
  const CubefulDecider decider;
  // Three away against one: a pass leaves the trailer two away (the free drop's score), a take
  // plays the game for a whole point of the match's shape: about even, so the take.
  EXPECT_TRUE(decider.ShouldDouble(BoardPosition::Opening(), 0, postCrawford(7, 4, 6)));
  EXPECT_TRUE(decider.ShouldTake(BoardPosition::Opening(), 1, postCrawford(7, 4, 6)));
}

TEST(CubefulResignations, AreAcceptedByTheirMatchEquity) {
  const CubefulDecider decider;
  // Side 0 resigns, to roll, its gammon all but sure to be lost; side 1 answers.
  const BoardPosition lost = BoardPosition::FromText("0:13x15 1:1x3 1:offx12");
  EXPECT_FALSE(decider.ShouldAcceptResignation(lost, 1, 1, match(7, 0, 0))) << "a single game where a gammon is sure";
  EXPECT_TRUE(decider.ShouldAcceptResignation(lost, 1, 2, match(7, 0, 0))) << "the gammon itself";
  // A single game that takes side 1 to the match: as good as the gammon.
  EXPECT_TRUE(decider.ShouldAcceptResignation(lost, 1, 1, match(7, 0, 6)));
}

TEST(CheckerPlayValues, WeighTheOutcomesByTheMatchScore) {
  EXPECT_FALSE(CubefulDecider::CheckerPlayValues(MatchState{}).has_value()) << "a single game plays for the win";
  // At one away each only the win counts: the plain winning chance.
  const auto dmp = CubefulDecider::CheckerPlayValues(postCrawford(7, 6, 6));
  ASSERT_TRUE(dmp.has_value());
  for (const auto& v : *dmp) {
    EXPECT_NEAR(v.base, 0.0, 1e-9);
    EXPECT_NEAR(v.weight[EvaluatorNet::kWin], 1.0, 1e-9);
    for (int k = 1; k < EvaluatorNet::kOutputs; ++k) EXPECT_NEAR(v.weight[static_cast<std::size_t>(k)], 0.0, 1e-9);
  }
  // At the start of a 7-point match a gammon is worth more than a single game to both sides.
  const auto start = CubefulDecider::CheckerPlayValues(match(7, 0, 0));
  ASSERT_TRUE(start.has_value());
  for (const auto& v : *start) {
    EXPECT_GT(v.weight[EvaluatorNet::kWinGammon], 0.02);
    EXPECT_LT(v.weight[EvaluatorNet::kLoseGammon], -0.02);
  }
  // The side one away (the Crawford game) gains nothing by a gammon, and fears the other's.
  const auto crawford = CubefulDecider::CheckerPlayValues(match(7, 6, 3));
  ASSERT_TRUE(crawford.has_value());
  EXPECT_NEAR((*crawford)[0].weight[EvaluatorNet::kWinGammon], 0.0, 1e-9);
  EXPECT_LT((*crawford)[0].weight[EvaluatorNet::kLoseGammon], -0.02);
  // Both sides' values add up to one whatever the outcome.
  const EvaluatorNet::Outputs o = chances(0.6, 0.2, 0.1);
  auto worth = [](const bg::PositionEvaluator::OutcomeValues& v, const EvaluatorNet::Outputs& out) {
    double w = v.base;
    for (std::size_t k = 0; k < out.size(); ++k) w += v.weight[k] * out[k];
    return w;
  };
  const EvaluatorNet::Outputs mirrored = {0.4f, 0.1f, 0.0f, 0.2f, 0.0f};
  EXPECT_NEAR(worth((*start)[0], o) + worth((*start)[1], mirrored), 1.0, 1e-6);
}

// The planner's evaluator with a match's values scores a position by its match winning chance:
// the net's chances weighed by the table, a finished game by what its result gives.
TEST(CheckerPlayValues, MakeTheEvaluatorScoreByTheMatchWinningChance) {
  const MatchState s = match(7, 0, 0);
  bg::PositionEvaluator plain;
  bg::PositionEvaluator scored;
  scored.SetOutcomeValues(CubefulDecider::CheckerPlayValues(s));
  const BoardPosition opening = BoardPosition::Opening();
  const auto& v = (*scored.outcomeValues())[1];
  const EvaluatorNet::Outputs raw = plain.EvaluateAll(opening, 1);
  const EvaluatorNet::Outputs o = bg::PositionEvaluator::HeldGammons(raw, v.gammonOdds);
  EXPECT_NEAR(o[EvaluatorNet::kWin], raw[EvaluatorNet::kWin], 1e-9) << "the winning chance is left alone";
  EXPECT_LE(o[EvaluatorNet::kWinGammon], raw[EvaluatorNet::kWinGammon]);
  EXPECT_LE(o[EvaluatorNet::kWinGammon] + o[EvaluatorNet::kLoseGammon], 0.25 + 1e-3)
      << "held to the share of gammons measured in self-play (never raised)";
  double expected = v.base;
  for (std::size_t k = 0; k < o.size(); ++k) expected += v.weight[k] * o[k];
  EXPECT_NEAR(scored.Evaluate(opening, 1), expected, 1e-6);
  EXPECT_NEAR(plain.Evaluate(opening, 1), raw[EvaluatorNet::kWin], 1e-6) << "without values: the plain chance";
  // Side 0 has borne off all fifteen, side 1 none: a gammon, two points of the seven.
  const BoardPosition gammon = BoardPosition::FromText("0:offx15 1:6x15");
  EXPECT_NEAR(scored.Evaluate(gammon, 0), bg::MatchEquity::Pre(5, 7), 1e-6);
  EXPECT_NEAR(scored.Evaluate(gammon, 1), 1.0 - bg::MatchEquity::Pre(5, 7), 1e-6);
  EXPECT_EQ(plain.Evaluate(gammon, 0), 1.0);
}

// The net's chances under the standard rules as its own games bear them out: with contact it is
// too sure of itself and gives gammons too much; under this game's own rules (which it was
// trained under) and for a finished game its figures stand.
TEST(CalibratedChances, PullTheNetsContactChancesInUnderTheStandardRulesOnly) {
  const BoardPosition contact = BoardPosition::Opening();
  const EvaluatorNet::Outputs favourite = {0.80f, 0.30f, 0.02f, 0.05f, 0.0f};
  const EvaluatorNet::Outputs c = CubefulDecider::Calibrated(favourite, contact, bg::Rules::kStandard);
  EXPECT_LT(c[EvaluatorNet::kWin], 0.78f);
  EXPECT_GT(c[EvaluatorNet::kWin], 0.65f);
  EXPECT_LT(c[EvaluatorNet::kWinGammon] / c[EvaluatorNet::kWin], 0.30f / 0.80f) << "a smaller share of the wins are gammons";
  for (const EvaluatorNet::Outputs& o : {favourite, EvaluatorNet::Outputs{0.2f, 0.01f, 0.0f, 0.5f, 0.1f}}) {
    const EvaluatorNet::Outputs k = CubefulDecider::Calibrated(o, contact, bg::Rules::kStandard);
    EXPECT_LE(k[EvaluatorNet::kWinGammon], k[EvaluatorNet::kWin]);
    EXPECT_LE(k[EvaluatorNet::kWinBackgammon], k[EvaluatorNet::kWinGammon]);
    EXPECT_LE(k[EvaluatorNet::kLoseGammon], 1.0f - k[EvaluatorNet::kWin]);
    EXPECT_LE(k[EvaluatorNet::kLoseBackgammon], k[EvaluatorNet::kLoseGammon]);
    // The underdog's chance rises as the favourite's falls: the same pull seen from either side.
    if (o[EvaluatorNet::kWin] < 0.5f) {
      EXPECT_GT(k[EvaluatorNet::kWin], o[EvaluatorNet::kWin]);
    }
  }
  EXPECT_EQ(CubefulDecider::Calibrated(favourite, contact, bg::Rules::kSimplified), favourite);
  const BoardPosition won = BoardPosition::FromText("0:offx15 1:6x15");
  const EvaluatorNet::Outputs result = {1.0f, 1.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_EQ(CubefulDecider::Calibrated(result, won, bg::Rules::kStandard), result);
}

}  // namespace
