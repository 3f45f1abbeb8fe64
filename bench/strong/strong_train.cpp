// Trains the strong player's evaluator nets by self-play with temporal-difference learning, under
// this game's own rules (MoveGenerator). Each turn the side to move plays the planner's best
// turn judged by the nets being trained (the contact net while there is contact, the race net
// after, the bear-off database once both sides are home); each net's judgement of the position
// after a move is then pulled towards its judgement of the next position (seen from the other
// side, so the chances swap), and towards the game's result (a win, a gammon, a backgammon)
// when the game ends. Positions the bear-off database decides teach nothing. Several threads
// share the nets (updates are not locked; the occasional lost update does not matter to the
// learning).
//
//   bench_strong_train GAMES THREADS OUT.cpp [RATE] [CONTACT_HIDDEN] [RACE_HIDDEN] [SEED] [TARGET]
//
// TARGET "td" (the default) pulls each position towards the judgement of the next one, as
// above; "lookahead" pulls it towards its judgement one roll further on: the average, over the
// opponent's 36 rolls, of the chances its best reply leaves. That costs some thirty times more
// per game but teaches the net what a search would see, and goes on improving a net that
// plain self-play no longer does.
//
// It starts from the nets compiled into this build, widened to the hidden sizes given (the new
// units start with no say in the outputs), so a run goes on from the last one. The rate falls
// from RATE (default 0.1) to a fifth of it over the run. Every 50000 games (5000 looking ahead)
// it plays 1000 games
// against the nets it started from, sides alternating, prints the win rate, and writes the
// weights as C++ source to OUT.cpp (src/game/evaluator_net_weights.cpp), again at the end.
//
// The compiled-in nets came from this sequence of runs, each on the previous one's output
// (rebuilt in between); bench/strong/train.sh repeats it.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/bearoff_database.h"
#include "game/evaluator_net.h"
#include "game/move_planner.h"

using namespace bg;
using Dice = MoveGenerator::Dice;
using Outputs = EvaluatorNet::Outputs;

