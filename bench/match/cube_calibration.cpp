// Measures how far the evaluator's chances are borne out by the outcomes of its own games under
// the standard rules (the nets were trained under this game's own rules), for the cube
// decisions' calibration (kCalibration in src/game/cube_decider.cpp).
//
//   bench_cube_calibration [GAMES] [SEED] [THREADS] [PLAYER]
//
// Plays GAMES (2000) games of PLAYER against itself, the dice seeded from SEED (7): "plain" (the
// default), the planner by the cube decider's own judgement with no look ahead, or a level's
// search with that judgement ("expert": a roll ahead; "worldclass": two), whose better play
// makes games more like a strong player's, at many times the cost. Every position after a move, with its
// game's result, goes into four logistic fits on the logit of what the net said, each for
// contact and for races apart:
//   - won: whether the side that had just moved won the game, on its winning chance;
//   - gammon among wins: of the games it won, whether it won a gammon (or more), on the net's
//     share of gammons among its wins (positions where no gammon is possible any more left
//     out);
//   - gammon among losses: the same for the games it lost.
// Each fit prints its scale and shift (1 and 0: the net is borne out; a scale under 1: the net
// is too sure of itself). The decider uses the plain planner's fits: Expert's games (3000, seed
// 7) gave 0.71 for the winning chance with contact and a gammon shift of -0.85 (its wins turn
// into gammons more often), and gnubg, judging the decider's choices on the same positions with
// either set, found more error with Expert's. The positions of one game are not independent, so the counts overstate
// the evidence; a second seed shows how far the figures hold.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/computer_level.h"
#include "game/move_planner.h"
#include "game/position_evaluator.h"

using namespace bg;
using Dice = MoveGenerator::Dice;

namespace {

struct Sample {
  double x;  // the logit of the net's figure
  double z;  // the logit of the net's winning chance (for the gammon fits)
  bool y;    // what came of it
};

// Samples by fit (won, gammon among wins, gammon among losses) and by contact (0) or race (1).
constexpr int kFits = 3;
using Samples = std::array<std::array<std::vector<Sample>, 2>, kFits>;

double logit(double p) {
  const double q = std::clamp(p, 1e-4, 1.0 - 1e-4);
  return std::log(q / (1.0 - q));
}

// Newton's method on the log-likelihood of y ~ sigmoid(a x + c z + b); `withZ` false keeps c 0.
std::array<double, 3> fit(const std::vector<Sample>& s, bool withZ) {
  double v[3] = {1, 0, 0};  // a, b, c
  const int n = withZ ? 3 : 2;
  for (int it = 0; it < 50; ++it) {
    double g[3] = {}, h[3][3] = {};
    for (const Sample& e : s) {
      const double f[3] = {e.x, 1.0, e.z};
      const double p = 1.0 / (1.0 + std::exp(-(v[0] * e.x + v[1] + v[2] * e.z)));
      const double r = (e.y ? 1.0 : 0.0) - p, w = p * (1 - p);
      for (int i = 0; i < n; ++i) {
        g[i] += r * f[i];
        for (int j = 0; j < n; ++j) h[i][j] += w * f[i] * f[j];
      }
    }
    // Solve h d = g by Gaussian elimination (n <= 3).
    double d[3] = {};
    double m[3][4] = {};
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) m[i][j] = h[i][j];
      m[i][n] = g[i];
    }
    bool singular = false;
    for (int c = 0; c < n && !singular; ++c) {
      int piv = c;
      for (int r = c + 1; r < n; ++r)
        if (std::fabs(m[r][c]) > std::fabs(m[piv][c])) piv = r;
      if (std::fabs(m[piv][c]) < 1e-12) singular = true;
      for (int j = 0; j <= n; ++j) std::swap(m[c][j], m[piv][j]);
      for (int r = 0; r < n && !singular; ++r)
        if (r != c) {
          const double k = m[r][c] / m[c][c];
          for (int j = c; j <= n; ++j) m[r][j] -= k * m[c][j];
        }
    }
    if (singular) break;
    double step = 0;
    for (int i = 0; i < n; ++i) d[i] = m[i][n] / m[i][i], v[i] += d[i], step += std::fabs(d[i]);
    if (step < 1e-9) break;
  }
  return {v[0], v[1], v[2]};
}

bool gammonPossible(const BoardPosition& b, int loser) { return b.at(loser, BoardPosition::kOff) == 0; }

