#pragma once
// The strong computer player on the live board: reads the position, plans the whole turn for
// the roll with the move planner at the level asked for, and names the plan's next move as the
// two scene nodes a player would press: the checker (its ClickChecker) and then the point or
// tray (its Clicked_Points).
//
// A turn is planned once: the plan is kept with the position and values expected before each of
// its moves, so the later moves of the turn are read from it; a board that is not where the plan
// expects (anything else moved) is planned afresh. Prepare starts the planning on a worker
// thread as soon as the computer's checkers are marked, so that it runs during the half-second
// wait; NextMove then takes its result, waiting for it if it is not done. The plan depends only
// on the position, the values and the level, never on how long it took, so the same seed gives
// the same games on any machine. A build without threads plans when NextMove asks.

#include <optional>
#include <vector>

#include "game/app_controller_back_gammon.h"
#include "game/computer_level.h"
#include "game/move_planner.h"

namespace eng {
class Node;
}

namespace bg {

class Pipe_PointsController;
class CheckerController;

class StrongPlayer {
 public:
  struct Choice {
    eng::Node* checker{nullptr};
    eng::Node* destination{nullptr};
    int die{0};
  };

  // The next move of `turn` for the remaining values, or none when the plan has no move.
  static std::optional<Choice> NextMove(const Pipe_PointsController& rules, const CheckerController& checkers,
                                        AppController_BackGammon::PlayerTurn turn, const std::vector<int>& dice,
                                        ComputerLevel level = ComputerLevel::WorldClass);
  // Starts planning the turn from the board as it stands, unless a plan for it is kept already.
  static void Prepare(const Pipe_PointsController& rules, const CheckerController& checkers,
                      AppController_BackGammon::PlayerTurn turn, const std::vector<int>& dice, ComputerLevel level);

  // The same away from the scene: the move of `side` at `level` under `rules` for the values
  // left, from the turn's kept plan when the position is on it. (On the scene the rules are
  // RulesOption::current.)
  // `values`, when given, are what the outcomes are worth to each side (a match's score, see
  // PositionEvaluator::OutcomeValues); none plays for the plain winning chance. On the scene
  // they come from the match under way.
  using Values = std::optional<PositionEvaluator::SideValues>;
  static std::optional<MoveGenerator::Move> PlannedMove(const BoardPosition& position, int side,
                                                        const MoveGenerator::Dice& dice, ComputerLevel level,
                                                        Rules rules = Rules::kSimplified, const Values& values = {});
  static void PreparePlan(const BoardPosition& position, int side, const MoveGenerator::Dice& dice, ComputerLevel level,
                          Rules rules = Rules::kSimplified, const Values& values = {});
  // A whole turn's plan at a level, computed now (no keeping).
  static MovePlanner::Plan PlanTurn(const BoardPosition& position, int side, const MoveGenerator::Dice& dice,
                                    ComputerLevel level, Rules rules = Rules::kSimplified, const Values& values = {});

  // A planner with the strong player's evaluator and no deeper look, for those that judge
  // positions one by one (the review's ranking of plays); one per process, scratch space only,
  // for the frame thread.
  static MovePlanner& Planner();

  // Builds what the first plans would otherwise stop for (the bear-off database) on a worker
  // thread, once per process; a game with the strong player calls it when its scene starts.
  static void WarmUp();

  // Forgets the kept plans (waiting for one in the making).
  static void ResetStatics();
};

}  // namespace bg
