#pragma once
// The computer's cube decisions, behind one small interface so that a stronger judge (one that
// knows gammons and the match score) can take the place of these without touching the game's
// flow. Both deciders here judge by the cubeless chance of winning of the side to roll:
//  - casual: from the pip counts alone;
//  - strong: from the strong player's evaluator.
// A side doubles at 70 % or more and takes a double while it keeps 25 % or more (a take risks
// the doubled value to win it: worth it at 25 %, gammons aside). A resignation is accepted by
// the same chance and a simple gammon estimate.

#include "game/board_position.h"
#include "game/match_play.h"

namespace bg {

class CubeDecider {
 public:
  virtual ~CubeDecider() = default;
  // `side` is to roll on `board` and may double.
  [[nodiscard]] virtual bool ShouldDouble(const BoardPosition& board, int side, const MatchPlay::State& match) const = 0;
  // `side` has been doubled by the other side, which is to roll on `board`.
  [[nodiscard]] virtual bool ShouldTake(const BoardPosition& board, int side, const MatchPlay::State& match) const = 0;

  // `side` is offered the other side's resignation of `offered` points a cube (1 a single game,
  // 2 a gammon, 3 a backgammon); the other side is to roll on `board`.
  [[nodiscard]] virtual bool ShouldAcceptResignation(const BoardPosition& board, int side, int offered,
                                                     const MatchPlay::State& match) const = 0;

  // What a win over `loser` on `board` is worth a cube, from 1 to 3: a simple estimate of the
  // gammon and backgammon chances from the race. A gammon is the likelier the more pips the
  // loser still needs to bring all home and bear one off against the winner's pips left; a
  // backgammon likewise for the loser's checkers still in the winner's home board or on the bar.
  static double WinValue(const BoardPosition& board, int loser);

  // The decider of the casual or the strong player (one each per process).
  static const CubeDecider& ForPlayer(bool strong);
};

// Decides by a chance of winning for the side to roll and two thresholds.
class ChanceCubeDecider : public CubeDecider {
 public:
  static constexpr double kDoubleAt = 0.70;
  static constexpr double kTakeAt = 0.25;

  explicit ChanceCubeDecider(bool strong) : strong_(strong) {}
  // The chance that `side`, to roll on `board`, wins the game.
  [[nodiscard]] double ChanceOnRoll(const BoardPosition& board, int side) const;
  [[nodiscard]] bool ShouldDouble(const BoardPosition& board, int side, const MatchPlay::State& match) const override;
  [[nodiscard]] bool ShouldTake(const BoardPosition& board, int side, const MatchPlay::State& match) const override;
  // Accepts when the points offered are at least what playing on is expected to win it: its
  // chance of winning times what a win is worth, less the chance of losing times what a loss
  // costs (both from WinValue); and always when they win it the match.
  [[nodiscard]] bool ShouldAcceptResignation(const BoardPosition& board, int side, int offered,
                                             const MatchPlay::State& match) const override;

 private:
  bool strong_;
};

}  // namespace bg