namespace {

Dice rollDice(std::mt19937_64& rng) {
  std::uniform_int_distribution<int> d(1, 6);
  const int a = d(rng), b = d(rng);
  return a == b ? Dice::Of({a, a, a, a}) : Dice::Of({a, b});
}

// The other side's view of the same chances.
Outputs flipped(const Outputs& o) {
  return {1.0f - o[EvaluatorNet::kWin], o[EvaluatorNet::kLoseGammon], o[EvaluatorNet::kLoseBackgammon],
          o[EvaluatorNet::kWinGammon], o[EvaluatorNet::kWinBackgammon]};
}

// A copy of `net` with `hidden` hidden units: the extra units get small random input weights and
// no output weight, so the widened net judges as the old one did.
EvaluatorNet widened(const EvaluatorNet& net, int hidden, std::uint32_t seed) {
  if (hidden <= net.hidden()) return net;
  EvaluatorNet wide(hidden, seed);
  const int I = EvaluatorNet::kInputs, old = net.hidden();
  for (int h = 0; h < old; ++h) {
    for (int i = 0; i < I; ++i)
      wide.hiddenWeights[static_cast<std::size_t>(h * I + i)] = net.hiddenWeights[static_cast<std::size_t>(h * I + i)];
    wide.hiddenBias[static_cast<std::size_t>(h)] = net.hiddenBias[static_cast<std::size_t>(h)];
  }
  for (int o = 0; o < EvaluatorNet::kOutputs; ++o) {
    for (int h = 0; h < hidden; ++h)
      wide.outputWeights[static_cast<std::size_t>(o * hidden + h)] =
          h < old ? net.outputWeights[static_cast<std::size_t>(o * old + h)] : 0.0f;
    wide.outputBias[static_cast<std::size_t>(o)] = net.outputBias[static_cast<std::size_t>(o)];
  }
  return wide;
}

struct Nets {
  EvaluatorNet* contact;
  EvaluatorNet* race;
};

// The chances of `mover` after its move in `b`, one roll of the opponent further on.
Outputs lookAhead(MovePlanner& planner, const BoardPosition& b, int mover) {
  const int other = 1 - mover;
  const bool ordered = b.homeCount(other) == 15;
  Outputs sum{};
  double weight = 0;
  for (int x = 1; x <= 6; ++x)
    for (int y = ordered ? 1 : x; y <= 6; ++y) {
      const Dice dice = x == y ? Dice::Of({x, x, x, x}) : Dice::Of({x, y});
      const float w = x == y || ordered ? 1.0f : 2.0f;
      const MovePlanner::Plan reply = planner.Best(b, other, dice);
      const Outputs o = flipped(planner.evaluator().EvaluateAll(reply.result, other));
      for (int k = 0; k < EvaluatorNet::kOutputs; ++k) sum[static_cast<std::size_t>(k)] += w * o[static_cast<std::size_t>(k)];
      weight += w;
    }
  for (float& v : sum) v = static_cast<float>(v / weight);
  return sum;
}

// Plays one game; `planners[side]` choose the turns. With `learn`, trains the nets as it goes.
int playGame(MovePlanner* planners[2], Nets nets, float rate, std::mt19937_64& rng, bool learn, bool lookahead = false) {
  BoardPosition b = BoardPosition::Opening();
  std::uniform_int_distribution<int> d(1, 6);
  int x = d(rng), y = d(rng);
  while (x == y) x = d(rng), y = d(rng);
  int side = x > y ? 0 : 1;
  Dice dice = Dice::Of({x, y});
  EvaluatorNet::Inputs prev{}, cur{};
  EvaluatorNet* prevNet = nullptr;
  const PositionEvaluator& judge = planners[0]->evaluator();
  for (int turn = 0; turn < 1000; ++turn) {
    const MovePlanner::Plan plan = planners[side]->Best(b, side, dice);
    b = plan.result;
    const bool over = b.at(side, 0) == 15;
    if (learn && lookahead) {
      if (!over && !BearoffDatabase::Covers(b)) {
        judge.Inputs(b, side, cur);
        (PositionEvaluator::IsRace(b) ? nets.race : nets.contact)->Learn(cur, lookAhead(*planners[1 - side], b, side), rate);
      }
    } else if (learn) {
      // The judgement of the position now, from the side that moved last time (the other one).
      const Outputs now = flipped(judge.EvaluateAll(b, side));
      if (prevNet) prevNet->Learn(prev, now, rate);
      prevNet = nullptr;
      if (!over && !BearoffDatabase::Covers(b)) {
        judge.Inputs(b, side, cur);
        prevNet = PositionEvaluator::IsRace(b) ? nets.race : nets.contact;
        prev = cur;
      }
    }
    if (over) return side;
    side = 1 - side;
    dice = rollDice(rng);
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: bench_strong_train GAMES THREADS OUT.cpp [RATE] [CONTACT_HIDDEN] [RACE_HIDDEN] [SEED]\n");
    return 2;
  }
  const long games = std::atol(argv[1]);
  const int threads = std::atoi(argv[2]);
  const std::string outPath = argv[3];
  const float rate = argc > 4 ? static_cast<float>(std::atof(argv[4])) : 0.1f;
  const int contactHidden = argc > 5 ? std::atoi(argv[5]) : 0;
  const int raceHidden = argc > 6 ? std::atoi(argv[6]) : 0;
  const unsigned long seed = argc > 7 ? std::strtoul(argv[7], nullptr, 10) : 1;
  const bool lookahead = argc > 8 && std::string(argv[8]) == "lookahead";
  const EvaluatorNet* startContact = EvaluatorNet::Trained(EvaluatorNet::Kind::Contact);
  const EvaluatorNet* startRace = EvaluatorNet::Trained(EvaluatorNet::Kind::Race);
  EvaluatorNet contact = startContact ? widened(*startContact, contactHidden, 777) : EvaluatorNet(contactHidden ? contactHidden : 96, 777);
  EvaluatorNet race = startRace ? widened(*startRace, raceHidden, 778) : EvaluatorNet(raceHidden ? raceHidden : 48, 778);
  std::printf("starting from %s; contact net %d hidden, race net %d hidden\n",
              startContact ? "the compiled-in nets" : "small random weights", contact.hidden(), race.hidden());
  BearoffDatabase::Get();
  std::atomic<long> played{0};
  std::mutex writing;
  auto save = [&] {
    std::string s =
        "// Generated by bench/strong/strong_train (self-play temporal-difference learning); do not edit.\n"
        "namespace bg {\n"
        "extern const float kContactNetWeights[];\nextern const int kContactNetWeightCount;\nextern const int kContactNetHidden;\n"
        "extern const float kRaceNetWeights[];\nextern const int kRaceNetWeightCount;\nextern const int kRaceNetHidden;\n";
    s += "const int kContactNetHidden = " + std::to_string(contact.hidden()) + ";\n";
    s += "const float kContactNetWeights[] = {\n" + contact.WeightsText() + "\n};\n";
    s += "const int kContactNetWeightCount = sizeof kContactNetWeights / sizeof kContactNetWeights[0];\n";
    s += "const int kRaceNetHidden = " + std::to_string(race.hidden()) + ";\n";
    s += "const float kRaceNetWeights[] = {\n" + race.WeightsText() + "\n};\n";
    s += "const int kRaceNetWeightCount = sizeof kRaceNetWeights / sizeof kRaceNetWeights[0];\n}  // namespace bg\n";
    std::ofstream(outPath) << s;
  };
  auto worker = [&](int id) {
    std::mt19937_64 rng(seed * 1000 + static_cast<unsigned long>(id));
    PositionEvaluator::Weights netOnly;
    MovePlanner a{PositionEvaluator(netOnly, &contact, &race)}, b{PositionEvaluator(netOnly, &contact, &race)};
    MovePlanner* both[2] = {&a, &b};
    for (;;) {
      const long g = played.fetch_add(1);
      if (g >= games) break;
      const float r = rate * (1.0f - 0.8f * static_cast<float>(g) / static_cast<float>(games));
      playGame(both, Nets{&contact, &race}, r, rng, true, lookahead);
      if (g > 0 && g % (lookahead ? 5000 : 50000) == 0) {
        // Progress: the nets in training against the ones this run started from.
        MovePlanner old{PositionEvaluator(netOnly, startContact, startRace)};
        int wins = 0;
        for (int k = 0; k < 1000; ++k) {
          MovePlanner* pair[2] = {k % 2 ? &old : &a, k % 2 ? &a : &old};
          const int w = playGame(pair, Nets{&contact, &race}, 0, rng, false);
          wins += (k % 2 ? w == 1 : w == 0);
        }
        std::lock_guard<std::mutex> lock(writing);
        std::printf("%ld games: wins %.1f %% against the nets it started from\n", g, wins / 10.0);
        std::fflush(stdout);
        save();
      }
    }
  };
  std::vector<std::thread> pool;
  for (int i = 0; i < threads; ++i) pool.emplace_back(worker, i);
  for (auto& t : pool) t.join();
  save();
  std::printf("wrote %s\n", outPath.c_str());
  return 0;
}
