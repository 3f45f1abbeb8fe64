#pragma once
// The match equity table: the chance that a side wins the match from a score, and the cube-live
// value of a game at a score, computed by this code alone from a small model of a game (no
// figure is taken from any published table).
//
// The model (a continuous "live cube" model carried over from money play to match play):
//  - A side's chance of winning the game, p, moves like a random walk without drift from the
//    game's start (p = 0.5) until it reaches 1 (won) or 0 (lost). A game played to its end is a
//    gammon with the chance kGammonRate, else a single game (backgammons are counted among the
//    gammons); that share was measured from World class's own self-play (see kGammonRate).
//  - A side that may double (the cube in the middle or its own, not the Crawford game, and not
//    when the cube already wins it the match) doubles when that is worth more than playing on:
//    the other side takes when the game at twice the cube, with the cube its own, is worth
//    more to it than the points a pass gives away, else passes. With p moving continuously the
//    best a side can do is the smallest concave (for the doubler) or convex (for the other
//    side) function above (below) what doubling brings, with the game's end values at p = 0
//    and 1: a "hull" over a grid of p. Playing on for a gammon instead of doubling ("too good")
//    comes out of the same hull, as the line to the gammonish end value at p = 1.
//  - The score after a game decides the next game: a side reaching one point short of the
//    length makes the next game the Crawford game (no double), the games after it are post-
//    Crawford; there the leader's doubles are dead, the trailer doubles at once and the leader
//    may drop a double ("the free drop") when the point lost does not matter: both come out of
//    the same rules without being written down.
// The table is Pre (before the Crawford game; a score with one side one point away is then the
// Crawford game itself) and Post (after it) for scores up to kMaxAway away; the game value is
// Game. Everything is computed once, on first use (well under a millisecond's work per entry).

#include <array>
#include <vector>

namespace bg {

class MatchEquity {
 public:
  static constexpr int kMaxAway = 11;
  // The share of games played to the end that are gammons or backgammons, measured from World
  // class's own play: of 40 games against itself under the standard rules (seed 3), 10 ended
  // in a gammon or more.
  static constexpr double kGammonRate = 0.25;
  // Points of p on the grid the hulls are drawn over.
  static constexpr int kGrid = 400;

  enum class Kind { Normal, Crawford, PostCrawford };

  // Of the games played to their end, the shares of a side's wins that are gammons or more and
  // that are backgammons, and the same of its losses. The table's own games: kGammonRate each.
  struct Shares {
    double winGammon{kGammonRate}, winBackgammon{0}, loseGammon{kGammonRate}, loseBackgammon{0};
  };

  // The chance that a side `away` points from winning wins the match against a side
  // `otherAway` away, at the start of a game. Either at 0 or less: that side has won (1) or
  // lost (0). Pre: the Crawford game has not been played (a side one away: this is it); Post:
  // it has (one side must be one away).
  static double Pre(int away, int otherAway);
  static double Post(int away, int otherAway);
  // Pre or Post as the Crawford game has been played or not.
  static double At(int away, int otherAway, bool crawfordPlayed);
  // The kind of the game played at that score.
  static Kind KindOf(int away, int otherAway, bool crawfordPlayed, bool crawfordGame);

  // The model's match winning chance for the first side in a game at the score with the cube
  // at `cube`, owned by `owner` (0 the first side, 1 the other, -1 the middle), when its chance
  // of winning the game is `p`. At p = 1 the game is won (a gammon at kGammonRate), at 0 lost.
  static double Game(int away, int otherAway, Kind kind, int cube, int owner, double p);

  // The same for a game whose wins and losses are gammons and backgammons by `shares` (the
  // games after it as the table has them): the value of one position's game with its own
  // gammon chances, which move the points where doubling, taking and playing on for the gammon
  // pay.
  static double Game(int away, int otherAway, Kind kind, int cube, int owner, const Shares& shares, double p);

  // The same for the whole grid of p (kGrid + 1 values from p = 0 to 1).
  static const std::vector<double>& GameCurve(int away, int otherAway, Kind kind, int cube, int owner);
};

}  // namespace bg
