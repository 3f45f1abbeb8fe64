// World class in the real game loop: the game scene (the scenes and controls the game runs,
// drawn off-screen) against the World class computer, its plan made on the worker thread while
// its half-second wait runs, on a real clock. Measures every frame of the computer's turns
// (from the frame its turn begins in to the frame it ends in, the end of a game left out): the
// real time engine.step takes, which is all the frame's work (input, updates, the waits and
// tasks that fell due, the computer's move, drawing), with the frame thread's CPU time beside
// it to tell a frame slow by its own work from one the machine held up; and, for every move of
// the computer, the real time from the frame that marked its checkers (which starts the plan
// and the wait) to the frame that moved (which takes the plan): that is the wait a person
// sees, 0.5 s unless the plan made it late.
//
// The person's side is the scripted player of autoplay (World class by default, so that the
// games are like a real opponent's). Its turns run at the fixed 1/60 s step as fast as the CPU
// allows: only the computer's turns need the real clock, and so the games take half the time.
//
//   bench_strong_loop [--games N] [--seconds S] [--seed S] [--rules simplified|standard]
//                     [--player LEVEL] [--window WxH] [--no-draw]
//
// Plays N games (10), or stops at the first game's end after S seconds of real time (300; a
// game is some two minutes of the computer's turns), and prints the longest frame and the
// frames over 20 ms (target: none), then the waits (target: each at most one frame of 1/60 s
// late, and that frame within its 20 ms: 0.537 s). A wait held by the opening roll's
// announcement (the computer's first move waits for it to close) is left out and counted.
// Exit status 1 when a target is missed.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "bench/common/headless_services.h"
#include "content/scenes.h"
#include "game/checker.h"
#include "game/checker_controller.h"
#include "game/computer_level.h"
#include "game/computer_player.h"
#include "game/computer_speed.h"
#include "game/game_play_manager_backgammon.h"
#include "game/rules_option.h"
#include "game/scene_index.h"
#include "game/sides.h"
#include "game/statics.h"
#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/runtime/platform.h"

namespace {

using Turn = bg::AppController_BackGammon::PlayerTurn;
using eng::Platform;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kFrameBudget = 0.020;
// The wait ends on the first frame at or past it, so a move may come up to one frame late, in
// a frame that itself may take up to the frame budget.
constexpr double kLatestMove = 0.5 + kFrame + kFrameBudget;

void walk(eng::Node& n, const std::function<void(eng::Node&)>& fn) {
  fn(n);
  for (std::size_t i = 0; i < n.childCount(); ++i) walk(*n.child(i), fn);
}

// What of the game scene the measuring reads, found again whenever the scene changes.
struct Scene {
  std::uint64_t generation{~0ull};
  bg::GamePlayManager_Backgammon* manager{nullptr};
  bg::CheckerController* checkers{nullptr};
  std::vector<bg::Checker*> computers;  // the computer's fifteen checkers

