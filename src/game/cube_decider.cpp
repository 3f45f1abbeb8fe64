#include "game/cube_decider.h"

#include <algorithm>
#include <cmath>

#include "game/match_equity.h"
#include "game/move_planner.h"
#include "game/position_evaluator.h"
#include "game/rules_option.h"

namespace bg {

namespace {

const PositionEvaluator& evaluator();

// The net's gammon and backgammon chances are held to the share of gammons the strong player's
// games really have: at the opening the compiled-in net gives 0.50 of all games to gammons and
// backgammons (0.22 won, 0.28 lost), while in 40 games of World class against itself under the
// standard rules (seed 3) 10 ended in a gammon or more: 0.25. Left as the net gives them, the
// gammons made the strong player double too soon and play on for gammons that were not there.
// So the odds of a gammon among the wins (and among the losses, and of a backgammon among the
// gammons) are scaled, for the cube and for checker play alike (a sure gammon stays sure, an
// unlikely one gets unlikelier), by the scale that brings the net's figures at the opening to
// the measured share; never up, so that a better-trained net is corrected less or not at all.
constexpr double kMeasuredGammonShare = 0.25;

EvaluatorNet::Outputs openingChances() { return evaluator().EvaluateAll(BoardPosition::Opening(), 1); }

// The scale of the gammon odds, found by halving the interval.
double gammonOddsScale() {
  static const double s = [] {
    const EvaluatorNet::Outputs o = openingChances();
    auto share = [&](double k) {
      const EvaluatorNet::Outputs held = PositionEvaluator::HeldGammons(o, k);
      return held[EvaluatorNet::kWinGammon] + held[EvaluatorNet::kLoseGammon];
    };
    if (share(1.0) <= kMeasuredGammonShare) return 1.0;
    double lo = 0.0, hi = 1.0;
    for (int i = 0; i < 40; ++i) {
      const double mid = 0.5 * (lo + hi);
      (share(mid) > kMeasuredGammonShare ? hi : lo) = mid;
    }
    return 0.5 * (lo + hi);
  }();
  return s;
}

// The net's chances under the standard rules as the outcomes of its own games bear them out:
// logistic fits of what came of each position after a move on the logit of what the net said
// (bench_cube_calibration 20000 7: every position of 20000 games of the plain planner against
// itself; seed 11 gave the same to within 0.04; measured again whenever the nets are retrained),
// with contact and in races:
//  - won: whether the side that had moved won, on its winning chance. The nets, trained under
//    this game's own rules, are too sure of themselves with contact under the standard rules
//    (0.74: a game the net gives 80 % is won some 74 % of the time) and not sure enough in races
//    (1.15). Where the cube turns, at 60 to 80 %, gnubg's analysis of World class's matches put
//    the net's chances 1.5 to 4 points above its own; recalibrated, within 1.5 either way;
//  - a gammon's share of the wins, on the net's share, and the same of the losses: the nets give
//    gammons about three times the odds the games bear out (shift -1.2), more so in races. This
//    replaces, for the cube under the standard rules, the gammons held to the opening's share.
// A recalibrated winning chance was tried before and backed out when gnubg judged new matches
// worse; a change to the cube changes the games, and those swing by more than the change. On
// the same positions (gnubg's analysis of the matches of one run, the decider's choices
// re-made), the recalibrated chances cut the decider's cube error by about half.
struct Calibration {
  double scale, shift;
  double Of(double p) const {
    const double q = std::clamp(p, 1e-6, 1.0 - 1e-6);
    return 1.0 / (1.0 + std::exp(-(scale * std::log(q / (1.0 - q)) + shift)));
  }
};
struct StandardCalibration {
  Calibration won, gammonOfWins, gammonOfLosses;
};
constexpr StandardCalibration kStandardCalibration[2] = {
    {{0.741, -0.001}, {1.035, -1.205}, {1.045, -1.219}},  // contact
    {{1.151, -0.135}, {1.854, -3.938}, {1.829, -3.776}},  // race
};

int pips(const BoardPosition& b, int side) {
  int sum = 0;
  for (int p = 1; p <= BoardPosition::kBar; ++p) sum += p * b.at(side, p);
  return sum;
}

const PositionEvaluator& evaluator() {
  static const PositionEvaluator e;
  return e;
}

// The evaluator for the rules in force: the bear-off database holds this game's own bear-off,
// so under the standard rules the race net judges those positions too.
const PositionEvaluator& evaluatorForRules() {
  static const PositionEvaluator standard(PositionEvaluator::Weights{}, EvaluatorNet::Trained(),
                                          EvaluatorNet::Trained(EvaluatorNet::Kind::Race), false);
  return RulesOption::current == Rules::kStandard ? standard : evaluator();
}

}  // namespace

const CubeDecider& CubeDecider::ForPlayer(bool strong) {
  static const ChanceCubeDecider casual(false);
  static const CubefulDecider strongOne;
  return strong ? static_cast<const CubeDecider&>(strongOne) : casual;
}

double ChanceCubeDecider::ChanceOnRoll(const BoardPosition& board, int side) const {
  if (strong_) {
    // The evaluator judges for the side that has just moved, the other to roll.
    return std::clamp(1.0 - evaluator().Evaluate(board, 1 - side), 0.0, 1.0);
  }
  // A race formula: the lead (with the roll worth some 4 pips) against the length of the race
  // left, which makes the same lead count for more near the end.
  const double mine = pips(board, side), theirs = pips(board, 1 - side);
  const double lead = theirs - mine + 4.0;
  const double spread = 0.06 * 0.5 * (mine + theirs) + 2.0;
  return 1.0 / (1.0 + std::exp(-lead / std::max(spread, 1.0)));
}

bool ChanceCubeDecider::ShouldDouble(const BoardPosition& board, int side, const MatchPlay::State& match) const {
  if (!MatchPlay::MayDouble(match, side)) return false;
  return ChanceOnRoll(board, side) >= kDoubleAt;
}

bool ChanceCubeDecider::ShouldTake(const BoardPosition& board, int side, const MatchPlay::State& match) const {
  // When a pass would give the doubler the match, the take cannot cost more: always take.
  if (match.length > 0 && match.cube >= MatchPlay::Needed(match, 1 - side)) return true;
  return 1.0 - ChanceOnRoll(board, 1 - side) >= kTakeAt;
}

double CubeDecider::WinValue(const BoardPosition& board, int loser) {
  if (board.at(loser, BoardPosition::kOff) > 0) return 1.0;
  const int winnerPips = std::max(pips(board, 1 - loser), 1);
  // Pips the loser needs to bring every checker home (to its point 6) and bear one off, and to
  // bring every checker out of the winner's home board (past its point 19).
  int home = 1, out = 0;
  for (int p = 7; p <= BoardPosition::kBar; ++p) home += (p - 6) * board.at(loser, p);
  for (int p = 19; p <= BoardPosition::kBar; ++p) out += (p - 18) * board.at(loser, p);
  auto share = [&](int need) {
    const double r = std::min(1.0, static_cast<double>(need) / winnerPips);
    return r * r;
  };
  const double gammon = share(home);
  const double backgammon = out > 0 ? gammon * share(out) : 0.0;
  return 1.0 + gammon + backgammon;
}

bool ChanceCubeDecider::ShouldAcceptResignation(const BoardPosition& board, int side, int offered,
                                                const MatchPlay::State& match) const {
  if (offered < 1 || offered > 3) return false;
  if (match.length > 0 && offered * match.cube >= MatchPlay::Needed(match, side)) return true;
  const double win = 1.0 - ChanceOnRoll(board, 1 - side);
  const double expected = win * WinValue(board, 1 - side) - (1.0 - win) * WinValue(board, side);
  return offered >= expected;
}

EvaluatorNet::Outputs CubefulDecider::ChancesOnRoll(const BoardPosition& board, int side) {
  // One roll ahead: for each of the 21 rolls, the side's best play by the plain judgement, and
  // the evaluator's chances after it (it judges for the side that has just moved), weighed by
  // the roll's share of the 36. A judgement of the position before the roll alone, with the
  // side on roll as the net's "other side", misjudged the doubles it faced by far more.
  const PositionEvaluator& judge = evaluatorForRules();
  const Rules rules = RulesOption::current;
  MovePlanner planner(judge);
  EvaluatorNet::Outputs mine{};
  if (board.at(side, BoardPosition::kOff) == 15 || board.at(1 - side, BoardPosition::kOff) == 15) {
    mine = judge.EvaluateAll(board, side);
  } else {
    for (int d1 = 1; d1 <= 6; ++d1)
      for (int d2 = d1; d2 <= 6; ++d2) {
        const MoveGenerator::Dice dice = d1 == d2 ? MoveGenerator::Dice::Of({d1, d1, d1, d1}) : MoveGenerator::Dice::Of({d1, d2});
        const MovePlanner::Plan plan = planner.Best(board, side, dice, rules);
        const BoardPosition& end = plan.moves.empty() ? board : plan.result;
        const EvaluatorNet::Outputs after = Calibrated(judge.EvaluateAll(end, side), end, rules);
        const float weight = (d1 == d2 ? 1.0f : 2.0f) / 36.0f;
        for (std::size_t k = 0; k < mine.size(); ++k) mine[k] += weight * after[k];
      }
  }
  // Under this game's own rules, which the nets were trained under, only their gammons are
  // held (to the share measured at the opening); under the standard rules Calibrated has
  // brought the gammons to what the games bear out.
  if (rules != Rules::kStandard) mine = PositionEvaluator::HeldGammons(mine, gammonOddsScale());
  if (PositionEvaluator::IsRace(board)) {
    // In a race no checker is hit again: a side that has borne off a checker loses no gammon,
    // and one with no checker left in the other side's home board loses no backgammon. The
    // net, which knows neither rule, is held to them.
    auto clip = [&](int loser, EvaluatorNet::Output gammon, EvaluatorNet::Output backgammon) {
      bool back = false;
      for (int p = 19; p <= BoardPosition::kBar; ++p) back = back || board.at(loser, p) > 0;
      if (board.at(loser, BoardPosition::kOff) > 0) mine[gammon] = 0;
      if (board.at(loser, BoardPosition::kOff) > 0 || !back) mine[backgammon] = 0;
    };
    clip(1 - side, EvaluatorNet::kWinGammon, EvaluatorNet::kWinBackgammon);
    clip(side, EvaluatorNet::kLoseGammon, EvaluatorNet::kLoseBackgammon);
  }
  return mine;
}

EvaluatorNet::Outputs CubefulDecider::Calibrated(const EvaluatorNet::Outputs& chances, const BoardPosition& board,
                                                 Rules rules) {
  if (rules != Rules::kStandard) return chances;
  if (board.at(0, BoardPosition::kOff) == 15 || board.at(1, BoardPosition::kOff) == 15) return chances;
  const StandardCalibration& c = kStandardCalibration[PositionEvaluator::IsRace(board) ? 1 : 0];
  const double w = std::clamp(static_cast<double>(chances[EvaluatorNet::kWin]), 0.0, 1.0);
  const double fixed = c.won.Of(w);
  EvaluatorNet::Outputs out = chances;
  out[EvaluatorNet::kWin] = static_cast<float>(fixed);
  // A gammon's share of the wins (and of the losses) as calibrated; a backgammon keeps the net's
  // share of the gammons (calibrating it too made no difference gnubg could tell).
  auto share = [&](EvaluatorNet::Output gammon, EvaluatorNet::Output backgammon, double of, double fixedOf,
                   const Calibration& cal) {
    const double g = std::clamp(static_cast<double>(chances[gammon]), 0.0, of);
    const double bg = std::clamp(static_cast<double>(chances[backgammon]), 0.0, g);
    const double gFixed = of > 1e-9 ? fixedOf * cal.Of(g / of) : 0.0;
    out[gammon] = static_cast<float>(gFixed);
    out[backgammon] = static_cast<float>(g > 1e-9 ? gFixed * bg / g : 0.0);
  };
  share(EvaluatorNet::kWinGammon, EvaluatorNet::kWinBackgammon, w, fixed, c.gammonOfWins);
  share(EvaluatorNet::kLoseGammon, EvaluatorNet::kLoseBackgammon, 1.0 - w, 1.0 - fixed, c.gammonOfLosses);
  return out;
}

double CubefulDecider::CubeLife(const BoardPosition& board) {
  if (!PositionEvaluator::IsRace(board)) return kContactCubeLife;
  // A short race leaves few rolls in which the game's chances can reach the other side's take
  // point: its swings come in big jumps, and the cube's ownership is worth less.
  const double average = 0.5 * (pips(board, 0) + pips(board, 1));
  return std::clamp(0.55 + 0.0015 * average, 0.6, kContactCubeLife);
}

CubefulDecider::Equities CubefulDecider::JudgeChances(const EvaluatorNet::Outputs& chances, double cubeLife, int side,
                                                      const MatchPlay::State& match) {
  Equities e;
  const int a = MatchPlay::Needed(match, side), b = MatchPlay::Needed(match, 1 - side), c = std::max(match.cube, 1);
  // The score after this game: past the Crawford game once it has been played (or is this one).
  auto after = [&](int mine, int theirs) { return MatchEquity::At(mine, theirs, match.crawfordPlayed); };
  const MatchEquity::Kind kind = MatchEquity::KindOf(a, b, match.crawfordPlayed, match.crawford);
  const double p = std::clamp(static_cast<double>(chances[EvaluatorNet::kWin]), 1e-6, 1.0 - 1e-6);
  const double q = 1.0 - p;
  const double wg = std::clamp(static_cast<double>(chances[EvaluatorNet::kWinGammon]), 0.0, p);
  const double wbg = std::clamp(static_cast<double>(chances[EvaluatorNet::kWinBackgammon]), 0.0, wg);
  const double lg = std::clamp(static_cast<double>(chances[EvaluatorNet::kLoseGammon]), 0.0, q);
  const double lbg = std::clamp(static_cast<double>(chances[EvaluatorNet::kLoseBackgammon]), 0.0, lg);
  // What winning and losing this game are worth with the cube at `cube`, by the position's own
  // shares of gammons and backgammons.
  auto win = [&](int cube) {
    return ((p - wg) * after(a - cube, b) + (wg - wbg) * after(a - 2 * cube, b) + wbg * after(a - 3 * cube, b)) / p;
  };
  auto lose = [&](int cube) {
    return ((q - lg) * after(a, b - cube) + (lg - lbg) * after(a, b - 2 * cube) + lbg * after(a, b - 3 * cube)) / q;
  };
  // The live cube's game has the position's own gammons and backgammons.
  MatchEquity::Shares shares;
  shares.winGammon = wg / p;
  shares.winBackgammon = wbg / p;
  shares.loseGammon = lg / q;
  shares.loseBackgammon = lbg / q;
  // `owner` 0: this side, 1: the other, -1: the middle.
  auto cubeful = [&](int cube, int owner) {
    const double dead = p * win(cube) + q * lose(cube);
    const double live = MatchEquity::Game(a, b, kind, cube, owner, shares, p);
    return cubeLife * live + (1.0 - cubeLife) * dead;
  };
  const int owner = match.owner < 0 ? -1 : match.owner == side ? 0 : 1;
  e.noDouble = cubeful(c, owner);
  e.doubleTake = cubeful(2 * c, 1);
  e.doublePass = after(a - c, b);
  e.mayDouble = MatchPlay::MayDouble(match, side);
  if (!e.mayDouble) e.action = Action::kNoDouble;
  else if (e.doubleTake >= e.doublePass) e.action = e.noDouble >= e.doublePass ? Action::kTooGood : Action::kDoublePass;
  else e.action = e.doubleTake > e.noDouble ? Action::kDoubleTake : Action::kNoDouble;
  return e;
}

CubefulDecider::Equities CubefulDecider::Judge(const BoardPosition& board, int side, const MatchPlay::State& match) const {
  return JudgeChances(ChancesOnRoll(board, side), CubeLife(board), side, match);
}

std::optional<PositionEvaluator::SideValues> CubefulDecider::CheckerPlayValues(const MatchPlay::State& match) {
  if (match.length <= 0 || match.over) return std::nullopt;
  PositionEvaluator::SideValues values;
  const int c = std::max(match.cube, 1);
  for (int side = 0; side < 2; ++side) {
    const int a = MatchPlay::Needed(match, side), b = MatchPlay::Needed(match, 1 - side);
    auto after = [&](int mine, int theirs) { return MatchEquity::At(mine, theirs, match.crawfordPlayed); };
    PositionEvaluator::OutcomeValues& v = values[static_cast<std::size_t>(side)];
    v.base = after(a, b - c);
    v.weight[EvaluatorNet::kWin] = after(a - c, b) - after(a, b - c);
    v.weight[EvaluatorNet::kWinGammon] = after(a - 2 * c, b) - after(a - c, b);
    v.weight[EvaluatorNet::kWinBackgammon] = after(a - 3 * c, b) - after(a - 2 * c, b);
    v.weight[EvaluatorNet::kLoseGammon] = after(a, b - 2 * c) - after(a, b - c);
    v.weight[EvaluatorNet::kLoseBackgammon] = after(a, b - 3 * c) - after(a, b - 2 * c);
    v.gammonOdds = gammonOddsScale();
  }
  return values;
}

const char* CubefulDecider::ActionText(Action action) {
  switch (action) {
    case Action::kDoubleTake: return "Double, take";
    case Action::kDoublePass: return "Double, pass";
    case Action::kTooGood: return "Too good to double";
    case Action::kNoDouble: break;
  }
  return "No double";
}

bool CubefulDecider::ShouldDouble(const BoardPosition& board, int side, const MatchPlay::State& match) const {
  if (match.length <= 0 || !MatchPlay::MayDouble(match, side)) return false;
  const Action a = Judge(board, side, match).action;
  return a == Action::kDoubleTake || a == Action::kDoublePass;
}

bool CubefulDecider::ShouldTake(const BoardPosition& board, int side, const MatchPlay::State& match) const {
  if (match.length <= 0) return ChanceCubeDecider::ShouldTake(board, side, match);
  // When a pass would give the doubler the match, the take cannot cost more: always take.
  if (match.cube >= MatchPlay::Needed(match, 1 - side)) return true;
  const Equities e = Judge(board, 1 - side, match);
  return e.doubleTake <= e.doublePass;
}

bool CubefulDecider::ShouldAcceptResignation(const BoardPosition& board, int side, int offered,
                                             const MatchPlay::State& match) const {
  if (match.length <= 0) return ChanceCubeDecider::ShouldAcceptResignation(board, side, offered, match);
  if (offered < 1 || offered > 3) return false;
  if (offered * match.cube >= MatchPlay::Needed(match, side)) return true;
  // The resigner is to roll: playing on is worth to `side` what the resigner's best cube
  // action leaves it.
  const Equities e = Judge(board, 1 - side, match);
  const bool doubles = e.action == Action::kDoubleTake || e.action == Action::kDoublePass;
  const double resigner = doubles ? std::min(e.doubleTake, e.doublePass) : e.noDouble;
  const double accepted = MatchEquity::At(MatchPlay::Needed(match, side) - offered * match.cube,
                                          MatchPlay::Needed(match, 1 - side), match.crawfordPlayed);
  return accepted >= 1.0 - resigner - 1e-9;
}

}  // namespace bg
