#pragma once
// The computer's cube decisions, behind one small interface so that a stronger judge (one that
// knows gammons and the match score) can take the place of these without touching the game's
// flow. Both deciders here judge by the cubeless chance of winning of the side to roll:
//  - casual: from the pip counts alone;
//  - strong: from the strong player's evaluator.
// A side doubles at 70 % or more and takes a double while it keeps 25 % or more (a take risks
// the doubled value to win it: worth it at 25 %, gammons aside).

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

 private:
  bool strong_;
};

}  // namespace bg
