// The review of recorded games on a small game checked by hand (tests/game/fixtures/
// review-blunder.mat, two people under this game's rules):
//  - turn 15, side two 2-5 with two checkers on the bar against side one's points 3 to 7: only
//    the 2 enters (bar/23), the 5 is blocked and the second checker stays out. One play: forced;
//  - turn 16, side one 6-5 with side two's checker on its 2-point and one on the bar: 7/2* 8/2
//    hits and closes a sixth point (8/2* 7/2 as the review writes it, farthest checker first);
//    the record's 6/1 13/7 does not hit at all and leaves a blot on the 1-point: very bad.
// Also records that cannot have been played: the review stops there and says why.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/cube_decider.h"
#include "game/game_review.h"
#include "game/match_play.h"
#include "game/match_record.h"
#include "game/computer_level.h"
#include "game/play_ranking.h"
#include "game/strong_player.h"
#include "support/temp_files.h"

namespace {

using bg::GameReview;
using bg::MatchRecord;

const bool kBoth[2] = {true, true};

MatchRecord fixture() {
  const auto r = MatchRecord::Parse(testing_support::readFile(BG_SOURCE_DIR "/tests/game/fixtures/review-blunder.mat"));
  EXPECT_TRUE(r);
  return r.value_or(MatchRecord{});
}

const GameReview::Move* turn(const GameReview::Game& g, int number) {
  for (const auto& m : g.moves)
    if (m.turn + 1 == number) return &m;
  return nullptr;
}

TEST(GameReview, FlagsTheMissedCloseOutVeryBadAndLeavesTheForcedEntryUnflagged) {
  const MatchRecord record = fixture();
  ASSERT_EQ(GameReview::RulesOf(record), bg::Rules::kSimplified);
  const GameReview review = GameReview::Of(record, GameReview::RulesOf(record), kBoth);
  ASSERT_EQ(review.games.size(), 1u);
  const GameReview::Game& g = review.games[0];
  EXPECT_EQ(g.stopped, "") << "every turn of the record is legal";
  ASSERT_EQ(g.moves.size(), 16u);
  ASSERT_EQ(g.sideOneChance.size(), 16u);

  const GameReview::Move* forced = turn(g, 15);
  ASSERT_NE(forced, nullptr);
  EXPECT_EQ(forced->side, 1);
  EXPECT_EQ(MatchRecord::MovesText(forced->played), "bar/23");
  EXPECT_EQ(forced->choices, 1);
  EXPECT_TRUE(forced->forced());
  EXPECT_EQ(forced->mark, GameReview::Mark::None);
  EXPECT_EQ(forced->equityLost, 0.0);

  const GameReview::Move* blunder = turn(g, 16);
  ASSERT_NE(blunder, nullptr);
  EXPECT_EQ(blunder->side, 0);
  EXPECT_EQ(MatchRecord::MovesText(blunder->played), "13/7 6/1") << "farthest checker first";
  EXPECT_EQ(blunder->mark, GameReview::Mark::VeryBad) << blunder->equityLost;
  ASSERT_FALSE(blunder->best.empty());
  EXPECT_EQ(MatchRecord::MovesText(blunder->best.front().moves), "8/2* 7/2") << "the first checker there hits";
  EXPECT_NEAR(blunder->equityLost, blunder->best.front().equity - blunder->playedEquity, 1e-12);
  EXPECT_GT(blunder->best.front().winChance, blunder->playedChance);

  // The dance of turn 13 (3-3 against side one's 3-point) has no play and is forced too.
  const GameReview::Move* dance = turn(g, 13);
  ASSERT_NE(dance, nullptr);
  EXPECT_TRUE(dance->played.empty());
  EXPECT_TRUE(dance->forced());

  // The side's figures: the forced turns count as moves but not in the error rate.
  EXPECT_EQ(g.sides[1].moves, 8);
  EXPECT_EQ(g.sides[1].unforced, 6);
  EXPECT_GE(g.sides[0].veryBad, 1);
  EXPECT_GE(g.sides[0].ErrorRate(), 1000.0 * blunder->equityLost / g.sides[0].unforced);
  EXPECT_EQ(review.total[0].veryBad, g.sides[0].veryBad);
  for (double c : g.sideOneChance) {
    EXPECT_GE(c, 0.0);
    EXPECT_LE(c, 1.0);
  }
  EXPECT_NEAR(g.sideOneChance.back(), blunder->playedChance, 1e-12) << "side one moved last";
}

TEST(GameReview, ListsOnlyTheChosenSidesButFollowsTheChancesOfBoth) {
  const MatchRecord record = fixture();
  const bool sideOne[2] = {true, false};
  const GameReview review = GameReview::Of(record, bg::Rules::kSimplified, sideOne);
  ASSERT_EQ(review.games.size(), 1u);
  for (const auto& m : review.games[0].moves) EXPECT_EQ(m.side, 0);
  EXPECT_EQ(review.games[0].moves.size(), 8u);
  EXPECT_EQ(review.games[0].sideOneChance.size(), 16u);
  EXPECT_EQ(review.total[1].moves, 0);
}

TEST(GameReview, StopsAtATurnThatCannotHaveBeenPlayedAndKeepsWhatCameBefore) {
  struct Case {
    const char* name;
    const char* turns;    // the move lines after the players' line
    std::size_t kept;     // turns reviewed before the stop
    const char* reason;   // a part of the reason given
  };
  const Case cases[] = {
      {"a checker from an empty point", "  1) 31: 8/5 6/5                 62: 20/14 13/11\n", 1,
       "20/14 is not a legal move"},
      {"a move onto a made point", "  1) 31: 8/5 6/5                 64: 24/18 13/9\n  2) 52: 24/19 13/11\n", 2,
       "24/19 is not a legal move"},
      {"a roll left half played", "  1) 31: 8/5\n", 0, "not a whole play of 31"},
      {"a bear-off from the opening", "  1) 31: 6/off 8/5\n", 0, "6/off is not a legal move"},
      {"the bar of a side with none there", "  1) 31: bar/22 8/5\n", 0, "bar/22 is not a legal move"},
  };
  for (const Case& c : cases) {
    const std::string text =
        std::string(" 0 point match\n\n Game 1\n Player1 : 0                     Player2 : 0\n") + c.turns;
    const auto record = MatchRecord::Parse(text);
    ASSERT_TRUE(record) << c.name;
    const GameReview review = GameReview::Of(*record, bg::Rules::kSimplified, kBoth);
    ASSERT_EQ(review.games.size(), 1u) << c.name;
    EXPECT_EQ(review.games[0].moves.size(), c.kept) << c.name;
    EXPECT_NE(review.games[0].stopped.find(c.reason), std::string::npos) << c.name << ": " << review.games[0].stopped;
  }
}

TEST(GameReview, MarksFollowTheUsualThresholds) {
  struct Case {
    double lost;
    GameReview::Mark mark;
  };
  const Case cases[] = {{0.0, GameReview::Mark::None},      {0.039, GameReview::Mark::None},
                        {0.04, GameReview::Mark::Doubtful}, {0.079, GameReview::Mark::Doubtful},
                        {0.08, GameReview::Mark::Bad},      {0.159, GameReview::Mark::Bad},
                        {0.16, GameReview::Mark::VeryBad},  {1.5, GameReview::Mark::VeryBad}};
  for (const Case& c : cases) EXPECT_EQ(GameReview::MarkFor(c.lost), c.mark) << c.lost;
  EXPECT_STREQ(GameReview::RatingWord(1.9), "Supernatural");
  EXPECT_STREQ(GameReview::RatingWord(4.9), "World class");
  EXPECT_STREQ(GameReview::RatingWord(35.0), "Awful");
}

TEST(PlayRanking, RanksEveryDistinctPlayOnceBestFirst) {
  // The opening 3-1: many sequences, each final position once, the point on 5 first.
  const auto plays = bg::RankPlays(bg::BoardPosition::Opening(), 0, bg::MoveGenerator::Dice::Of({3, 1}),
                                   bg::Rules::kSimplified);
  ASSERT_GT(plays.size(), 3u);
  for (std::size_t i = 0; i < plays.size(); ++i) {
    EXPECT_NEAR(plays[i].equity, 2 * plays[i].winChance - 1, 1e-12);
    if (i > 0) {
      EXPECT_GE(plays[i - 1].winChance, plays[i].winChance);
    }
    for (std::size_t k = 0; k < i; ++k) EXPECT_FALSE(plays[k].result == plays[i].result) << "play " << i << " twice";
  }
  EXPECT_EQ(MatchRecord::MovesText(bg::PlayMoves(bg::BoardPosition::Opening(), 0, plays.front().moves)), "8/5 6/5")
      << "farthest checker first";
  // A side that cannot move has one empty play.
  const auto closed = bg::BoardPosition::FromText("0:barx2 0:6x13 1:1x2 1:2x2 1:3x2 1:4x2 1:5x2 1:6x2 1:7x3");
  const auto none = bg::RankPlays(closed, 0, bg::MoveGenerator::Dice::Of({4, 4, 4, 4}), bg::Rules::kSimplified);
  ASSERT_EQ(none.size(), 1u);
  EXPECT_TRUE(none[0].moves.empty());
}

// The hint ranks as World class plays: its first play is the computer's own, where the plain
// judgement would have put another first (each case is one such roll, from self-play games).
TEST(PlayRanking, TheHintsRankingPutsWorldClassesPlayFirstWhereThePlainJudgementDiffers) {
  struct Case {
    const char* name;
    const char* position;
    int side;
    int die1, die2;
    bg::Rules rules;
  };
  const Case cases[] = {
      {"an opening 6-3 of side two", "0:24x2 0:13x5 0:8x2 0:6x4 0:5x2 1:24x2 1:13x5 1:8x2 1:6x4 1:5x2", 1, 6, 3,
       bg::Rules::kSimplified},
      {"entering against a two-point board", "0:23 0:22x2 0:13x2 0:8 0:7 0:6x2 0:5x2 0:2x2 0:1x2 1:bar 1:13x4 1:8x3 1:6x4 1:5x3",
       1, 2, 4, bg::Rules::kSimplified},
      {"bearing off against a checker on the bar",
       "0:bar 0:23x3 0:10 0:6 0:5x3 0:3x2 0:2x2 0:1x2 1:6x2 1:5x2 1:4x2 1:3x4 1:1x2 1:offx3", 1, 6, 5,
       bg::Rules::kSimplified},
      {"a race with contact left", "0:18 0:15 0:13x2 0:10 0:6 0:5x3 0:3x2 0:2x2 0:1x2 1:3x3 1:offx12", 0, 1, 4,
       bg::Rules::kSimplified},
      {"running a back checker under the standard rules",
       "0:10x3 0:8x2 0:7x4 0:6x4 0:2x2 1:24 1:20 1:13x2 1:8 1:7x2 1:6x3 1:5x2 1:2 1:1x2", 1, 4, 6,
       bg::Rules::kStandard},
      {"breaking the midpoint under the standard rules",
       "0:8x2 0:7x2 0:6x3 0:5x3 0:4x2 0:3 0:2x2 1:24x2 1:13 1:7 1:6x2 1:5 1:3 1:2x3 1:1x4", 1, 1, 6,
       bg::Rules::kStandard},
  };
  for (const Case& c : cases) {
    const auto position = bg::BoardPosition::FromText(c.position);
    const auto dice = bg::MoveGenerator::Dice::Of({c.die1, c.die2});
    const auto plan = bg::StrongPlayer::PlanTurn(position, c.side, dice, bg::ComputerLevel::WorldClass, c.rules);
    const auto plain = bg::RankPlays(position, c.side, dice, c.rules);
    ASSERT_FALSE(plain.front().result == plan.result) << c.name << ": the plain judgement agrees here, no case";
    const auto plays = bg::RankPlaysAsWorldClass(position, c.side, dice, c.rules);
    ASSERT_EQ(plays.size(), plain.size()) << c.name << ": every play, once";
    EXPECT_TRUE(plays.front().result == plan.result) << c.name;
    EXPECT_EQ(MatchRecord::MovesText(bg::PlayMoves(position, c.side, plays.front().moves)),
              MatchRecord::MovesText(bg::PlayMoves(position, c.side, plan.moves)))
        << c.name;
    EXPECT_EQ(plays.front().moves.front().from, plan.moves.front().from) << c.name << ": the checker the board marks";
    for (std::size_t i = 0; i < plays.size(); ++i) {
      EXPECT_GE(plays[i].winChance, 0.0) << c.name;
      EXPECT_LE(plays[i].winChance, 1.0) << c.name;
      for (std::size_t k = 0; k < i; ++k) EXPECT_FALSE(plays[k].result == plays[i].result) << c.name << ": play " << i;
    }
  }
}

// In a match the computer plays for the match at its score (a gammon worth more or less than a
// game): the hint's first play is that one, not the play for the plain winning chance. Each case
// is a roll where the two differ at 4-0 to 7.
TEST(PlayRanking, InAMatchWorldClassesPlayAtTheScoreComesFirst) {
  struct Case {
    const char* position;
    int side, die1, die2;
  };
  const Case cases[] = {
      {"0:22 0:17 0:13x2 0:8x4 0:7x2 0:6x5 1:24 1:23 1:21 1:20x2 1:13x2 1:7x2 1:6x4 1:4x2", 1, 1, 3},
      {"0:13x3 0:8x4 0:7x2 0:6x6 1:24x2 1:20 1:10 1:8x2 1:7x3 1:6x2 1:5x2 1:4x2", 0, 1, 2},
      {"0:6x3 0:4x3 0:3x3 0:2x2 0:1x3 0:off 1:bar 1:20x2 1:6x2 1:5x2 1:4x2 1:3x3 1:2x2 1:1", 1, 5, 2},
  };
  bg::MatchState match;
  match.length = 7;
  match.score = {4, 0};
  bg::MatchPlay::StartGame(match);
  const auto values = bg::CubefulDecider::CheckerPlayValues(match);
  ASSERT_TRUE(values.has_value());
  for (const Case& c : cases) {
    const auto position = bg::BoardPosition::FromText(c.position);
    const auto dice = bg::MoveGenerator::Dice::Of({c.die1, c.die2});
    const auto atScore = bg::StrongPlayer::PlanTurn(position, c.side, dice, bg::ComputerLevel::WorldClass,
                                                    bg::Rules::kStandard, values);
    const auto plain = bg::StrongPlayer::PlanTurn(position, c.side, dice, bg::ComputerLevel::WorldClass,
                                                  bg::Rules::kStandard);
    ASSERT_FALSE(atScore.result == plain.result) << c.position << ": the score changes nothing here, no case";
    const auto plays = bg::RankPlaysAsWorldClass(position, c.side, dice, bg::Rules::kStandard, values);
    EXPECT_TRUE(plays.front().result == atScore.result) << c.position;
    EXPECT_GE(plays.front().winChance, 0.0) << c.position;
    EXPECT_LE(plays.front().winChance, 1.0) << c.position;
  }
}

// In a match a gammon counts: there the plays are weighed in money equity from the judgement's
// five chances; elsewhere a win is a win. The last checker borne off wins one, two or three.
TEST(PlayRanking, InAMatchTheEquityCountsGammonsAndBackgammons) {
  struct Case {
    const char* name;
    const char* position;
    double single, withGammons;
  };
  const Case cases[] = {
      {"a single win: the loser has borne off", "0:1 0:offx14 1:6x14 1:off", 1.0, 1.0},
      {"a gammon: the loser has borne off none", "0:1 0:offx14 1:6x15", 1.0, 2.0},
      {"a backgammon: one of them still in the winner's home board", "0:1 0:offx14 1:6x14 1:20", 1.0, 3.0},
  };
  for (const Case& c : cases) {
    const auto position = bg::BoardPosition::FromText(c.position);
    const auto dice = bg::MoveGenerator::Dice::Of({6, 5});
    for (const bool gammons : {false, true}) {
      const auto plays = bg::RankPlaysAhead(position, 0, dice, bg::Rules::kSimplified, 8, nullptr, 0, gammons);
      ASSERT_FALSE(plays.empty()) << c.name;
      EXPECT_EQ(plays.front().winChance, 1.0) << c.name;
      EXPECT_NEAR(plays.front().equity, gammons ? c.withGammons : c.single, 1e-6) << c.name << (gammons ? ", in a match" : "");
    }
  }
  // A whole review: a match record counts gammons, a session of single games does not; the
  // missed close-out stays very bad either way.
  MatchRecord match = fixture();
  EXPECT_FALSE(GameReview::CountsGammons(match));
  match.matchLength = 1;
  EXPECT_FALSE(GameReview::CountsGammons(match)) << "a gammon wins a one-point match as a game does";
  match.matchLength = 7;
  EXPECT_TRUE(GameReview::CountsGammons(match));
  const bool sideOne[2] = {true, false};
  const GameReview review = GameReview::Of(match, bg::Rules::kSimplified, sideOne);
  const GameReview::Move* blunder = turn(review.games.at(0), 16);
  ASSERT_NE(blunder, nullptr);
  EXPECT_EQ(blunder->mark, GameReview::Mark::VeryBad);
  bool differs = false;
  for (const auto& m : review.games[0].moves)
    for (const auto& a : m.best) differs = differs || std::abs(a.equity - (2 * a.winChance - 1)) > 1e-3;
  EXPECT_TRUE(differs) << "some play's gammon chances count";
}

}  // namespace
