#pragma once
// One run of the game: picks the real or headless back-ends, builds the services, the engine
// and the scene table, and runs the frame loop.

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct AppConfig {
  int width{1280};
  int height{720};
  std::string dataDir;  // empty: the default per-user folder
  bool headless{false};
  bool fast{false};
  double runFor{-1};
  std::string screenshot;
  std::optional<std::uint64_t> seed;
  std::string feedUrl;
  std::string mode{"ai"};  // "ai" or "multi"
  int autoplayGames{0};
  std::string autoplayPlayer{"casual"};    // who plays side one in autoplay: casual or strong
  std::string autoplayOpponent{"casual"};  // who plays side two (the computer in AI mode)
  std::string rules;  // --rules: "simplified" or "standard" for this run; empty: the stored option
  int match{-1};      // --match: the match length for this run (0 a single game); -1: the stored option
  float step{1.0f / 60.0f};  // fixed frame step of headless runs, seconds
  bool verbose{false};  // debug and info lines on the terminal too
  std::optional<int> scene;  // build index to start at; empty: the first scene
  std::string benchState;  // --bench-state (app/bench_state.h); empty: a normal run
  std::string record;  // --record FILE: the run is recorded there
  bool force{false};   // --force: --record may replace an existing regular file
  std::string replay;  // --replay FILE: a recorded run is played back (runtime/session_player.h)
};

// The data folder of a run: `given`, or the per-user default (empty when there is no home).
std::string dataDirFor(const std::string& given);

// Returns the process exit status.
int runApplication(const AppConfig& config);

// `backgammon prefs`: prints every preference as one JSON object. Returns the exit status.
int printPrefs(const std::string& dataDir);

}  // namespace app
