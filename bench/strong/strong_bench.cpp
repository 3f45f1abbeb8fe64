// The strong player away from the scene: whole games on BoardPosition (under this game's rules
// unless told otherwise), with the casual player's choice imitated (a random movable checker,
// then a random entry of its destination list, the tray whenever it is one).
//
//   bench_strong time [GAMES] [SEED] [LEVEL] [JOBS] [RULES]
//                                        decision time of every roll of GAMES games of LEVEL
//                                        (default worldclass) against itself under RULES
//                                        (simplified, the default, or standard), each turn planned
//                                        as the game's worker plans it: p50, p99 and max of the
//                                        real time, and the p99 of the thread's CPU time (what
//                                        a busy machine adds shows as the gap between the two).
//                                        Every decision is made on one thread, so on one core;
//                                        JOBS threads (default 1) share the games out. Each game
//                                        has its own seed, drawn from SEED and its number, so
//                                        the games are the same whatever JOBS is.
//                                        (The frames of the computer's turns in the real game
//                                        loop: bench_strong_loop.)
//   bench_strong match [GAMES] [SEED] [weight=value ...]
//                                        strong (side one, with the weights changed) against
//                                        casual; the win rate with its 95 % interval
//   bench_strong duel [GAMES] [SEED] [weight=value ...] [base.weight=value ...]
//                                        changed weights (side one) against the defaults, sides
//                                        swapped every other game: a self-play tuning step
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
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

// The dice of the tuning modes, one sequence over all their games.
std::mt19937_64 tuningDice;
int roll(std::mt19937_64& r) { return std::uniform_int_distribution<int>(1, 6)(r); }

Move casualMove(std::mt19937_64& rng, const Dice& dice, const std::vector<Move>& legal) {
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
  // Set: the turns are planned as the game's worker plans them, at this level, and timed.
  std::optional<ComputerLevel> timedLevel;
};

// What the timed decisions of one thread came to.
struct Timings {
  std::vector<double> wallMicros, cpuMicros, positions;
};

double threadCpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// Plays one game with the dice of `rng`; returns the winning side.
int playGame(Player* players[2], std::mt19937_64& rng, Timings* timings = nullptr, Rules rules = Rules::kSimplified) {
  auto roll = [&rng] { return ::roll(rng); };
  BoardPosition b = BoardPosition::Opening();
  int a = roll(), c = roll();
  while (a == c) a = roll(), c = roll();
  int side = a > c ? 0 : 1;
  Dice dice = Dice::Of({a, c});
  std::vector<Move> legal;
  for (int turn = 0; turn < 2000; ++turn) {
    Player& p = *players[side];
    std::vector<Move> plan;
    if (p.timedLevel) {
      const double cpu0 = threadCpuMicros();
      const auto t0 = std::chrono::steady_clock::now();
      const MovePlanner::Plan made = StrongPlayer::PlanTurn(b, side, dice, *p.timedLevel, rules);
      const auto t1 = std::chrono::steady_clock::now();
      const double cpu1 = threadCpuMicros();
      plan = made.moves;
      if (timings) {
        timings->wallMicros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        timings->cpuMicros.push_back(cpu1 - cpu0);
        timings->positions.push_back(made.positionsScored);
      }
    } else if (p.strong) {
      plan = p.planner.Best(b, side, dice).moves;
    }
    for (std::size_t k = 0;; ++k) {
      MoveGenerator::LegalMoves(b, side, dice, legal, rules);
      if (legal.empty()) break;
      const Move m = p.strong ? plan.at(k) : casualMove(rng, dice, legal);
      MoveGenerator::Apply(b, side, m);
      dice = dice.without(m.die);
      if (b.at(side, 0) == 15) return side;
      if (!MoveGenerator::TurnContinues(b, side, dice, rules)) break;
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
  tuningDice.seed(argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1);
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
    const char* name = argc > 4 ? argv[4] : "worldclass";
    const auto level = LevelFromName(name);
    if (!level || *level == ComputerLevel::Casual) {
      std::fprintf(stderr, "time: the level is one of beginner, intermediate, advanced, expert, worldclass\n");
      return 2;
    }
    const int jobs = std::clamp(argc > 5 ? std::atoi(argv[5]) : 1, 1, 64);
    const std::string rulesName = argc > 6 ? argv[6] : "simplified";
    if (rulesName != "simplified" && rulesName != "standard") {
      std::fprintf(stderr, "time: the rules are simplified or standard\n");
      return 2;
    }
    const Rules rules = rulesName == "standard" ? Rules::kStandard : Rules::kSimplified;
    const std::uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
    // The game builds the bear-off database when a game with the strong player starts, before
    // its first decision; so does this.
    BearoffDatabase::Get();
    Timings all;
    std::mutex merge;
    std::atomic<int> next{0};
    auto work = [&] {
      Player a, b;
      a.strong = b.strong = true;
      a.timedLevel = b.timedLevel = *level;
      Player* both[2] = {&a, &b};
      Timings mine;
      for (int g; (g = next++) < games;) {
        std::seed_seq s{seed, static_cast<std::uint64_t>(g)};
        std::mt19937_64 dice(s);
        playGame(both, dice, &mine, rules);
      }
      const std::lock_guard<std::mutex> lock(merge);
      for (auto [to, from] : {std::pair{&all.wallMicros, &mine.wallMicros}, std::pair{&all.cpuMicros, &mine.cpuMicros},
                              std::pair{&all.positions, &mine.positions}})
        to->insert(to->end(), from->begin(), from->end());
    };
    std::vector<std::thread> threads;
    for (int j = 0; j < jobs; ++j) threads.emplace_back(work);
    for (std::thread& t : threads) t.join();
    if (all.wallMicros.empty()) {
      std::fprintf(stderr, "time: no decision was made\n");
      return 2;
    }
    for (std::vector<double>* v : {&all.wallMicros, &all.cpuMicros, &all.positions}) std::sort(v->begin(), v->end());
    auto q = [](const std::vector<double>& v, double f) { return v[static_cast<std::size_t>(f * static_cast<double>(v.size() - 1))]; };
    const double p99 = q(all.wallMicros, 0.99);
    std::printf("%s decision time over %zu rolls of %d games: p50 %.2f ms, p99 %.2f ms, max %.2f ms (target p99 <= 150 ms); "
                "CPU time p99 %.2f ms; %d threads, %s rules\n",
                name, all.wallMicros.size(), games, q(all.wallMicros, 0.5) / 1000, p99 / 1000, all.wallMicros.back() / 1000,
                q(all.cpuMicros, 0.99) / 1000, jobs, rulesName.c_str());
    std::printf("positions judged per decision: p50 %.0f, p99 %.0f, max %.0f\n", q(all.positions, 0.5),
                q(all.positions, 0.99), all.positions.back());
    return p99 <= 150000 ? 0 : 1;
  }
  if (mode == "match") {
    one.strong = true;
    one.planner = MovePlanner(PositionEvaluator(changed));
    int wins = 0;
    for (int g = 0; g < games; ++g) wins += playGame(players, tuningDice) == 0;
    printRate("strong against casual", wins, games);
    return 0;
  }
  if (mode == "duel") {
    one.strong = two.strong = true;
    one.planner = MovePlanner(PositionEvaluator(changed));
    int wins = 0;
    for (int g = 0; g < games; ++g) {
      if (g % 2 == 0) {
        wins += playGame(players, tuningDice) == 0;
      } else {
        Player* swapped[2] = {&two, &one};
        wins += playGame(swapped, tuningDice) == 1;
      }
    }
    printRate("changed weights against the defaults", wins, games);
    return 0;
  }
  std::fprintf(stderr, "usage: bench_strong time [GAMES] [SEED] [LEVEL] [JOBS] | match|duel [GAMES] [SEED] [weight=value ...]\n");
  return 2;
}
