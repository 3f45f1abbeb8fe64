// The strong player's parts beside its judgement: the bear-off database against a brute-force
// count of small positions, the levels (names, the stored choice, seeded errors) and the turn's
// kept plan.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/bearoff_database.h"
#include "game/computer_player.h"
#include "game/strong_player.h"
#include "platform/prefs/prefs_store.h"

namespace {

using bg::BearoffDatabase;
using bg::BoardPosition;
using bg::ComputerLevel;
using bg::MoveGenerator;
using Dice = MoveGenerator::Dice;

// The fewest turns on average to bear off side 0's checkers, found by trying every sequence of
// moves of every roll (no database, no sharing): the definition the database must agree with.
double bruteForceTurns(const BoardPosition& b, std::map<std::string, double>& memo) {
  if (b.at(0, 0) == 15) return 0;
  const std::string key = b.ToText();
  if (auto it = memo.find(key); it != memo.end()) return it->second;
  double total = 0;
  for (int x = 1; x <= 6; ++x)
    for (int y = 1; y <= 6; ++y) {
      double best = 1e9;
      std::function<void(const BoardPosition&, const Dice&)> play = [&](const BoardPosition& at, const Dice& left) {
        const auto moves = MoveGenerator::LegalMoves(at, 0, left);
        if (moves.empty()) {
          best = std::min(best, bruteForceTurns(at, memo));
          return;
        }
        for (const auto& m : moves) {
          BoardPosition next = at;
          MoveGenerator::Apply(next, 0, m);
          const Dice rest = left.without(m.die);
          if (MoveGenerator::TurnContinues(next, 0, rest))
            play(next, rest);
          else
            best = std::min(best, bruteForceTurns(next, memo));
        }
      };
      play(b, x == y ? Dice::Of({x, x, x, x}) : Dice::Of({x, y}));
      total += 1 + best;
    }
  return memo[key] = total / 36;
}

TEST(BearoffDatabase, AgreesWithEveryRollTriedOnSmallPositions) {
  const BearoffDatabase& db = BearoffDatabase::Get();
  std::map<std::string, double> memo;
  int checked = 0;
  for (int i = 0; i < BearoffDatabase::kPositions; ++i) {
    const BoardPosition b = BearoffDatabase::Position(i, 0);
    if (b.at(0, 0) < 12) continue;  // up to three checkers left: every roll can be tried
    ASSERT_EQ(BearoffDatabase::Index(b, 0), i);
    EXPECT_NEAR(db.ExpectedTurns(i), bruteForceTurns(b, memo), 1e-5) << b.ToText();
    double sum = 0;
    for (int n = 0; n < BearoffDatabase::kTurns; ++n) sum += db.TurnChance(i, n);
    EXPECT_NEAR(sum, 1.0, 1e-3) << b.ToText();
    ++checked;
  }
  EXPECT_EQ(checked, 84) << "every way of placing up to three checkers on six points";
}

TEST(BearoffDatabase, KnowsTheRollsOfSimpleRaces) {
  const BearoffDatabase& db = BearoffDatabase::Get();
  // One checker on the points 1 to 3 always comes off in one turn (any value reaching or
  // passing the end bears off); on the four-point every roll but 2-1 and 1-2 does.
  for (int p = 1; p <= 3; ++p) {
    const int i = BearoffDatabase::Index(BoardPosition::FromText("0:offx14 0:" + std::to_string(p)), 0);
    EXPECT_NEAR(db.TurnChance(i, 1), 1.0, 1e-4) << p;
  }
  EXPECT_NEAR(db.TurnChance(BearoffDatabase::Index(BoardPosition::FromText("0:offx14 0:4"), 0), 1), 34.0 / 36.0, 1e-4);
  // Two checkers on the one-point take one turn; two on the six-point come off at once only
  // with a double of three or more.
  const int deep = BearoffDatabase::Index(BoardPosition::FromText("0:offx13 0:1x2"), 0);
  EXPECT_NEAR(db.ExpectedTurns(deep), 1.0, 1e-6);
  const int high = BearoffDatabase::Index(BoardPosition::FromText("0:offx13 0:6x2"), 0);
  EXPECT_GT(db.ExpectedTurns(high), 1.0);
  // One checker on the one-point against three on the six-point: on roll it always wins;
  // having just moved it loses only to the 6-6 that takes all three off at once.
  const BoardPosition race = BoardPosition::FromText("0:offx14 0:1 1:offx12 1:6x3");
  ASSERT_TRUE(BearoffDatabase::Covers(race));
  EXPECT_NEAR(db.WinChance(race, 1), 0.0, 1e-4);
  EXPECT_NEAR(db.WinChance(race, 0), 35.0 / 36.0, 1e-4);
  EXPECT_FALSE(BearoffDatabase::Covers(BoardPosition::FromText("0:offx14 0:7 1:offx14 1:1")));
}

TEST(ComputerLevels, AreNamedOnTheCommandLineWithStrongForWorldClass) {
  EXPECT_EQ(bg::LevelFromName("casual"), ComputerLevel::Casual);
  EXPECT_EQ(bg::LevelFromName("beginner"), ComputerLevel::Beginner);
  EXPECT_EQ(bg::LevelFromName("intermediate"), ComputerLevel::Intermediate);
  EXPECT_EQ(bg::LevelFromName("advanced"), ComputerLevel::Advanced);
  EXPECT_EQ(bg::LevelFromName("expert"), ComputerLevel::Expert);
  EXPECT_EQ(bg::LevelFromName("worldclass"), ComputerLevel::WorldClass);
  EXPECT_EQ(bg::LevelFromName("strong"), ComputerLevel::WorldClass);
  EXPECT_FALSE(bg::LevelFromName("master"));
  EXPECT_FALSE(bg::LevelFromName("World class"));
  for (int i = 0; i < bg::kComputerLevels; ++i)
    EXPECT_EQ(bg::LevelFromName(bg::LevelName(static_cast<ComputerLevel>(i))), static_cast<ComputerLevel>(i));
}

TEST(ComputerLevels, AreStoredAsANumberAndTheOldStrongChoiceStartsAtWorldClass) {
  std::unique_ptr<eng::PrefsStore> prefs{eng::makeMemoryPrefs()};
  bg::ComputerPlayer::ResetStatics();
  bg::ComputerPlayer::LoadChoice(*prefs);
  EXPECT_EQ(bg::ComputerPlayer::Current(), ComputerLevel::Casual) << "casual by default";
  prefs->setInt("ComputerStrong", 1);
  bg::ComputerPlayer::LoadChoice(*prefs);
  EXPECT_EQ(bg::ComputerPlayer::Current(), ComputerLevel::WorldClass) << "an older store's strong choice";
  prefs->setInt("ComputerLevel", 2);
  bg::ComputerPlayer::LoadChoice(*prefs);
  EXPECT_EQ(bg::ComputerPlayer::Current(), ComputerLevel::Intermediate) << "the level comes first";
  EXPECT_TRUE(bg::ComputerPlayer::strong);
  prefs->setInt("ComputerLevel", 0);
  bg::ComputerPlayer::LoadChoice(*prefs);
  EXPECT_EQ(bg::ComputerPlayer::Current(), ComputerLevel::Casual) << "casual chosen even though strong was stored";
  prefs->setInt("ComputerLevel", 9);
  bg::ComputerPlayer::LoadChoice(*prefs);
  EXPECT_EQ(bg::ComputerPlayer::Current(), ComputerLevel::Casual) << "an unknown number plays casual";
  bg::ComputerPlayer::SaveLevel(*prefs, ComputerLevel::Expert);
  EXPECT_EQ(prefs->getInt("ComputerLevel"), 4);
  bg::ComputerPlayer::forcedLevel = ComputerLevel::Beginner;
  bg::ComputerPlayer::LoadChoice(*prefs);
  EXPECT_EQ(bg::ComputerPlayer::Current(), ComputerLevel::Beginner) << "a run's own choice";
  bg::ComputerPlayer::ResetStatics();
  bg::ComputerPlayer::SaveChoice(*prefs, true);
  EXPECT_EQ(prefs->getInt("ComputerLevel"), 5) << "the casual/strong switch stores World class";
  bg::ComputerPlayer::ResetStatics();
}

TEST(ComputerLevels, ErrOnlyAsTheirSeedSaysAndTheWeakerMore) {
  // A middle-game position and roll with many playable ends.
  const BoardPosition b = BoardPosition::FromText("0:24x2 0:13x4 0:8x3 0:6x4 0:5x2 1:24x2 1:13x4 1:8x2 1:7x2 1:6x4 1:4");
  const Dice dice = Dice::Of({6, 4});
  // The same position, roll and level always give the same plan.
  for (int level = 1; level < bg::kComputerLevels; ++level) {
    const auto l = static_cast<ComputerLevel>(level);
    EXPECT_EQ(bg::StrongPlayer::PlanTurn(b, 0, dice, l).moves, bg::StrongPlayer::PlanTurn(b, 0, dice, l).moves) << level;
  }
  // Over many rolls of many positions, a Beginner strays from the noiseless choice more often
  // than an Expert, and an Expert more often than not at all.
  bg::MovePlanner plain;
  int strayed[bg::kComputerLevels] = {0};
  BoardPosition at = b;
  for (int k = 0; k < 60; ++k) {
    const Dice d = Dice::Of({1 + k % 6, 1 + (k / 6) % 6});
    const auto best = plain.Best(at, k % 2, d);
    for (int level = 1; level <= 4; ++level) {
      bg::MovePlanner noisy(bg::PositionEvaluator(), bg::SearchFor(static_cast<ComputerLevel>(level)));
      strayed[level] += !(noisy.Best(at, k % 2, d).result == best.result);
    }
    at = best.result;
    if (at.at(0, 0) == 15 || at.at(1, 0) == 15) at = b;
  }
  EXPECT_GT(strayed[1], strayed[4]);
  EXPECT_GE(strayed[1], strayed[2]);
  EXPECT_GT(strayed[4], 0);
}

TEST(DeeperLook, CutShortByItsBudgetComparesOnlyTheChoicesLookedAtInFull) {
  // However little of the two-roll look the budget allows, the play is the one a look at the
  // first n closest choices in full would make, for some n (1: the one-roll look's choice):
  // a half-done score is never set against full ones.
  struct Case {
    const char* name;
    const char* position;
    std::vector<int> dice;
  };
  const Case cases[] = {
      {"OpeningSixFive", "0:24x2 0:13x5 0:8x3 0:6x5 1:24x2 1:13x5 1:8x3 1:6x5", {6, 5}},
      {"MiddleGameSixFour", "0:24x2 0:13x4 0:8x3 0:6x4 0:5x2 1:24x2 1:13x4 1:8x2 1:7x2 1:6x4 1:4", {6, 4}},
      {"BlotsOnBothSidesTwoOne", "0:24 0:22 0:13x4 0:8x3 0:6x4 0:4x2 1:24x2 1:13x4 1:9 1:8x2 1:6x5 1:5", {2, 1}},
  };
  for (const Case& c : cases) {
    const BoardPosition b = BoardPosition::FromText(c.position);
    ASSERT_TRUE(b.Valid()) << c.name;
    bg::MovePlanner::Search full = bg::SearchFor(ComputerLevel::WorldClass);
    full.keepDeep = 4;
    full.withinDeep = 1.0;
    full.deepBudget = 1 << 30;
    std::vector<BoardPosition> allowed;
    for (int n = 1; n <= full.keepDeep; ++n) {
      bg::MovePlanner::Search first = full;
      first.keepDeep = n;
      allowed.push_back(bg::MovePlanner(bg::PositionEvaluator(), first).Best(b, 0, Dice::Of(c.dice)).result);
    }
    for (int budget : {1, 2000, 8000, 20000, 40000}) {
      bg::MovePlanner::Search cut = full;
      cut.deepBudget = budget;
      const BoardPosition played = bg::MovePlanner(bg::PositionEvaluator(), cut).Best(b, 0, Dice::Of(c.dice)).result;
      EXPECT_NE(std::find(allowed.begin(), allowed.end(), played), allowed.end()) << c.name << ", budget " << budget;
    }
    bg::MovePlanner::Search none = full;
    none.deepBudget = 1;
    EXPECT_EQ(bg::MovePlanner(bg::PositionEvaluator(), none).Best(b, 0, Dice::Of(c.dice)).result, allowed.front()) << c.name;
  }
}

TEST(StrongPlayerPlan, IsPlannedOnceAndReadMoveByMove) {
  bg::StrongPlayer::ResetStatics();
  const BoardPosition b = BoardPosition::FromText("0:24x2 0:13x5 0:8x3 0:6x5 1:24x2 1:13x5 1:8x3 1:6x5");
  const Dice dice = Dice::Of({3, 3, 3, 3});
  const auto plan = bg::StrongPlayer::PlanTurn(b, 0, dice, ComputerLevel::WorldClass);
  ASSERT_EQ(plan.moves.size(), 4u);
  // Prepared on a worker, then asked move by move: the moves of the plan, in its order.
  bg::StrongPlayer::PreparePlan(b, 0, dice, ComputerLevel::WorldClass);
  BoardPosition at = b;
  Dice left = dice;
  for (const auto& expected : plan.moves) {
    const auto m = bg::StrongPlayer::PlannedMove(at, 0, left, ComputerLevel::WorldClass);
    ASSERT_TRUE(m);
    EXPECT_EQ(*m, expected);
    MoveGenerator::Apply(at, 0, *m);
    left = left.without(m->die);
  }
  EXPECT_EQ(at, plan.result);
  // A board the plan did not expect is planned afresh.
  const BoardPosition other = BoardPosition::FromText("0:24x2 0:13x5 0:8x3 0:6x5 1:24 1:23 1:13x5 1:8x3 1:6x5");
  const auto fresh = bg::StrongPlayer::PlannedMove(other, 0, dice, ComputerLevel::WorldClass);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(*fresh, bg::StrongPlayer::PlanTurn(other, 0, dice, ComputerLevel::WorldClass).moves.front());
  bg::StrongPlayer::ResetStatics();
}

}  // namespace
