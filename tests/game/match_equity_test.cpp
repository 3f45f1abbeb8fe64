#include "game/match_equity.h"

#include <gtest/gtest.h>

namespace {

using bg::MatchEquity;
using Kind = MatchEquity::Kind;
constexpr int kMax = MatchEquity::kMaxAway;
constexpr double g = MatchEquity::kGammonRate;

TEST(MatchEquityTable, OneSidesChanceIsTheOtherSidesLoss) {
  for (int a = 1; a <= kMax; ++a)
    for (int b = 1; b <= kMax; ++b) EXPECT_NEAR(MatchEquity::Pre(a, b) + MatchEquity::Pre(b, a), 1.0, 1e-9) << a << "-" << b;
  for (int n = 1; n <= kMax; ++n) EXPECT_NEAR(MatchEquity::Post(1, n) + MatchEquity::Post(n, 1), 1.0, 1e-9) << n;
}

TEST(MatchEquityTable, AWonMatchIsCertainAndEqualScoresAreEven) {
  for (int n = 1; n <= kMax; ++n) {
    EXPECT_EQ(MatchEquity::Pre(0, n), 1.0);
    EXPECT_EQ(MatchEquity::Pre(-2, n), 1.0);
    EXPECT_EQ(MatchEquity::Pre(n, 0), 0.0);
    EXPECT_EQ(MatchEquity::Post(n, -1), 0.0);
    EXPECT_NEAR(MatchEquity::Pre(n, n), 0.5, 1e-9) << n;
  }
  EXPECT_NEAR(MatchEquity::Post(1, 1), 0.5, 1e-9);
}

TEST(MatchEquityTable, NeedingFewerPointsIsNeverWorse) {
  for (int a = 1; a <= kMax; ++a)
    for (int b = 1; b <= kMax; ++b) {
      if (a > 1) {
        EXPECT_GT(MatchEquity::Pre(a - 1, b), MatchEquity::Pre(a, b)) << a << "-" << b;
      }
      if (b > 1) {
        EXPECT_LT(MatchEquity::Pre(a, b - 1), MatchEquity::Pre(a, b)) << a << "-" << b;
      }
    }
  for (int n = 2; n <= kMax; ++n) EXPECT_LE(MatchEquity::Post(n, 1), MatchEquity::Post(n - 1, 1)) << n;
}

// The Crawford game has no cube: the leader wins the match with any win; the trailer's single
// win and gammon lead to the post-Crawford games one and two points nearer.
TEST(MatchEquityTable, TheCrawfordGameIsPlayedForThePostCrawfordScores) {
  for (int n = 2; n <= kMax; ++n) {
    const double trailerWins = (1 - g) * MatchEquity::Post(1, n - 1) + g * MatchEquity::Post(1, n - 2);
    EXPECT_NEAR(MatchEquity::Pre(1, n), 0.5 + 0.5 * trailerWins, 1e-9) << n;
  }
  EXPECT_NEAR(MatchEquity::Pre(1, 2), 0.5 + 0.25 * (1 - g), 1e-9);
}

// After the Crawford game the trailer doubles at once and the leader, whose gammons count for
// nothing, may drop one double: at an even number of points away the dropped point takes the
// trailer to the odd score below, so an even score is worth no more than the odd one below it.
TEST(MatchEquityTable, TheFreeDropMakesAnEvenTrailerScoreWorthTheOddOneBelow) {
  for (int n = 2; n <= kMax; n += 2) EXPECT_NEAR(MatchEquity::Post(n, 1), MatchEquity::Post(n - 1, 1), 1e-9) << n;
  // A trailer three away wins the doubled game to play the last game at one away each.
  EXPECT_NEAR(MatchEquity::Post(3, 1), 0.5 * ((1 - g) * 0.5 + g), 1e-9);
}

struct Entry {
  const char* name;
  int away, otherAway;
  double low, high;  // known figures from public tables fall in this band
};

void PrintTo(const Entry& e, std::ostream* os) { *os << e.name; }

class MatchEquityEntries : public ::testing::TestWithParam<Entry> {};

TEST_P(MatchEquityEntries, AreNearWhatIsKnownOfMatchPlay) {
  const Entry& e = GetParam();
  const double v = MatchEquity::Pre(e.away, e.otherAway);
  EXPECT_GE(v, e.low);
  EXPECT_LE(v, e.high);
}

INSTANTIATE_TEST_SUITE_P(
    Scores, MatchEquityEntries,
    ::testing::Values(Entry{"CrawfordLeaderAgainstTwoAway", 1, 2, 0.66, 0.72}, Entry{"CrawfordLeaderAgainstFourAway", 1, 4, 0.79, 0.85},
                      Entry{"CrawfordLeaderAgainstSevenAway", 1, 7, 0.88, 0.93}, Entry{"TwoAwayAgainstFourAway", 2, 4, 0.63, 0.70},
                      Entry{"ThreeAwayAgainstFiveAway", 3, 5, 0.61, 0.68}, Entry{"FourAwayAgainstSevenAway", 4, 7, 0.66, 0.73},
                      Entry{"ElevenAwayAgainstOneAway", 11, 1, 0.01, 0.06}),
    [](const ::testing::TestParamInfo<Entry>& i) { return std::string(i.param.name); });

// A game in which no double is possible is worth its two ends in proportion to the chance.
TEST(MatchEquityGames, WithoutAUsableCubeAGameIsTheLineBetweenItsEnds) {
  struct Game {
    const char* why;
    int away, otherAway;
    Kind kind;
    int cube, owner;
  };
  for (const Game& c : {Game{"the Crawford game", 1, 3, Kind::Crawford, 1, -1},
                        Game{"a cube that wins either side the match", 2, 2, Kind::Normal, 2, 0},
                        Game{"the leader's dead cube after the Crawford game", 1, 5, Kind::PostCrawford, 2, 0}}) {
    const double lost = MatchEquity::Game(c.away, c.otherAway, c.kind, c.cube, c.owner, 0.0);
    const double won = MatchEquity::Game(c.away, c.otherAway, c.kind, c.cube, c.owner, 1.0);
    for (double p : {0.1, 0.37, 0.5, 0.8})
      EXPECT_NEAR(MatchEquity::Game(c.away, c.otherAway, c.kind, c.cube, c.owner, p), lost + p * (won - lost), 1e-9) << c.why;
  }
}

// With a live cube the side that owns it is worth more than with the cube in the middle (it
// keeps the double for itself), and the game's value rises with its chance.
TEST(MatchEquityGames, OwningTheCubeIsWorthSomethingAndEquityRisesWithTheChance) {
  for (double p : {0.3, 0.5, 0.7}) {
    EXPECT_GT(MatchEquity::Game(7, 7, Kind::Normal, 2, 0, p), MatchEquity::Game(7, 7, Kind::Normal, 2, 1, p)) << p;
  }
  double last = 0;
  for (int i = 0; i <= 20; ++i) {
    const double v = MatchEquity::Game(5, 5, Kind::Normal, 1, -1, i / 20.0);
    EXPECT_GE(v, last - 1e-12) << i;
    last = v;
  }
}

// A game with its own gammon shares: the table's shares give the table's game; other shares
// move its ends to what a single game, a gammon and a backgammon won or lost lead to.
TEST(MatchEquityGames, WithTheTablesSharesAGameIsTheTablesAndItsEndsFollowTheShares) {
  for (double p : {0.0, 0.25, 0.5, 0.7, 1.0}) {
    EXPECT_NEAR(MatchEquity::Game(7, 7, Kind::Normal, 1, -1, MatchEquity::Shares{}, p),
                MatchEquity::Game(7, 7, Kind::Normal, 1, -1, p), 1e-12)
        << p;
    EXPECT_NEAR(MatchEquity::Game(3, 5, Kind::Normal, 2, 1, MatchEquity::Shares{}, p),
                MatchEquity::Game(3, 5, Kind::Normal, 2, 1, p), 1e-12)
        << p;
  }
  MatchEquity::Shares s;
  s.winGammon = 0.4;
  s.winBackgammon = 0.1;
  s.loseGammon = 0.05;
  s.loseBackgammon = 0.0;
  // The Crawford game at 1-away against 4-away: no cube, so the ends are the game's results.
  EXPECT_NEAR(MatchEquity::Game(4, 1, Kind::Crawford, 1, -1, s, 1.0),
              0.6 * MatchEquity::Post(3, 1) + 0.3 * MatchEquity::Post(2, 1) + 0.1 * MatchEquity::Post(1, 1), 1e-9);
  EXPECT_NEAR(MatchEquity::Game(4, 1, Kind::Crawford, 1, -1, s, 0.0), 0.0, 1e-12);
  // Four away each with the cube at 2 owned by the first side: a won game's points 2, 4, 6.
  EXPECT_NEAR(MatchEquity::Game(4, 4, Kind::Normal, 2, 0, s, 1.0),
              0.6 * MatchEquity::Pre(2, 4) + 0.3 * 1.0 + 0.1 * 1.0, 1e-9);
  EXPECT_NEAR(MatchEquity::Game(4, 4, Kind::Normal, 2, 0, s, 0.0),
              0.95 * MatchEquity::Pre(4, 2) + 0.05 * MatchEquity::Pre(4, 0), 1e-9);
}

}  // namespace