  void learn(eng::Engine& e) {
    if (generation == e.sceneGeneration() && computers.size() == 15) return;
    *this = {};
    generation = e.sceneGeneration();
    if (!e.activeScene()) return;
    walk(e.activeScene()->root(), [&](eng::Node& n) {
      if (!manager) manager = n.getComponent<bg::GamePlayManager_Backgammon>();
      if (!checkers) checkers = n.getComponent<bg::CheckerController>();
      if (auto* c = n.getComponent<bg::Checker>(); c && !bg::IsSideOne(n)) computers.push_back(c);
    });
  }
  // The computer plays: its turn, and the game not over (the last winner's turn value stays
  // while the result shows and the next game's scene is built).
  bool computersTurn() const {
    return manager && manager->GetCurrentPlayerTurn() == Turn::AI && !gameOver();
  }
  bool gameOver() const { return manager && manager->WiningDialoge && manager->WiningDialoge->activeInHierarchy(); }
  bool marked() const {
    return std::any_of(computers.begin(), computers.end(), [](const bg::Checker* c) { return c->isCheckerActivate; });
  }
  // A move of the computer's own under way (not one of its checkers sent to the bar).
  bool flying() const {
    return std::any_of(computers.begin(), computers.end(),
                       [](const bg::Checker* c) { return c->flag_CanMove_Checkers || c->Flage_isBearOff; });
  }
  bool openingRollShown() const {
    return checkers && checkers->openingRollDialoge && checkers->openingRollDialoge->activeInHierarchy();
  }
};

double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double quantile(std::vector<double> v, double f) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(f * static_cast<double>(v.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  int w = 1280, h = 720, games = 10;
  double seconds = 300;
  std::uint64_t seed = 1;
  bool draw = true;
  std::string rules = "simplified", player = "worldclass";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    if (a == "--no-draw") {
      draw = false;
      continue;
    }
    if (!v) {
      std::fprintf(stderr, "bench_strong_loop: %s needs a value\n", a.c_str());
      return 2;
    }
    ++i;
    if (a == "--games") games = std::max(1, std::atoi(v));
    else if (a == "--seconds") seconds = std::atof(v);
    else if (a == "--seed") seed = std::strtoull(v, nullptr, 10);
    else if (a == "--rules") rules = v;
    else if (a == "--player") player = v;
    else if (a == "--window") std::sscanf(v, "%dx%d", &w, &h);
    else {
      std::fprintf(stderr, "usage: bench_strong_loop [--games N] [--seconds S] [--seed S] [--rules simplified|standard] "
                           "[--player LEVEL] [--window WxH] [--no-draw]\n");
      return 2;
    }
  }
  const auto personLevel = bg::LevelFromName(player);
  if (!personLevel || (rules != "simplified" && rules != "standard")) {
    std::fprintf(stderr, "bench_strong_loop: unknown level '%s' or rules '%s'\n", player.c_str(), rules.c_str());
    return 2;
  }

  eng::setConsoleLogQuiet(true);
  benchsupport::HeadlessServices world(w, h, seed);
  if (!world.ok()) return 1;
  eng::Services services = world.services(draw ? &world.platform->renderer() : nullptr);
  // The state a run of the game starts from, with the computer's level and the rules chosen
  // for the whole run as the command line chooses them; the computer's speed stays the stored
  // default (an empty store): the half-second wait.
  bg::resetAllStatics();
  bg::ComputerPlayer::forcedLevel = bg::ComputerLevel::WorldClass;
  bg::RulesOption::forced = rules == "standard" ? bg::Rules::kStandard : bg::Rules::kSimplified;

  eng::Engine engine(services);
  engine.setScenes(content::makeSceneTable({}));
  engine.loadScene(bg::SceneIndex::Game);
  std::ostringstream sink;  // autoplay's lines per game: not wanted here
  app::Autoplay person(games, seed, sink);
  person.setLevels(*personLevel, bg::ComputerLevel::Casual);

  Scene scene;
  std::vector<double> frames;    // seconds of engine.step, in the computer's turns
  std::vector<double> frameCpu;  // the frame thread's CPU seconds in each of them
  std::vector<double> waits, engineWaits;
  int heldByOpening = 0;
  double computersSeconds = 0;  // real time of the computer's turns
  // The marking the next move answers: real time and engine time when its frame ended.
  struct Mark {
    bool on{false};
    double wall{0}, engine{0};
    bool held{false};
  } mark;
  bool realClock = false, wasMarked = false, wasFlying = false;
  const double start = Platform::nowSeconds();
  double last = start, nextFrameAt = start;
  while (!person.finished()) {
    scene.learn(engine);
    const bool before = scene.computersTurn();
    double dt = kFrame;
    if (before && !realClock) {
      // Into the computer's turn: from here the frames are paced and dt is the real time.
      realClock = true;
      last = nextFrameAt = Platform::nowSeconds();
    } else if (before) {
      const double now = Platform::nowSeconds();
      dt = std::clamp(now - last, 0.0, 0.1);
      last = now;
    }
    const double c0 = threadCpuSeconds(), t0 = Platform::nowSeconds();
    engine.step(static_cast<float>(dt));
    const double t1 = Platform::nowSeconds(), c1 = threadCpuSeconds();
    scene.learn(engine);
    const bool after = scene.computersTurn();
    if (before || after) {
      frames.push_back(t1 - t0);
      frameCpu.push_back(c1 - c0);
      computersSeconds += dt;
      const bool marked = scene.marked(), flying = scene.flying();
      if (flying && !wasFlying && mark.on) {
        // The move: the wait it answers is over.
        if (mark.held) {
          ++heldByOpening;
        } else {
          waits.push_back(t1 - mark.wall);
          engineWaits.push_back(engine.time() - mark.engine);
        }
        mark = {};
      } else if (marked && !flying && !wasMarked && !mark.on) {
        mark = Mark{true, t1, engine.time(), false};
      }
      if (mark.on && scene.openingRollShown()) mark.held = true;
      wasMarked = marked && !flying;
      wasFlying = flying;
    }
    if (!after) {
      realClock = false;
      mark = {};
      wasMarked = wasFlying = false;
    }
    person.afterFrame(engine);
    if (person.failed()) {
      std::fprintf(stderr, "bench_strong_loop: autoplay: %s\n", person.failure().c_str());
      return 1;
    }
    if (realClock) {
      nextFrameAt += kFrame;
      const double now = Platform::nowSeconds();
      if (nextFrameAt > now)
        Platform::sleepSeconds(nextFrameAt - now);
      else if (now - nextFrameAt > 0.25)
        nextFrameAt = now;  // fell far behind (a stall): the window's loop does not catch up either
    }
    // Stops at a game's end once the time is up, so that whole games are measured.
    if (Platform::nowSeconds() - start > seconds && person.gamesDone() > 0 && scene.gameOver()) break;
  }

  const auto longestAt = std::max_element(frames.begin(), frames.end());
  const double longest = frames.empty() ? 0 : *longestAt;
  const double longestCpu = frames.empty() ? 0 : frameCpu[static_cast<std::size_t>(longestAt - frames.begin())];
  const long over = std::count_if(frames.begin(), frames.end(), [](double s) { return s > kFrameBudget; });
  // A frame whose CPU time is far below its length waited for the machine (another program,
  // or the worker on the same core), not on its own work: said beside the figures, not
  // taken off them.
  const long overInCpu = std::count_if(frameCpu.begin(), frameCpu.end(), [](double s) { return s > kFrameBudget; });
  const double latest = waits.empty() ? 0 : *std::max_element(waits.begin(), waits.end());
  const bool framesOk = over == 0 && !frames.empty();
  // The wait is the designed one (no stored speed choice halves it) and no later than that.
  const bool waitsOk = !waits.empty() && latest <= kLatestMove && bg::ComputerSpeed::Wait() == 0.5f;
  std::printf("World class in the real game loop (%s rules, %s drawn, person %s): %d games, %zu frames of the "
              "computer's turns (%.0f s): longest %.2f ms (CPU time %.2f ms), p99 %.2f ms, %ld over 20 ms (target: none), "
              "%ld over 20 ms of CPU time: %s\n",
              rules.c_str(), draw ? std::to_string(w).append("x").append(std::to_string(h)).c_str() : "nothing",
              player.c_str(), person.gamesDone(), frames.size(), computersSeconds, 1000 * longest,
              1000 * longestCpu, 1000 * quantile(frames, 0.99), over, overInCpu, framesOk ? "PASS" : "FAIL");
  std::printf("wait before each of the computer's %zu moves, from the frame that marks to the frame that moves: "
              "real time %.3f to %.3f s, median %.3f s (engine time %.3f to %.3f s); target %.1f s, at most "
              "%.3f s: %s (%d waits held by the opening roll's announcement, not counted)\n",
              waits.size(), quantile(waits, 0), latest, quantile(waits, 0.5), quantile(engineWaits, 0),
              quantile(engineWaits, 1), bg::ComputerSpeed::Wait(), kLatestMove, waitsOk ? "PASS" : "FAIL", heldByOpening);
  return framesOk && waitsOk ? 0 : 1;
}