// One game; its positions after each move go into `out`.
void playGame(std::mt19937_64& rng, const PositionEvaluator& judge, const MovePlanner::Search& search, Samples& out) {
  std::uniform_int_distribution<int> die(1, 6);
  MovePlanner planner(judge, search);
  struct Seen {
    int mover;
    bool race;
    EvaluatorNet::Outputs o;
    bool gammonForMover, gammonForOther;
  };
  std::vector<Seen> seen;
  BoardPosition b = BoardPosition::Opening();
  int x = die(rng), y = die(rng);
  while (x == y) x = die(rng), y = die(rng);
  int side = x > y ? 0 : 1, winner = -1;
  Dice dice = Dice::Of({x, y});
  for (int turn = 0; turn < 2000 && winner < 0; ++turn) {
    const MovePlanner::Plan plan = planner.Best(b, side, dice, Rules::kStandard);
    if (!plan.moves.empty()) b = plan.result;
    if (b.at(side, BoardPosition::kOff) == 15) {
      winner = side;
      break;
    }
    seen.push_back({side, PositionEvaluator::IsRace(b), judge.EvaluateAll(b, side), gammonPossible(b, 1 - side),
                    gammonPossible(b, side)});
    side = 1 - side;
    x = die(rng), y = die(rng);
    dice = x == y ? Dice::Of({x, x, x, x}) : Dice::Of({x, y});
  }
  if (winner < 0) return;
  const bool gammon = b.at(1 - winner, BoardPosition::kOff) == 0;
  for (const Seen& s : seen) {
    const int r = s.race ? 1 : 0;
    const double w = s.o[EvaluatorNet::kWin];
    const bool won = s.mover == winner;
    out[0][static_cast<std::size_t>(r)].push_back({logit(w), 0.0, won});
    if (won && s.gammonForMover)
      out[1][static_cast<std::size_t>(r)].push_back({logit(s.o[EvaluatorNet::kWinGammon] / std::max(w, 1e-6)), logit(w), gammon});
    if (!won && s.gammonForOther)
      out[2][static_cast<std::size_t>(r)].push_back({logit(s.o[EvaluatorNet::kLoseGammon] / std::max(1.0 - w, 1e-6)), logit(w), gammon});
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int games = argc > 1 ? std::atoi(argv[1]) : 2000;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 7u;
  const int threads = argc > 3 ? std::max(1, std::atoi(argv[3])) : 4;
  const std::string player = argc > 4 ? argv[4] : "plain";
  MovePlanner::Search search;
  if (player != "plain") {
    const std::optional<ComputerLevel> level = LevelFromName(player);
    if (!level || *level == ComputerLevel::Casual) {
      std::fprintf(stderr, "bench_cube_calibration: the player is plain or a strong level, not '%s'\n", player.c_str());
      return 2;
    }
    search = SearchFor(*level);
  }
  // The cube decider's judge under the standard rules: the nets without this game's bear-off
  // database.
  const PositionEvaluator judge(PositionEvaluator::Weights{}, EvaluatorNet::Trained(),
                                EvaluatorNet::Trained(EvaluatorNet::Kind::Race), false);
  Samples all;
  std::mutex lock;
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([&, t] {
      Samples mine;
      for (int g = t; g < games; g += threads) {
        std::mt19937_64 rng(static_cast<std::uint64_t>(seed) * 1000003u + static_cast<std::uint64_t>(g));
        playGame(rng, judge, search, mine);
      }
      const std::lock_guard<std::mutex> hold(lock);
      for (std::size_t f = 0; f < kFits; ++f)
        for (std::size_t r = 0; r < 2; ++r) all[f][r].insert(all[f][r].end(), mine[f][r].begin(), mine[f][r].end());
    });
  for (std::thread& t : pool) t.join();
  const char* fits[kFits] = {"won", "gammon among wins", "gammon among losses"};
  const char* kinds[2] = {"contact", "race"};
  std::printf("%d games, seed %u, standard rules, %s against itself\n", games, seed, player.c_str());
  for (std::size_t f = 0; f < kFits; ++f)
    for (std::size_t r = 0; r < 2; ++r) {
      const auto two = fit(all[f][r], false);
      std::printf("calibration: %-19s %-7s positions %7zu scale %.3f shift %+.3f", fits[f], kinds[r], all[f][r].size(), two[0],
                  two[1]);
      if (f > 0) {
        const auto three = fit(all[f][r], true);
        std::printf(" | with the winning chance: scale %.3f shift %+.3f per logit of the winning chance %+.3f", three[0],
                    three[1], three[2]);
      }
      std::printf("\n");
    }
  return 0;
}
