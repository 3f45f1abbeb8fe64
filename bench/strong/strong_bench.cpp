// The strong player away from the scene: whole games under this game's rules on BoardPosition,
// with the casual player's choice imitated (a random movable checker, then a random entry of its
// destination list, the tray whenever it is one).
//
//   bench_strong time [GAMES] [SEED] [LEVEL]
//                                        decision time of every roll of GAMES games of LEVEL
//                                        (default worldclass) against itself: p50, p99 and max
//                                        in microseconds, on the core it runs on
//   bench_strong frames [GAMES] [SEED]   the computer's turns as the game runs them: the plan is
//                                        started when the checkers are marked, the frame thread
//                                        idles through the half-second wait, then asks for each
//                                        move; prints the longest such ask (the frame it falls
//                                        in) and how many took over 20 ms
//   bench_strong match [GAMES] [SEED] [weight=value ...]
//                                        strong (side one, with the weights changed) against
//                                        casual; the win rate with its 95 % interval
//   bench_strong duel [GAMES] [SEED] [weight=value ...] [base.weight=value ...]
//                                        changed weights (side one) against the defaults, sides
//                                        swapped every other game: a self-play tuning step
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/bearoff_database.h"
#include "game/computer_level.h"
#include "game/move_generator.h"
#include "game/move_planner.h"
#include "game/strong_player.h"

using namespace bg;
using Dice = MoveGenerator::Dice;
using Move = MoveGenerator::Move;

