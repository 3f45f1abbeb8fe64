#include "game/strong_player.h"

#include "game/board_reader.h"
#include "game/checker_controller.h"
#include "game/pipe_points_controller.h"
#include "game/rules_option.h"
#include "game/sides.h"
#include "platform/scene/node.h"

namespace bg {

MovePlanner& StrongPlayer::Planner() {
  static MovePlanner planner;
  return planner;
}

std::optional<StrongPlayer::Choice> StrongPlayer::NextMove(const Pipe_PointsController& rules,
                                                           const CheckerController& checkers,
                                                           AppController_BackGammon::PlayerTurn turn,
                                                           const std::vector<int>& dice) {
  const int side = IsSideOneTurn(turn) ? 0 : 1;
  const BoardPosition position = BoardReader::ReadForRules(rules, &checkers);
  const MovePlanner::Plan plan = Planner().Best(position, side, MoveGenerator::Dice::Of(dice), RulesOption::current);
  if (plan.moves.empty()) return std::nullopt;
  const MoveGenerator::Move& m = plan.moves.front();
  Choice c;
  c.die = m.die;
  if (m.from == BoardPosition::kBar) {
    const auto& bar = side == 0 ? checkers.KILLEDCHECKER_OFPLAYER1 : checkers.KILLEDCHECKER_OFPLAYER2;
    if (bar.empty()) return std::nullopt;
    c.checker = bar.front();
  } else {
    eng::Node* point = rules.all_Pipes.at(static_cast<std::size_t>(BoardReader::BoardId(side, m.from)));
    if (!point || point->childCount() == 0) return std::nullopt;
    c.checker = point->child(point->childCount() - 1);
  }
  c.destination = m.to == BoardPosition::kOff
                      ? (side == 0 ? rules.player1BearOffBoard : rules.player2BearOffBoard)
                      : rules.all_Pipes.at(static_cast<std::size_t>(BoardReader::BoardId(side, m.to)));
  if (!c.destination) return std::nullopt;
  return c;
}

}  // namespace bg
