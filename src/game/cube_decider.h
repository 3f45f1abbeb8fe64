#pragma once
// The computer's cube decisions, behind one small interface so that the game's flow does not
// depend on how they are judged:
//  - casual (ChanceCubeDecider): the cubeless chance of winning of the side to roll from the
//    pip counts; a side doubles at 70 % or more and takes a double while it keeps 25 % or more
//    (a take risks the doubled value to win it: worth it at 25 %, gammons aside). A
//    resignation is accepted by the same chance and a simple gammon estimate.
//  - strong (CubefulDecider): in a match, the evaluator's chances of winning, gammon and
//    backgammon turned into match winning chances with the match equity table, the cube's
//    worth taken into account (see CubefulDecider); single games as the casual rule with the
//    evaluator's chance.

#include <optional>

#include "game/board_position.h"
#include "game/evaluator_net.h"
#include "game/match_play.h"
#include "game/move_generator.h"
#include "game/position_evaluator.h"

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

  // The decider of the casual or the strong player (one each per process; the strong one is
  // the cubeful decider).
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

// Cube decisions from cubeful match equities. For the side X to roll at a score (a away, the
// other side b away) with the cube at c:
//  - the evaluator gives X's chances on roll: p winning, and the gammon and backgammon shares;
//  - what a win and a loss of this game are worth at a cube value, from the match equity table
//    (a win of c, 2c or 3c points weighted by the position's own single/gammon/backgammon
//    shares): the dead cube's equity is p times the one plus (1 - p) times the other;
//  - the live cube's: the match equity model's value of a game at this score and cube state for
//    the chance p (MatchEquity::Game) whose wins and losses are gammons and backgammons in the
//    position's own shares, so that its gammons move the points where doubling, taking,
//    redoubling and playing on pay, as they do. (Moving the ends of the table's game, drawn
//    with the table's gammon rate, onto the position's ends kept the table's doubling points:
//    a leader at 2-away against 3-away doubled a 66 % game with few gammons, which hands the
//    trailer a recube for the match);
//  - the cubeful equity between the two by the cube's efficiency x (Janowski's interpolation):
//    x live + (1 - x) dead; x is kContactCubeLife with contact, and in a race it falls as the
//    race gets shorter (the rolls left give the other side fewer chances to reach a take point).
//    Under the standard rules the evaluator's chances are first recalibrated by the outcomes of
//    its own games (Calibrated: the nets, trained under this game's own rules, are too sure of
//    themselves with contact and overrate gammons); under this game's rules its gammon chances
//    are held to the share of gammons measured in the strong player's own games.
// No double, double/take (the other side owning the doubled cube) and double/pass (the points
// of the cube won) are compared as usual: double when both double/take and double/pass are
// worth more than not doubling; too good to double when the other side should pass and playing
// on is worth more than the pass; take when double/take is worth no more to the doubler than
// the pass. The match's rules come first: no double in the Crawford game, none once the cube
// already wins the doubler the match.
class CubefulDecider : public ChanceCubeDecider {
 public:
  enum class Action { kNoDouble, kDoubleTake, kDoublePass, kTooGood };
  struct Equities {
    double noDouble{0}, doubleTake{0}, doublePass{0};  // X's match winning chances
    Action action{Action::kNoDouble};
    bool mayDouble{false};
  };

  // The cube's efficiency with contact. Money play's usual figure is 0.68; with it this model
  // doubles at the start of a 7-point match from about 66 % with ordinary gammons, which gnubg's
  // analysis of World class's matches found too soon; 0.75 starts near 68 %.
  static constexpr double kContactCubeLife = 0.75;

  CubefulDecider() : ChanceCubeDecider(true) {}

  // The cube's efficiency for the position (X on roll): kContactCubeLife with contact, less in
  // short races.
  static double CubeLife(const BoardPosition& board);
  // The equities of the three actions for `side` to roll, and the right action.
  [[nodiscard]] Equities Judge(const BoardPosition& board, int side, const MatchPlay::State& match) const;
  // The same from the chances of `side` on roll (EvaluatorNet::Output order) and the cube life.
  static Equities JudgeChances(const EvaluatorNet::Outputs& chances, double cubeLife, int side,
                               const MatchPlay::State& match);
  // The action as a person reads it: "No double", "Double, take", "Double, pass", "Too good to
  // double".
  static const char* ActionText(Action action);

  [[nodiscard]] bool ShouldDouble(const BoardPosition& board, int side, const MatchPlay::State& match) const override;
  [[nodiscard]] bool ShouldTake(const BoardPosition& board, int side, const MatchPlay::State& match) const override;
  // In a match: accepts when the points offered are worth at least the cubeful equity of
  // playing on (and always when they win the match); single games as ChanceCubeDecider.
  [[nodiscard]] bool ShouldAcceptResignation(const BoardPosition& board, int side, int offered,
                                             const MatchPlay::State& match) const override;

  // What the outcomes of a game are worth to each side in the match under way (its match
  // winning chances at the score and cube, by the table), for the strong player's checker
  // play; none in single games (or a match that is over), where the plain winning chance is
  // played for.
  static std::optional<PositionEvaluator::SideValues> CheckerPlayValues(const MatchPlay::State& match);

  // The chances of `side` to roll on `board` (the evaluator's, for the rules in force).
  static EvaluatorNet::Outputs ChancesOnRoll(const BoardPosition& board, int side);
  // The evaluator's chances for the side that has just moved on `board` as the outcomes of its
  // own games under `rules` bear them out: under the standard rules the winning chance and the
  // gammons' shares of the wins and of the losses recalibrated (see kStandardCalibration); under
  // this game's own rules, which the nets were trained under, and for a finished game, as given.
  static EvaluatorNet::Outputs Calibrated(const EvaluatorNet::Outputs& chances, const BoardPosition& board, Rules rules);
};

}  // namespace bg
