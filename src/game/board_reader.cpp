/*
 * Turns the scene's node tree into side-relative checker counts, and a side's own points into
 * board ids and back. Both readers walk at most the first 24 entries of all_Pipes, choose a side
 * per checker or per stack, map the id through OwnPoint and finish with readBarsAndTrays. The
 * mapping depends on the global board direction at the moment of the call, so a position and the
 * ids derived from it must be converted under the same direction.
 */
#include "game/board_reader.h"

#include "game/app_controller_back_gammon.h"
#include "game/checker_controller.h"
#include "game/pipe_points_controller.h"
#include "game/sides.h"
#include "platform/scene/node.h"

namespace bg {

namespace {
// Side one travels towards higher ids with the board direction RIGHT, side two with LEFT.
bool rises(int side) {
  const bool right = AppController_BackGammon::boardDirection == AppController_BackGammon::BoardDirection::RIGHT;
  return (side == 0) == right;
}
}  // namespace

// Inverse of OwnPoint under one direction: for a rising side point 24 is id 0 and point 1 is id
// 23; for the other side point 6 is id 5. The bar has no id, as 25 would give -1 or 24.
int BoardReader::BoardId(int side, int ownPoint) { return rises(side) ? 24 - ownPoint : ownPoint - 1; }

int BoardReader::OwnPoint(int side, int boardId) { return rises(side) ? 24 - boardId : boardId + 1; }

namespace {

void readBarsAndTrays(BoardPosition& b, const Pipe_PointsController& rules, const CheckerController* checkers) {
  if (checkers) {
    b.count[0][BoardPosition::kBar] = static_cast<std::int8_t>(checkers->KILLEDCHECKER_OFPLAYER1.size());
    b.count[1][BoardPosition::kBar] = static_cast<std::int8_t>(checkers->KILLEDCHECKER_OFPLAYER2.size());
  }
  if (rules.player1BearOffBoard) b.count[0][BoardPosition::kOff] = static_cast<std::int8_t>(rules.player1BearOffBoard->childCount());
  if (rules.player2BearOffBoard) b.count[1][BoardPosition::kOff] = static_cast<std::int8_t>(rules.player2BearOffBoard->childCount());
}

}  // namespace

BoardPosition BoardReader::Read(const Pipe_PointsController& rules, const CheckerController& checkers) {
  BoardPosition b;
  for (std::size_t id = 0; id < rules.all_Pipes.size() && id < 24; ++id) {
    const eng::Node* point = rules.all_Pipes[id];
    if (!point) continue;
    for (std::size_t i = 0; i < point->childCount(); ++i) {
      const int side = IsSideOne(*point->child(i)) ? 0 : 1;
      b.count[side][OwnPoint(side, static_cast<int>(id))]++;
    }
  }
  readBarsAndTrays(b, rules, &checkers);
  return b;
}

BoardPosition BoardReader::ReadForRules(const Pipe_PointsController& rules, const CheckerController* checkers) {
  BoardPosition b;
  for (std::size_t id = 0; id < rules.all_Pipes.size() && id < 24; ++id) {
    const eng::Node* point = rules.all_Pipes[id];
    if (!point || point->childCount() == 0) continue;
    // The last child is the top checker. Two checkers of side one under one of side two therefore
    // count as three for side two, where Read would give two and one.
    const int side = IsSideOne(*point->child(point->childCount() - 1)) ? 0 : 1;
    auto& n = b.count[side][OwnPoint(side, static_cast<int>(id))];
    n = static_cast<std::int8_t>(n + static_cast<int>(point->childCount()));
  }
  readBarsAndTrays(b, rules, checkers);
  return b;
}

}  // namespace bg
