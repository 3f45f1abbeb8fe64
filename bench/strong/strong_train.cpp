// Trains the strong player's evaluator net by self-play with temporal-difference learning, under
// this game's own rules (MoveGenerator). Each turn the side to move plays the planner's best
// turn with the net being trained; the net's judgement of the position after the move is then
// pulled towards one minus its judgement of the next position (seen by the other side), and
// towards 1 or 0 when the game ends. Several threads share the net (updates are not locked; the
// occasional lost update does not matter to the learning).
//
//   bench_strong_train GAMES THREADS OUT.cpp [RATE]
//
// Every 20000 games it plays 1000 games against the hand-weighted evaluator and prints the win
// rate; at the end it writes the weights as C++ source (src/game/evaluator_net_weights.cpp).
// It starts from the net compiled into this build, if any, so a run can continue an earlier one.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "game/evaluator_net.h"
#include "game/move_planner.h"

using namespace bg;
using Dice = MoveGenerator::Dice;

namespace {

Dice rollDice(std::mt19937_64& rng) {
  std::uniform_int_distribution<int> d(1, 6);
  const int a = d(rng), b = d(rng);
  return a == b ? Dice::Of({a, a, a, a}) : Dice::Of({a, b});
}

// Plays one game; `planners[side]` choose the turns. With `learn`, trains `net` along the way.
int playGame(MovePlanner* planners[2], EvaluatorNet* net, float rate, std::mt19937_64& rng, bool learn) {
  BoardPosition b = BoardPosition::Opening();
  std::uniform_int_distribution<int> d(1, 6);
  int x = d(rng), y = d(rng);
  while (x == y) x = d(rng), y = d(rng);
  int side = x > y ? 0 : 1;
  Dice dice = Dice::Of({x, y});
  EvaluatorNet::Inputs prev{}, cur{};
  bool havePrev = false;
  const PositionEvaluator& features = planners[0]->evaluator();
  for (int turn = 0; turn < 1000; ++turn) {
    const MovePlanner::Plan plan = planners[side]->Best(b, side, dice);
    b = plan.result;
    if (b.at(side, 0) == 15) {
      if (learn) {
        if (havePrev) net->Learn(prev, 0.0f, rate);
      }
      return side;
    }
    if (learn) {
      features.Inputs(b, side, cur);
      if (havePrev) net->Learn(prev, 1.0f - net->Evaluate(cur), rate);
      prev = cur;
      havePrev = true;
    }
    side = 1 - side;
    dice = rollDice(rng);
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: bench_strong_train GAMES THREADS OUT.cpp [RATE]\n");
    return 2;
  }
  const long games = std::atol(argv[1]);
  const int threads = std::atoi(argv[2]);
  const std::string outPath = argv[3];
  const float rate = argc > 4 ? static_cast<float>(std::atof(argv[4])) : 0.1f;
  // Training goes on from the compiled-in net when there is one.
  EvaluatorNet net = EvaluatorNet::Trained() ? *EvaluatorNet::Trained() : EvaluatorNet();
  std::printf("starting from %s\n", EvaluatorNet::Trained() ? "the compiled-in net" : "small random weights");
  std::atomic<long> played{0};
  std::mutex printing;
  auto worker = [&](int id) {
    std::mt19937_64 rng(1000 + id);
    PositionEvaluator::Weights netOnly;
    netOnly.netShare = 1.0;
    MovePlanner a{PositionEvaluator(netOnly, &net)}, b{PositionEvaluator(netOnly, &net)};
    MovePlanner* both[2] = {&a, &b};
    for (;;) {
      const long g = played.fetch_add(1);
      if (g >= games) break;
      const float r = g < games / 2 ? rate : rate / 2;
      playGame(both, &net, r, rng, true);
      if (g > 0 && g % 20000 == 0) {
        // Progress: the net against the hand-weighted evaluator, sides alternating.
        MovePlanner hand{PositionEvaluator({}, nullptr)};
        int wins = 0;
        for (int k = 0; k < 1000; ++k) {
          MovePlanner* pair[2] = {k % 2 ? &hand : &a, k % 2 ? &a : &hand};
          const int w = playGame(pair, &net, 0, rng, false);
          wins += (k % 2 ? w == 1 : w == 0);
        }
        std::lock_guard<std::mutex> lock(printing);
        std::printf("%ld games: net wins %.1f %% against the hand-weighted evaluator\n", g, wins / 10.0);
        std::fflush(stdout);
      }
    }
  };
  std::vector<std::thread> pool;
  for (int i = 0; i < threads; ++i) pool.emplace_back(worker, i);
  for (auto& t : pool) t.join();
  std::ofstream(outPath) << net.ToSource();
  std::printf("wrote %s\n", outPath.c_str());
  return 0;
}
