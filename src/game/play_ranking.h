#pragma once
// The one place the review and the hint ask the strong player's judgement about whole plays:
// every distinct play of a roll (each final position once, reached by the first sequence of
// single-die moves found, the order the move planner searches in), scored and ranked best
// first. Everything else of the review works from these numbers, so a new evaluator changes
// this seam only.
//
// What the judgement gives today is one number per position: the mover's chance of winning
// (the trained net; a build without one turns the hand-weighted score, in pips of race, into a
// chance with a logistic curve). It has no gammon chances, so the equity here is cubeless and
// counts single wins only: 2 * chance - 1.

#include <optional>
#include <vector>

#include "game/board_position.h"
#include "game/match_record.h"
#include "game/move_generator.h"
#include "game/position_evaluator.h"

namespace bg {

struct RankedPlay {
  std::vector<MoveGenerator::Move> moves;  // in playing order; empty when nothing can move
  BoardPosition result;
  double winChance{0};  // the mover's, with the other side to roll
  double equity{0};     // cubeless: single wins only, 2 * winChance - 1 (RankPlaysAhead: or with gammons)
};

// Every distinct play of `side` for the values `dice` from `position`, best first; equal
// scores keep the order found. Never empty: a roll that cannot be played gives one empty play.
std::vector<RankedPlay> RankPlays(const BoardPosition& position, int side, const MoveGenerator::Dice& dice,
                                  Rules rules);

// A play's moves as a record writes them, in the usual order: from the farthest point first
// (the bar first), which is always an order they can be played in; a checker's moves in turn.
// The hit marks are those of that order, played from `before` by `side`.
std::vector<MatchRecord::Move> PlayMoves(const BoardPosition& before, int side,
                                         const std::vector<MoveGenerator::Move>& moves);

// The plays ranked with a look one roll of the other side ahead, as the stronger levels search:
// the `keep` best by the plain judgement, and `also` when it is one of the plays (the review's
// played move), are scored again as the mean over the other side's 36 rolls of what its best
// reply leaves (MovePlanner::LookAhead), and come first in the order of those scores; the rest
// follow in RankPlays' order with their plain scores. With `deep`, the `deep` best of the looked
// at and `also` are scored two rolls ahead (MovePlanner::LookAheadTwo) and ranked again among
// the looked at. With `gammons` (a match, where a gammon counts) the equity is cubeless money
// equity from the net's five chances (a gammon two, a backgammon three): the plays are ranked
// by it plainly and the `keep` best and `also` again a roll ahead (the mean over the other
// side's rolls of what its best reply leaves), without the second roll; the chance stays the
// winning chance. Builds its own planner: safe on a worker.
std::vector<RankedPlay> RankPlaysAhead(const BoardPosition& position, int side, const MoveGenerator::Dice& dice,
                                       Rules rules, int keep, const BoardPosition* also = nullptr, int deep = 0,
                                       bool gammons = false);

// The hint's ranking: World class's play of the roll first (StrongPlayer::PlanTurn, so that the
// line and the board's mark name the move the computer would make), with the chance its search
// ended on, then the others as RankPlaysAhead orders them. `values` are a match's outcome values
// as the computer plays for them (CubefulDecider::CheckerPlayValues; none in a single game):
// with them the first play is the one it makes at that score, and its chance stays the winning
// chance of the ranking (the search's score is then a match winning chance). Safe on a worker.
std::vector<RankedPlay> RankPlaysAsWorldClass(const BoardPosition& position, int side,
                                              const MoveGenerator::Dice& dice, Rules rules,
                                              const std::optional<PositionEvaluator::SideValues>& values = {});

// The chance of winning of `side` that has just moved into `position`, the other side to roll:
// 1 or 0 once a side has borne off all fifteen.
double WinChanceAfterMove(const BoardPosition& position, int side);

}  // namespace bg
