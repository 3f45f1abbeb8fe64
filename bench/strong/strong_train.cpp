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
//                      [EPOCHS] [PLIES] [CACHE]   (the last three for TARGET "fit")
//
// TARGET "td" (the default) pulls each position towards the judgement of the next one, as
// above; "lookahead" pulls it towards its judgement one roll further on: the average, over the
// opponent's 36 rolls, of the chances its best reply leaves. That costs some thirty times more
// per game but teaches the net what a search would see, and goes on improving a net that
// plain self-play no longer does.
//
// TARGET "fit" is no self-play learning at all: it collects the positions of GAMES games of the
// starting nets (the ends played and two ends not played each turn), scores each by a search
// PLIES (default 2) rolls deep with those nets, and trains on them for EPOCHS (10) passes; the
// nets' judgement then moves towards what the search sees, the way a search would judge, which
// took them past where temporal-difference learning had stopped (see fit below; CACHE keeps the
// scored positions for another run).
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
#include <algorithm>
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

// The chances of `mover` after its move in `b`, `depth` rolls further on: at each roll the side
// to play picks its best turn by the plain judgement, and the ends are judged plainly. Depth 1
// is one roll of the opponent (its best reply), depth 2 adds this side's roll after it.
Outputs ahead(MovePlanner& planner, const BoardPosition& b, int mover, int depth) {
  const PositionEvaluator& judge = planner.evaluator();
  if (depth == 0 || b.at(mover, 0) == 15 || b.at(1 - mover, 0) == 15 || BearoffDatabase::Covers(b))
    return judge.EvaluateAll(b, mover);
  const int other = 1 - mover;
  const bool ordered = b.homeCount(other) == 15;
  Outputs sum{};
  double weight = 0;
  for (int x = 1; x <= 6; ++x)
    for (int y = ordered ? 1 : x; y <= 6; ++y) {
      const Dice dice = x == y ? Dice::Of({x, x, x, x}) : Dice::Of({x, y});
      const float w = x == y || ordered ? 1.0f : 2.0f;
      const MovePlanner::Plan reply = planner.Best(b, other, dice);
      const Outputs o = flipped(ahead(planner, reply.result, other, depth - 1));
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
        (PositionEvaluator::IsRace(b) ? nets.race : nets.contact)->Learn(cur, ahead(*planners[1 - side], b, side, 1), rate);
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


// One training case of the fitted mode: a position after `side` has moved and what a search of
// the nets this run started from makes of it.
struct Case {
  BoardPosition board;
  std::int8_t side{0};
  Outputs target{};
};

// The positions game `g` of the collection passes through: after each turn the end the players
// chose and two ends it did not (one of the five best, one of any), since a net that ranks a
// turn's ends must judge the ends not played as well as the one played. The players are the
// starting nets with a little seeded noise, so that the games spread over more positions.
std::vector<Case> collectGame(long g, unsigned long seed) {
  std::mt19937_64 rng(seed * 1000003ULL + static_cast<unsigned long>(g));
  MovePlanner::Search search;
  search.noise = 0.01;
  search.seed = seed * 7919ULL + static_cast<std::uint64_t>(g);
  PositionEvaluator::Weights netOnly;
  MovePlanner planner{PositionEvaluator(netOnly), search};
  MovePlanner lister{PositionEvaluator(netOnly)};
  std::vector<Case> out;
  BoardPosition b = BoardPosition::Opening();
  std::uniform_int_distribution<int> d(1, 6);
  int x = d(rng), y = d(rng);
  while (x == y) x = d(rng), y = d(rng);
  int side = x > y ? 0 : 1;
  Dice dice = Dice::Of({x, y});
  auto keep = [&](const BoardPosition& end, int s) {
    if (end.at(s, 0) == 15 || BearoffDatabase::Covers(end)) return;
    out.push_back(Case{end, static_cast<std::int8_t>(s), {}});
  };
  for (int turn = 0; turn < 1000; ++turn) {
    const std::vector<MovePlanner::Candidate> ends = lister.Candidates(b, side, dice);
    const MovePlanner::Plan plan = planner.Best(b, side, dice);
    keep(plan.result, side);
    if (ends.size() > 1) {
      const std::size_t top = std::min<std::size_t>(5, ends.size());
      keep(ends[std::uniform_int_distribution<std::size_t>(1, top - 1)(rng) % ends.size()].result, side);
      keep(ends[std::uniform_int_distribution<std::size_t>(0, ends.size() - 1)(rng)].result, side);
    }
    b = plan.result;
    if (b.at(side, 0) == 15) break;
    side = 1 - side;
    dice = rollDice(rng);
  }
  return out;
}

// The fitted mode: collects the positions of `games` games, scores each by a search `plies`
// rolls deep with the starting nets (on all threads; a case's target depends on nothing else,
// so the cases are the same whatever the thread count), then trains the nets on them, all
// cases in a seeded shuffled order each pass, `epochs` passes, the rate falling to a tenth.
// Positions are kept in `cachePath` (when given) so that another training run on the same
// cases skips the search.
void fit(long games, int threads, unsigned long seed, int plies, int epochs, float rate, const std::string& cachePath,
         EvaluatorNet& contact, EvaluatorNet& race) {
  std::vector<Case> cases;
  if (!cachePath.empty()) {
    std::ifstream in(cachePath, std::ios::binary);
    Case c;
    while (in.read(reinterpret_cast<char*>(&c), sizeof c)) cases.push_back(c);
    if (!cases.empty()) std::printf("read %zu cases from %s\n", cases.size(), cachePath.c_str());
  }
  if (cases.empty()) {
    std::vector<std::vector<Case>> byGame(static_cast<std::size_t>(games));
    std::atomic<long> next{0};
    auto collector = [&] {
      for (long g; (g = next.fetch_add(1)) < games;) byGame[static_cast<std::size_t>(g)] = collectGame(g, seed);
    };
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i) pool.emplace_back(collector);
    for (auto& t : pool) t.join();
    for (auto& v : byGame) cases.insert(cases.end(), v.begin(), v.end());
    std::printf("collected %zu positions from %ld games; scoring them %d rolls ahead\n", cases.size(), games, plies);
    std::fflush(stdout);
    std::atomic<std::size_t> at{0}, done{0};
    auto scorer = [&] {
      PositionEvaluator::Weights netOnly;
      MovePlanner planner{PositionEvaluator(netOnly)};
      for (std::size_t i; (i = at.fetch_add(64)) < cases.size();) {
        for (std::size_t j = i; j < std::min(cases.size(), i + 64); ++j)
          cases[j].target = ahead(planner, cases[j].board, cases[j].side, plies);
        const std::size_t n = done.fetch_add(64) + 64;
        if (n % 32768 < 64) {
          std::printf("  scored %zu\n", n);
          std::fflush(stdout);
        }
      }
    };
    pool.clear();
    for (int i = 0; i < threads; ++i) pool.emplace_back(scorer);
    for (auto& t : pool) t.join();
    if (!cachePath.empty()) {
      std::ofstream o(cachePath, std::ios::binary);
      for (const Case& c : cases) o.write(reinterpret_cast<const char*>(&c), sizeof c);
    }
  }
  // Every twentieth case is held out to tell how well the nets fit cases they did not learn.
  std::vector<std::size_t> train, held;
  for (std::size_t i = 0; i < cases.size(); ++i) (i % 20 == 7 ? held : train).push_back(i);
  PositionEvaluator::Weights netOnly;
  const PositionEvaluator inputs(netOnly);
  auto report = [&](const char* when) {
    double err[2] = {0, 0};
    long n[2] = {0, 0};
    EvaluatorNet::Inputs in;
    for (std::size_t i : held) {
      const Case& c = cases[i];
      inputs.Inputs(c.board, c.side, in);
      const int r = PositionEvaluator::IsRace(c.board) ? 1 : 0;
      const Outputs o = (r ? race : contact).EvaluateAll(in);
      for (int k = 0; k < EvaluatorNet::kOutputs; ++k) {
        const double e = o[static_cast<std::size_t>(k)] - c.target[static_cast<std::size_t>(k)];
        err[r] += e * e;
      }
      ++n[r];
    }
    std::printf("%s: held-out squared error per output, contact %.6f (%ld), race %.6f (%ld)\n", when,
                n[0] ? err[0] / n[0] / 5 : 0.0, n[0], n[1] ? err[1] / n[1] / 5 : 0.0, n[1]);
    std::fflush(stdout);
  };
  report("before");
  std::mt19937_64 rng(seed);
  EvaluatorNet::Inputs in;
  for (int e = 0; e < epochs; ++e) {
    std::shuffle(train.begin(), train.end(), rng);
    const float r = rate * (1.0f - 0.9f * static_cast<float>(e) / static_cast<float>(std::max(1, epochs - 1)));
    for (std::size_t i : train) {
      const Case& c = cases[i];
      inputs.Inputs(c.board, c.side, in);
      (PositionEvaluator::IsRace(c.board) ? race : contact).Learn(in, c.target, r);
    }
    char when[48];
    std::snprintf(when, sizeof when, "pass %d (rate %.4f)", e + 1, r);
    report(when);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr,
                 "usage: bench_strong_train GAMES THREADS OUT.cpp [RATE] [CONTACT_HIDDEN] [RACE_HIDDEN] [SEED] "
                 "[td|lookahead|fit] [EPOCHS] [PLIES] [CACHE]\n");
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
        "// Generated by bench/strong/strong_train (bench/strong/train.sh); do not edit.\n"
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
  if (argc > 8 && std::string(argv[8]) == "fit") {
    const int epochs = argc > 9 ? std::atoi(argv[9]) : 10;
    const int plies = argc > 10 ? std::atoi(argv[10]) : 2;
    const std::string cache = argc > 11 ? argv[11] : "";
    fit(games, threads, seed, plies, epochs, rate, cache, contact, race);
    save();
    // The fitted nets against the ones this run started from, 1000 games on all threads, each
    // game seeded by its number, sides alternating.
    std::atomic<int> wins{0};
    std::atomic<long> next{0};
    auto checker = [&] {
      PositionEvaluator::Weights netOnly;
      MovePlanner now{PositionEvaluator(netOnly, &contact, &race)}, old{PositionEvaluator(netOnly, startContact, startRace)};
      for (long k; (k = next.fetch_add(1)) < 1000;) {
        std::mt19937_64 rng(seed * 5000 + static_cast<unsigned long>(k));
        MovePlanner* pair[2] = {k % 2 ? &old : &now, k % 2 ? &now : &old};
        const int w = playGame(pair, Nets{&contact, &race}, 0, rng, false);
        wins += (k % 2 ? w == 1 : w == 0);
      }
    };
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i) pool.emplace_back(checker);
    for (auto& t : pool) t.join();
    std::printf("fitted nets: wins %.1f %% of 1000 games against the nets it started from\nwrote %s\n",
                wins.load() / 10.0, outPath.c_str());
    return 0;
  }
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
