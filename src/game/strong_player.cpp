/*
 * Plans a computer turn once and serves its moves one by one. PreparePlan may start the search
 * early and leave it in pending; PlannedMove looks first in the side's kept plan, then in pending,
 * and otherwise searches on the spot, storing each new plan in kept. Prepare and NextMove wrap
 * these two for the live scene, and NextMove also turns the move into nodes. A plan is reused only
 * when position, dice, level, rules and values all match, so both calls must derive these inputs
 * in the same way.
 */
#include "game/strong_player.h"

#include <array>
#include <future>
#include <memory>

#include "game/bearoff_database.h"
#include "game/board_reader.h"
#include "game/checker_controller.h"
#include "game/cube_decider.h"
#include "game/match_play.h"
#include "game/pipe_points_controller.h"
#include "game/rules_option.h"
#include "game/sides.h"
#include "game/statics.h"
#include "platform/scene/node.h"

namespace bg {

namespace {

using Dice = MoveGenerator::Dice;

// One side's plan for the turn, with the board and values expected before each of its moves.
struct KeptPlan {
  ComputerLevel level{ComputerLevel::WorldClass};
  Rules rules{Rules::kSimplified};
  StrongPlayer::Values values;
  // moves, before and diceBefore run in parallel: entry i of the other two is the state in which
  // moves[i] is to be played.
  std::vector<MoveGenerator::Move> moves;
  std::vector<BoardPosition> before;
  std::vector<Dice> diceBefore;
};

// The inputs are stored beside the future so that a later request can be compared with them before
// its result is taken.
struct Pending {
  BoardPosition position;
  int side{0};
  Dice dice;
  ComputerLevel level{ComputerLevel::WorldClass};
  Rules rules{Rules::kSimplified};
  StrongPlayer::Values values;
  std::future<MovePlanner::Plan> plan;
};

// One slot for each side, index 0 for side one, so planning for one side leaves the other's plan
// in place. pending is a single slot shared by both.
std::array<std::optional<KeptPlan>, 2> kept;
std::optional<Pending> pending;

KeptPlan keep(const BoardPosition& start, int side, const Dice& dice, ComputerLevel level, Rules rules,
              const StrongPlayer::Values& values, const MovePlanner::Plan& plan) {
  KeptPlan k;
  k.level = level;
  k.rules = rules;
  k.values = values;
  k.moves = plan.moves;
  BoardPosition b = start;
  Dice d = dice;
  // Plays the plan through on a copy, noting the state before each move. With dice 5 and 3 and a
  // plan that plays the 3 first, diceBefore holds {5, 3} and then {5}.
  for (const MoveGenerator::Move& m : plan.moves) {
    k.before.push_back(b);
    k.diceBefore.push_back(d);
    MoveGenerator::Apply(b, side, m);
    d = d.without(m.die);
  }
  return k;
}

std::optional<MoveGenerator::Move> fromKept(const BoardPosition& position, int side, const Dice& dice, ComputerLevel level,
                                            Rules rules, const StrongPlayer::Values& values) {
  const auto& k = kept[static_cast<std::size_t>(side)];
  if (!k || k->level != level || k->rules != rules || k->values != values) return std::nullopt;
  // Any step of the plan may match, not just the next one, so no counter of played moves is
  // needed. An empty plan has no steps and never matches; such a turn is planned again at each
  // request.
  for (std::size_t i = 0; i < k->moves.size(); ++i)
    if (k->before[i] == position && k->diceBefore[i] == dice) return k->moves[i];
  return std::nullopt;
}

const bool registered = registerStaticsReset(&StrongPlayer::ResetStatics);

}  // namespace

MovePlanner& StrongPlayer::Planner() {
  static MovePlanner planner;
  return planner;
}

MovePlanner::Plan StrongPlayer::PlanTurn(const BoardPosition& position, int side, const Dice& dice, ComputerLevel level,
                                         Rules rules, const Values& values) {
  // The bear-off database holds this game's own bear-off; under the standard rules the race
  // net judges those positions too.
  PositionEvaluator evaluator(PositionEvaluator::Weights{}, EvaluatorNet::Trained(),
                              EvaluatorNet::Trained(EvaluatorNet::Kind::Race), rules == Rules::kSimplified);
  evaluator.SetOutcomeValues(values);
  // Evaluator and planner are local to the call, so a worker thread running it shares neither with
  // the planner that Planner() returns.
  MovePlanner planner(evaluator, SearchFor(level));
  return planner.Best(position, side, dice, rules);
}

namespace {
bool isPending(const BoardPosition& position, int side, const Dice& dice, ComputerLevel level, Rules rules,
               const StrongPlayer::Values& values) {
  return pending && pending->position == position && pending->side == side && pending->dice == dice &&
         pending->level == level && pending->rules == rules && pending->values == values;
}
}  // namespace

void StrongPlayer::PreparePlan(const BoardPosition& position, int side, const Dice& dice, ComputerLevel level,
                               Rules rules, const Values& values) {
  (void)registered;
  if (fromKept(position, side, dice, level, rules, values) || isPending(position, side, dice, level, rules, values)) return;
  // The reset must come before the assignment below: std::async starts the new search before the
  // old future would be replaced, and two searches would then run at once.
  pending.reset();  // a plan no longer wanted: its thread is waited for
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // A deferred task runs inside get(), on the thread that asks for the move; if it is dropped
  // first, it never runs.
  const auto policy = std::launch::deferred;
#else
  const auto policy = std::launch::async;
#endif
  // Everything is captured by value because the search can outlive the caller's objects behind
  // these references.
  pending = Pending{position, side, dice, level, rules, values, std::async(policy, [position, side, dice, level, rules, values] {
                      return PlanTurn(position, side, dice, level, rules, values);
                    })};
}

std::optional<MoveGenerator::Move> StrongPlayer::PlannedMove(const BoardPosition& position, int side, const Dice& dice,
                                                             ComputerLevel level, Rules rules, const Values& values) {
  if (auto m = fromKept(position, side, dice, level, rules, values)) return m;
  MovePlanner::Plan plan;
  if (isPending(position, side, dice, level, rules, values)) {
    // get() waits for the search and leaves the future without a result, so pending has to be
    // cleared before anything could ask it again.
    plan = pending->plan.get();
    pending.reset();
  } else {
    plan = PlanTurn(position, side, dice, level, rules, values);
  }
  // Stored under the state the search started from, so the next request of this turn is answered
  // by fromKept if the board and dice have followed the plan.
  kept[static_cast<std::size_t>(side)] = keep(position, side, dice, level, rules, values, plan);
  if (plan.moves.empty()) return std::nullopt;
  return plan.moves.front();
}

void StrongPlayer::Prepare(const Pipe_PointsController& rules, const CheckerController& checkers,
                           AppController_BackGammon::PlayerTurn turn, const std::vector<int>& dice, ComputerLevel level) {
  // The board is read here, on the calling thread; the worker gets only the resulting position and
  // never touches scene nodes.
  PreparePlan(BoardReader::ReadForRules(rules, &checkers), IsSideOneTurn(turn) ? 0 : 1, Dice::Of(dice), level,
              RulesOption::current, CubefulDecider::CheckerPlayValues(MatchPlay::state));
}

std::optional<StrongPlayer::Choice> StrongPlayer::NextMove(const Pipe_PointsController& rules,
                                                           const CheckerController& checkers,
                                                           AppController_BackGammon::PlayerTurn turn,
                                                           const std::vector<int>& dice, ComputerLevel level) {
  const int side = IsSideOneTurn(turn) ? 0 : 1;
  const BoardPosition position = BoardReader::ReadForRules(rules, &checkers);
  const auto planned = PlannedMove(position, side, Dice::Of(dice), level, RulesOption::current,
                                   CubefulDecider::CheckerPlayValues(MatchPlay::state));
  if (!planned) return std::nullopt;
  const MoveGenerator::Move& m = *planned;
  Choice c;
  c.die = m.die;
  if (m.from == BoardPosition::kBar) {
    const auto& bar = side == 0 ? checkers.KILLEDCHECKER_OFPLAYER1 : checkers.KILLEDCHECKER_OFPLAYER2;
    if (bar.empty()) return std::nullopt;
    // A bar gives up the first checker in its list, while a point below gives up its last child.
    c.checker = bar.front();
  } else {
    eng::Node* point = rules.all_Pipes.at(static_cast<std::size_t>(BoardReader::BoardId(side, m.from)));
    if (!point || point->childCount() == 0) return std::nullopt;
    c.checker = point->child(point->childCount() - 1);
  }
  // A move off the board goes to the side's own tray. For other moves BoardId gives the index into
  // all_Pipes from the side and the point, and at() throws if that index is out of range.
  c.destination = m.to == BoardPosition::kOff
                      ? (side == 0 ? rules.player1BearOffBoard : rules.player2BearOffBoard)
                      : rules.all_Pipes.at(static_cast<std::size_t>(BoardReader::BoardId(side, m.to)));
  if (!c.destination) return std::nullopt;
  return c;
}

// The static is initialised on the first call, so later calls start nothing. In a build without
// threads the body is empty.
void StrongPlayer::WarmUp() {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
  // Kept for the whole process: its destructor at exit waits for the build, if still running.
  static std::future<void> building = std::async(std::launch::async, [] { BearoffDatabase::Get(); });
  (void)building;
#endif
}

void StrongPlayer::ResetStatics() {
  pending.reset();
  kept = {};
}

}  // namespace bg
