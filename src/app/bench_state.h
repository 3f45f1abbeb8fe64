#pragma once
// Benchmark states: the hidden switch `--bench-state NAME` puts a windowed run into one of the
// states that bench/idle measures the CPU cost of, through the same controls a player uses.
//   roll    a two-player game waiting for its first roll (nothing on screen moves)
//   pulse   a two-player game waiting for a person's move, the movable checkers pulsing
//   flight  a two-player game played on by the scripted player: checker after checker in flight
//   hidden  as roll, with the window hidden
//   ring    the mode selection with its turning ring
// The switch is left out of --help: it is for the benchmark, not for players.

#include <memory>
#include <sstream>
#include <string>

namespace CLI {
class App;
}
namespace eng {
class Engine;
class Platform;
}  // namespace eng

namespace app {

struct AppConfig;
class Autoplay;

// Why a benchmark state and autoplay are never given together: each drives the game after every
// frame, and one would silently replace the other.
inline constexpr const char* kBenchStateBesideAutoplay =
    "--bench-state and --autoplay cannot be used together: each plays the game in its own way";

// Adds the hidden switch; a state also chooses its play mode and starting scene.
void addBenchStateSwitch(CLI::App& cli, AppConfig& cfg);

class BenchState {
 public:
  BenchState(std::string name, eng::Platform& platform);
  ~BenchState();
  void afterFrame(eng::Engine& engine);

 private:
  std::string name_;
  eng::Platform& platform_;
  std::ostringstream sink_;  // the scripted player's game lines are not wanted here
  std::unique_ptr<Autoplay> player_;
  bool hidden_{false};
};

}  // namespace app