namespace {

std::mt19937_64 rng;
int roll() { return std::uniform_int_distribution<int>(1, 6)(rng); }

Move casualMove(const BoardPosition& /*b*/, int /*side*/, const Dice& dice, const std::vector<Move>& legal) {
  // The casual player picks a checker (one per point: the top one), then an entry of its
  // destination list, which repeats a double's point and prefers the tray.
  std::vector<int> froms;
  for (const Move& m : legal)
    if (std::find(froms.begin(), froms.end(), m.from) == froms.end()) froms.push_back(m.from);
  const int from = froms[std::uniform_int_distribution<std::size_t>(0, froms.size() - 1)(rng)];
  std::vector<Move> entries;
  for (int i = 0; i < dice.n; ++i)
    for (const Move& m : legal)
      if (m.from == from && (m.die == dice.v[static_cast<std::size_t>(i)] || (m.to == 0 && dice.v[static_cast<std::size_t>(i)] >= from)))
        entries.push_back(m);
  for (const Move& m : entries)
    if (m.to == 0) return m;
  return entries[std::uniform_int_distribution<std::size_t>(0, entries.size() - 1)(rng)];
}

struct Player {
  bool strong{false};
  MovePlanner planner;
};

std::vector<double> decisionMicros;
std::vector<double> decisionPositions;

// Plays one game; returns the winning side.
int playGame(Player* players[2], bool timeIt) {
  BoardPosition b = BoardPosition::Opening();
  int a = roll(), c = roll();
  while (a == c) a = roll(), c = roll();
  int side = a > c ? 0 : 1;
  Dice dice = Dice::Of({a, c});
  std::vector<Move> legal;
  for (int turn = 0; turn < 2000; ++turn) {
    Player& p = *players[side];
    std::vector<Move> plan;
    if (p.strong) {
      const auto t0 = std::chrono::steady_clock::now();
      const MovePlanner::Plan made = p.planner.Best(b, side, dice);
      plan = made.moves;
      if (timeIt) {
        decisionMicros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        decisionPositions.push_back(made.positionsScored);
      }
    }
    for (std::size_t k = 0;; ++k) {
      MoveGenerator::LegalMoves(b, side, dice, legal);
      if (legal.empty()) break;
      const Move m = p.strong ? plan.at(k) : casualMove(b, side, dice, legal);
      MoveGenerator::Apply(b, side, m);
      dice = dice.without(m.die);
      if (b.at(side, 0) == 15) return side;
      if (!MoveGenerator::TurnContinues(b, side, dice)) break;
    }
    side = 1 - side;
    const int x = roll(), y = roll();
    dice = x == y ? Dice::Of({x, x, x, x}) : Dice::Of({x, y});
  }
  return -1;
}

bool setWeight(PositionEvaluator::Weights& w, const std::string& kv) {
  const auto eq = kv.find('=');
  if (eq == std::string::npos) return false;
  const std::string k = kv.substr(0, eq);
  const double v = std::atof(kv.c_str() + eq + 1);
#define W(name) if (k == #name) { w.name = v; return true; }
  W(raceCheckerLeft) W(onRollTempo) W(hitLossBase) W(hitLossPerHomePoint) W(blotWeight) W(opponentBlot) W(barPerHomePoint)
  W(barBase) W(stackPenalty) W(backChecker) W(backPerLeadPip) W(primeScale) W(pointScale) W(contactPip) W(netShare) W(contactSpread) W(raceHomePip) W(riskInChances) W(deepChecker) W(opponentPlacement) W(homePointScale) W(outfieldPointScale) W(anchorScale) W(netBarShotCost)
#undef W
  return false;
}

void printRate(const char* what, int wins, int games) {
  // Wilson score interval at 95 %.
  const double z = 1.96, n = games, p = wins / n;
  const double mid = (p + z * z / (2 * n)) / (1 + z * z / n);
  const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
  std::printf("%s: %d of %d games, %.1f %% (95 %% interval %.1f to %.1f %%)\n", what, wins, games, 100 * p,
              100 * (mid - half), 100 * (mid + half));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "time";
  const int games = argc > 2 ? std::atoi(argv[2]) : 1000;
  rng.seed(argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1);
  // "name=value" changes the challenger's weight; "base.name=value" both players'.
  PositionEvaluator::Weights changed, base;
  for (int i = mode == "time" ? argc : 4; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("base.", 0) == 0 && setWeight(base, a.substr(5)) && setWeight(changed, a.substr(5))) continue;
    if (!setWeight(changed, argv[i])) {
      std::fprintf(stderr, "unknown weight '%s'\n", argv[i]);
      return 2;
    }
  }
  Player one, two;
  two.planner = MovePlanner(PositionEvaluator(base));
  Player* players[2] = {&one, &two};
  if (mode == "time") {
    const auto level = LevelFromName(argc > 4 ? argv[4] : "worldclass");
    if (!level || *level == ComputerLevel::Casual) {
      std::fprintf(stderr, "time: the level is one of beginner, intermediate, advanced, expert, worldclass\n");
      return 2;
    }
    one.planner = MovePlanner(PositionEvaluator(), SearchFor(*level));
    two.planner = MovePlanner(PositionEvaluator(), SearchFor(*level));
    one.strong = two.strong = true;
    // The game builds the bear-off database when a game with the strong player starts, before
    // its first decision; so does this.
    BearoffDatabase::Get();
    for (int g = 0; g < games; ++g) playGame(players, true);
    std::sort(decisionMicros.begin(), decisionMicros.end());
    auto q = [](double f) { return decisionMicros[static_cast<std::size_t>(f * (decisionMicros.size() - 1))]; };
    std::printf("%s decision time over %zu rolls of %d games: p50 %.1f ms, p99 %.1f ms, max %.1f ms (target p99 <= 150 ms)\n",
                argc > 4 ? argv[4] : "worldclass", decisionMicros.size(), games, q(0.5) / 1000, q(0.99) / 1000, decisionMicros.back() / 1000);
    std::sort(decisionPositions.begin(), decisionPositions.end());
    std::printf("positions judged per decision: p50 %.0f, p99 %.0f, max %.0f\n",
                decisionPositions[decisionPositions.size() / 2], decisionPositions[decisionPositions.size() * 99 / 100],
                decisionPositions.back());
    return q(0.99) <= 150000 ? 0 : 1;
  }
  if (mode == "frames") {
    // World class against itself through StrongPlayer, as the checker controller drives it,
    // warmed up as a game scene with the strong player starts (over a second before its first
    // move: the opening roll and the first flights).
    StrongPlayer::WarmUp();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    std::vector<double> asks;
    for (int g = 0; g < games; ++g) {
      BoardPosition b = BoardPosition::Opening();
      int a = roll(), c = roll();
      while (a == c) a = roll(), c = roll();
      int side = a > c ? 0 : 1;
      Dice dice = Dice::Of({a, c});
      std::vector<Move> legal;
      for (int turn = 0; turn < 2000 && b.at(0, 0) < 15 && b.at(1, 0) < 15; ++turn) {
        for (;;) {
          MoveGenerator::LegalMoves(b, side, dice, legal);
          if (legal.empty()) break;
          // The marking starts the plan; the wait runs on the frame thread's clock; then the
          // frame that moves asks for the move.
          StrongPlayer::PreparePlan(b, side, dice, ComputerLevel::WorldClass);
          std::this_thread::sleep_for(std::chrono::milliseconds(500));
          const auto t0 = std::chrono::steady_clock::now();
          const auto m = StrongPlayer::PlannedMove(b, side, dice, ComputerLevel::WorldClass);
          asks.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
          if (!m) break;
          MoveGenerator::Apply(b, side, *m);
          dice = dice.without(m->die);
          if (b.at(side, 0) == 15 || !MoveGenerator::TurnContinues(b, side, dice)) break;
        }
        side = 1 - side;
        const int x = roll(), y = roll();
        dice = x == y ? Dice::Of({x, x, x, x}) : Dice::Of({x, y});
      }
    }
    std::sort(asks.begin(), asks.end());
    const long over = std::count_if(asks.begin(), asks.end(), [](double ms) { return ms > 20.0; });
    std::printf("computer's moves after the half-second wait: %zu moves of %d games, longest frame's ask %.2f ms, "
                "%ld over 20 ms (target: none)\n",
                asks.size(), games, asks.empty() ? 0.0 : asks.back(), over);
    return over == 0 ? 0 : 1;
  }
  if (mode == "match") {
    one.strong = true;
    one.planner = MovePlanner(PositionEvaluator(changed));
    int wins = 0;
    for (int g = 0; g < games; ++g) wins += playGame(players, false) == 0;
    printRate("strong against casual", wins, games);
    return 0;
  }
  if (mode == "duel") {
    one.strong = two.strong = true;
    one.planner = MovePlanner(PositionEvaluator(changed));
    int wins = 0;
    for (int g = 0; g < games; ++g) {
      if (g % 2 == 0) {
        wins += playGame(players, false) == 0;
      } else {
        Player* swapped[2] = {&two, &one};
        wins += playGame(swapped, false) == 1;
      }
    }
    printRate("changed weights against the defaults", wins, games);
    return 0;
  }
  std::fprintf(stderr, "usage: bench_strong time|match|duel [GAMES] [SEED] [weight=value ...]\n");
  return 2;
}
