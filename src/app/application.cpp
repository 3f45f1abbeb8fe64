#include "app/application.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "app/autoplay.h"
#include "app/bench_state.h"
#include "app/recorded_run.h"
#include "content/art/art.h"
#include "content/scenes.h"
#include "game/app_controller_back_gammon.h"
#include "game/scene_index.h"
#include "game/computer_player.h"
#include "game/kept_game.h"
#include "game/match_recorder.h"
#include "game/match_play.h"
#include "game/rules_option.h"
#include "game/statics.h"
#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/render/image_decoder.h"
#include "platform/runtime/data_dir.h"
#include "platform/runtime/frame_loop.h"
#include "platform/runtime/platform.h"
#include "platform/runtime/private_files.h"
#include "platform/runtime/session_player.h"
#include "platform/runtime/session_recorder.h"
#include "platform/runtime/session_recording.h"
#include "platform/prefs/prefs_store.h"
#ifdef __EMSCRIPTEN__
// The browser build's back-ends: the page's fetch, links, storage and history.
#include "platform/device/web_device.h"
#include "platform/net/fetch_web_client.h"
#include "platform/prefs/web_store_sync.h"
#include "platform/runtime/web_page.h"
#endif

namespace app {

namespace {

// The application's names, handed to the engine. The data folder's two names must never change:
// that would orphan every player's statistics.
constexpr const char* kOrganisation = "backgammon-desktop";
constexpr const char* kApplication = "Backgammon";
constexpr const char* kWindowTitle = "Backgammon";
std::string userAgent() { return std::string("backgammon/") + BG_VERSION; }

void sayNothingIsSaved(const std::string& dataDir, const std::string& why) {
  if (dataDir.empty())
    std::cerr << "backgammon: no home folder is known (" << why
              << "); preferences will not be saved this run (--data-dir chooses a folder)\n";
  else
    std::cerr << "backgammon: cannot use data directory '" << dataDir << "': " << why
              << "; preferences will not be saved this run\n";
}

// A replay that did not keep to its recording is a failure: the program (or the data it reads)
// changed since the recording was made, and what it shows is not what the recorded run showed.
int reportReplay(const eng::SessionPlayer& replay, const std::string& file) {
  const bool early = replay.framesPlayed() < replay.framesTotal();
  if (!early && replay.divergences().empty()) return 0;
  std::cerr << "backgammon: --replay: " << file << ": the run did not keep to the recording";
  if (early) std::cerr << " (it ended after " << replay.framesPlayed() << " of " << replay.framesTotal() << " frames)";
  if (!replay.divergences().empty())
    std::cerr << "; first difference: " << replay.divergences().front() << " (" << replay.divergences().size()
              << " in all, in the log)";
  std::cerr << "\n";
  return 1;
}

}  // namespace

std::string dataDirFor(const std::string& given) {
  return given.empty() ? eng::defaultDataDir(kOrganisation, kApplication) : given;
}

namespace {

// A run as its start-up steps decide it, handed from one step to the next.
struct Run {
  AppConfig cfg;
  std::unique_ptr<eng::SessionPlayer> replay;
  bool replayDrawn{false};  // the recorded run drew its frames
  bool inMemory{false};     // a replay without --data-dir: nothing is written anywhere
  std::string dataDir;
  bool haveDir{false};  // the data folder is there and ours: everything is kept in it
  std::optional<eng::DataDirLock> lock;
  std::unique_ptr<eng::PrefsStore> prefs;
  std::unique_ptr<eng::SessionRecorder> recorder;

  bool autoplay() const { return cfg.autoplayGames > 0 && !replay; }
  // Autoplay draws nothing unless a screenshot is wanted: it measures the game, not the renderer.
  // A replay draws when its recording did, or when a screenshot is wanted.
  bool draws() const {
    return replay ? replayDrawn || !cfg.screenshot.empty() : !(autoplay() && cfg.screenshot.empty());
  }
};

// Each start-up step returns the exit status when the run ends there, nothing when it goes on.
using Stop = std::optional<int>;

// A replay's run is the recording's; it is read before anything starts, and a file that is not
// a usable recording ends the program here.
Stop readReplay(Run& run) {
  AppConfig& cfg = run.cfg;
  if (cfg.replay.empty()) return std::nullopt;
  std::string why;
  std::optional<eng::SessionRecording> rec = eng::SessionRecording::load(cfg.replay, why);
  if (rec) why = readRunOptions(*rec, cfg, run.replayDrawn);
  if (!why.empty()) {
    std::cerr << "backgammon: --replay: " << cfg.replay << ": " << why << "\n";
    return 2;
  }
  if (recordedProgram(*rec) != thisProgram())
    std::cerr << "backgammon: --replay: " << cfg.replay << " was recorded by " << recordedProgram(*rec)
              << "; this is " << thisProgram() << ", which may play it differently\n";
  run.replay = std::make_unique<eng::SessionPlayer>(std::move(*rec));
  std::tie(cfg.width, cfg.height) = run.replay->initialSize();
  cfg.runFor = -1;
  return std::nullopt;
}

// The data folder, made private to the user, and its lock. With no folder of our own, nothing is
// written anywhere: the preferences live in memory and the log stays on the console. Never a
// folder relative to wherever the game was started.
Stop openDataFolder(Run& run) {
  // A replay without --data-dir writes nowhere: the player's own folder keeps its statistics.
  run.inMemory = run.replay && run.cfg.dataDir.empty();
  run.dataDir = run.inMemory ? "" : dataDirFor(run.cfg.dataDir);
  const std::string why = run.inMemory         ? "a replay"
                          : run.dataDir.empty() ? "neither XDG_DATA_HOME nor HOME is set"
                                                : eng::makePrivateDirectory(run.dataDir);
  run.haveDir = why.empty();
  if (run.haveDir) {
    run.lock.emplace(eng::DataDirLock::acquire(run.dataDir, "backgammon"));
    if (run.lock->state() == eng::DataDirLock::State::HeldElsewhere) {
      std::cerr << "backgammon: the game is already running with the data folder '" << run.dataDir
                << "'; close it first, or start this one with another --data-dir\n";
      return 1;
    }
    // Whatever keeps the lock from being taken (a folder or a link planted under its name) would
    // let a second copy in as well.
    if (run.lock->state() == eng::DataDirLock::State::Unavailable) {
      std::cerr << "backgammon: cannot lock the data folder '" << run.dataDir << "' (" << run.lock->why()
                << "); nothing was started (remove what stands there, or start with another --data-dir)\n";
      return 1;
    }
    // A folder we may read but not write (read-only media) holds no lock: nothing can be written
    // there by a second run either, so going on is safe.
  } else if (!run.inMemory) {
    sayNothingIsSaved(run.dataDir, why);
  }
  return std::nullopt;
}

void putEntries(eng::PrefsStore& store, const std::vector<eng::PrefEntry>& entries) {
  for (const eng::PrefEntry& e : entries) {
    if (const int* i = std::get_if<int>(&e.value))
      store.setInt(e.key, *i);
    else
      store.setString(e.key, std::get<std::string>(e.value));
  }
}

Stop openPreferences(Run& run) {
  run.prefs = run.haveDir ? eng::openPrefsStore(run.dataDir) : eng::makeMemoryPrefs();
  if (!run.replay) return std::nullopt;
  // The replay starts from the preferences the recorded run found; a store that already holds
  // some would be mixed with them (and its statistics overwritten), so it is refused.
  if (!run.prefs->entries().empty()) {
    std::cerr << "backgammon: --replay: the data folder '" << run.dataDir
              << "' already holds preferences; a replay brings its own, so give it an empty or new --data-dir\n";
    return 2;
  }
  putEntries(*run.prefs, run.replay->recording().prefs);
  run.prefs->save();
  return std::nullopt;
}

// The recording's file is checked before anything starts: a refused one starts nothing. The game's
// own folders are those of this run: the data folder, and without --data-dir the state and cache
// folders where the log and the art cache live.
Stop checkRecordTarget(const Run& run) {
  const AppConfig& cfg = run.cfg;
  if (cfg.record.empty()) return std::nullopt;
  const std::vector<std::pair<std::string, std::string>> own{
      {"data folder", dataDirFor(cfg.dataDir)},
      {"state folder", cfg.dataDir.empty() ? eng::defaultStateDir(kOrganisation, kApplication) : ""},
      {"cache folder", cfg.dataDir.empty() ? eng::defaultCacheDir(kOrganisation, kApplication) : ""}};
  if (std::string why = recordTargetProblem(cfg.record, own, cfg.force); !why.empty()) {
    std::cerr << "backgammon: --record: " << cfg.record << ": " << why << "\n";
    return 2;
  }
  return std::nullopt;
}

// The recording is started once the run is sure to go ahead (a folder in use stops it before).
Stop startRecording(Run& run) {
  if (run.cfg.record.empty()) return std::nullopt;
  std::string failed;
  run.recorder = eng::SessionRecorder::create(run.cfg.record, failed, run.cfg.force);
  if (!run.recorder) {
    std::cerr << "backgammon: --record: cannot write '" << run.cfg.record << "': " << failed << "\n";
    return 1;
  }
  run.recorder->initialPrefs(run.prefs->entries());
  return std::nullopt;
}

// The services the engine talks to: the real back-ends, a recording's wrappers around them, or a
// replay's stand-ins. Made once a display (or the headless stand-in) is up.
class Backends {
 public:
  Backends(const Run& run, eng::Platform& platform)
      : random_(run.cfg.seed ? *run.cfg.seed : std::random_device{}()) {
    const AppConfig& cfg = run.cfg;
    eng::WebSettings webSettings;
    webSettings.userAgent = userAgent();
#ifdef __EMSCRIPTEN__
    if (!run.replay) web_ = eng::makeFetchWebClient(webSettings);
    urls_ = run.replay ? eng::makeLogUrlOpener() : eng::makeWebUrlOpener();
    packages_ = eng::makeWebPackageQuery();
    screen_ = eng::makeWebScreen();
#else
    // A replay asks nothing of the network: its replies are the recording's.
    if (!run.replay) web_ = eng::makeCurlWebClient(webSettings);
    // Nor does it open links on the player's desktop: it only logs them.
    urls_ = cfg.headless || run.replay ? eng::makeLogUrlOpener() : eng::makeSdlUrlOpener();
    packages_ = eng::makeDesktopPackageQuery();
    screen_ = eng::makeSdlScreen();
#endif
    if (run.haveDir)
      analytics_ = eng::makeJsonlAnalytics(run.dataDir + "/analytics.jsonl");
    else
      analytics_ = std::make_unique<eng::RecordingAnalytics>();
    ads_ = eng::makeDesktopAdNetworkSdk();
    // The art cache follows the XDG rules (a cache folder of its own); with --data-dir it stays in
    // that one folder.
    const std::string cacheDir = cfg.dataDir.empty() ? eng::defaultCacheDir(kOrganisation, kApplication) : run.dataDir;
    if (run.haveDir && !cacheDir.empty())
      artCache_ = eng::makeFileBitmapCache(cacheDir + "/art-cache", eng::executableStamp(BG_VERSION));
    if (cfg.headless)
      audio_ = std::make_unique<eng::NullAudioBackend>();
    else
      audio_ = eng::makeMixerAudioBackend();
    if (run.recorder) {
      recordedWeb_ = run.recorder->recordingWebClient(*web_);
      recordedPackages_ = run.recorder->recordingPackageQuery(*packages_);
    }

    services_.prefs = run.prefs.get();
    services_.web = run.replay ? &run.replay->web() : run.recorder ? recordedWeb_.get() : web_.get();
    services_.urls = urls_.get();
    services_.packages = run.replay ? &run.replay->packages() : run.recorder ? recordedPackages_.get() : packages_.get();
    services_.screen = screen_.get();
    services_.random = &random_;
    services_.analytics = analytics_.get();
    services_.ads = ads_.get();
    services_.audio = audio_.get();
    services_.bitmaps = artCache_.get();
    services_.renderer = run.draws() ? &platform.renderer() : nullptr;
    screen_->setSize(platform.renderer().width(), platform.renderer().height());
  }
  Backends(const Backends&) = delete;
  Backends& operator=(const Backends&) = delete;

  const eng::Services& services() const { return services_; }

 private:
  std::unique_ptr<eng::WebClient> web_;
  std::unique_ptr<eng::UrlOpener> urls_;
  std::unique_ptr<eng::PackageQuery> packages_;
  std::unique_ptr<eng::Screen> screen_;
  eng::Random random_;
  std::unique_ptr<eng::Analytics> analytics_;
  std::unique_ptr<eng::AdNetworkSdk> ads_;
  std::unique_ptr<eng::BitmapCache> artCache_;
  std::unique_ptr<eng::AudioBackend> audio_;
  std::unique_ptr<eng::WebClient> recordedWeb_;
  std::unique_ptr<eng::PackageQuery> recordedPackages_;
  eng::Services services_;
};

// The log follows the XDG rules (a state folder of its own); with --data-dir it stays in that one
// folder. Without a data folder it stays on the console, as everything else is kept in memory.
void startLog(const Run& run) {
  if (!run.haveDir) return;
  const std::string stateDir = run.cfg.dataDir.empty() ? eng::defaultStateDir(kOrganisation, kApplication) : run.dataDir;
  const std::string whyNot =
      stateDir.empty() ? "neither XDG_STATE_HOME nor HOME is set" : eng::makePrivateDirectory(stateDir);
  if (whyNot.empty())
    eng::setLogFile(stateDir + "/backgammon.log");
  else
    std::cerr << "backgammon: not writing the log" << (stateDir.empty() ? "" : " to '" + stateDir + "'") << " ("
              << whyNot << "); warnings go to standard error only\n";
}

// The game's global state for this run: its start values, then what the options choose.
void setUpGameState(const Run& run) {
  const AppConfig& cfg = run.cfg;
  // A run starts from the global state's start values; --mode then chooses the play mode.
  bg::resetAllStatics();
  if (cfg.mode == "multi") bg::AppController_BackGammon::gamePlayMode = bg::AppController_BackGammon::PlayMode::MULTI_PLAYER;
  // Finished games are recorded under the data directory (nowhere without one).
  bg::MatchRecorder::recordsDirectory = run.haveDir ? run.dataDir + "/records" : "";
  bg::KeptGame::directory = run.haveDir ? run.dataDir : "";
  bg::MatchRecorder::seedText = cfg.seed ? std::to_string(*cfg.seed) : "";
  // Autoplay names the computer's player itself; the stored choice is left alone. A replay of an
  // autoplay run does the same, while its presses come from the recording.
  if (cfg.autoplayGames > 0) {
    bg::ComputerPlayer::forced = cfg.autoplayOpponent == "strong";
    // The record names who played which side, so a judge can tell the players apart.
    auto title = [](const std::string& who, int side) {
      return std::string(who == "strong" ? "Strong" : "Casual") + "_" + std::to_string(side);
    };
    bg::MatchRecorder::playerNames[0] = title(cfg.autoplayPlayer, 1);
    bg::MatchRecorder::playerNames[1] = title(cfg.autoplayOpponent, 2);
  }
  // --rules chooses the rules for this run only; the stored option is neither read nor written.
  if (!cfg.rules.empty())
    bg::RulesOption::forced = cfg.rules == "standard" ? bg::Rules::kStandard : bg::Rules::kSimplified;
  // --match likewise chooses the match length for this run only.
  if (cfg.match >= 0) bg::MatchPlay::forced = cfg.match;
  // Pictures decoded on the worker thread become ready in whichever frame the thread finishes:
  // a recorded (or replayed) run decodes them in the frame that asks instead.
  eng::ImageDecoder::shared().setImmediate(run.recorder || run.replay);
#ifdef __EMSCRIPTEN__
  // One browser history entry per level below the main menu, so that the back button walks
  // back through the screens as the back key does.
  eng::web::setHistoryDepth([](int scene) {
    return scene == bg::SceneIndex::ModeSelection ? 1 : scene == bg::SceneIndex::Game ? 2 : 0;
  });
#endif
}

// What autoplay's games came to: a failure, or fewer games (matches, in match play) than asked
// for, fails the run.
int reportAutoplay(Autoplay& player, int gamesWanted, double wallSeconds) {
  player.printSummary(wallSeconds);
  if (player.failed()) {
    std::cerr << "backgammon: autoplay: " << player.failure() << "\n";
    return 1;
  }
  if (player.unitsDone() < gamesWanted) {
    std::cerr << "backgammon: autoplay: only " << player.unitsDone() << " of " << gamesWanted
              << (bg::MatchPlay::forced.value_or(0) > 0 ? " matches" : " games") << " finished\n";
    return 1;
  }
  return 0;
}

// The engine and its frame loop, from the first scene to the last frame. Returns the exit status.
int play(Run& run, eng::Platform& platform, const eng::Services& services) {
  const AppConfig& cfg = run.cfg;
  eng::Engine engine(services);
  content::SceneOptions so;
  so.feedUrl = cfg.feedUrl;
  engine.setScenes(content::makeSceneTable(so));
  // Autoplay plays games: unless a scene is asked for, it starts in one.
  const int first = cfg.scene ? *cfg.scene : cfg.autoplayGames > 0 ? bg::SceneIndex::Game : content::firstSceneIndex();
  if (run.recorder) {
    AppConfig shape = cfg;
    shape.scene = first;
    writeRunOptions(shape, run.draws(), *run.recorder);
    run.recorder->begin(engine.input(), platform.renderer().width(), platform.renderer().height());
  }
  engine.loadScene(first);

  eng::LoopOptions lo;
  lo.fast = cfg.fast;
  lo.fixedStep = cfg.step;
  lo.runFor = cfg.runFor;
  lo.screenshotPath = cfg.screenshot;
  lo.recorder = run.recorder.get();
  lo.player = run.replay.get();
  // The frame hook is autoplay's or a benchmark state's, never both (the command line refuses
  // the pair, runApplication too).
  std::unique_ptr<Autoplay> player;
  std::unique_ptr<BenchState> bench;
  if (run.autoplay()) {
    player = std::make_unique<Autoplay>(cfg.autoplayGames, cfg.seed ? *cfg.seed : 0, std::cout);
    player->setStrong(cfg.autoplayPlayer == "strong", cfg.autoplayOpponent == "strong");
    lo.afterFrame = [&](eng::Engine& e) {
      player->afterFrame(e);
      if (player->finished()) e.quit();
    };
  } else if (!cfg.benchState.empty()) {
    bench = std::make_unique<BenchState>(cfg.benchState, platform);
    lo.afterFrame = [&](eng::Engine& e) { bench->afterFrame(e); };
  }
  const double wallStart = eng::Platform::nowSeconds();
  auto afterRun = [&](bool loopOk) {
    int status = loopOk ? 0 : 1;
    if (player)
      status = std::max(status, reportAutoplay(*player, cfg.autoplayGames, eng::Platform::nowSeconds() - wallStart));
    if (run.recorder) {
      std::string failed;
      if (!run.recorder->finish(failed)) {
        std::cerr << "backgammon: --record: " << cfg.record << ": " << failed << "\n";
        status = 1;
      }
    }
    if (run.replay) status = std::max(status, reportReplay(*run.replay, cfg.replay));
    // A finished game that could not be written (a full disk) is a failure, not a success.
    if (const int lost = bg::MatchRecorder::WriteFailures(); lost > 0) {
      std::cerr << "backgammon: " << lost << (lost == 1 ? " finished game" : " finished games")
                << " could not be written to " << bg::MatchRecorder::recordsDirectory << " (see the log)\n";
      status = std::max(status, 1);
    }
    return status;
  };
#ifdef __EMSCRIPTEN__
  // The page's frame loop never returns here: what follows the run happens when it ends.
  lo.finished = [&](bool ok) {
    const int status = afterRun(ok);
    run.prefs->save();
    eng::web::persistChanges();
    std::cout << "{\"run_ended\":" << status << "}" << std::endl;
  };
#endif
  return afterRun(eng::runFrameLoop(engine, platform, lo));
}

}  // namespace

int runApplication(const AppConfig& given) {
  Run run;
  run.cfg = given;
  eng::setConsoleLogQuiet(!run.cfg.verbose);
#ifdef __EMSCRIPTEN__
  // A page always has its canvas and the browser's audio; --fast only sets the pace.
  run.cfg.headless = false;
#endif
  if (!run.cfg.benchState.empty() && run.cfg.autoplayGames > 0) {
    std::cerr << "backgammon: " << kBenchStateBesideAutoplay << "\n";
    return 2;
  }
  if (Stop stop = readReplay(run)) return *stop;
  if (Stop stop = checkRecordTarget(run)) return *stop;
  // A recorded run has a seed, chosen here when none was given, so that the recording (and the
  // match records) can name it.
  if (!run.cfg.record.empty() && !run.cfg.seed)
    run.cfg.seed = std::random_device{}() | (std::uint64_t{std::random_device{}()} << 32);
  // Without a display a window would never be seen: the run would go on invisibly for ever.
  if (!run.cfg.headless && !eng::Platform::displayAvailable()) {
    std::cerr << "backgammon: no display: set DISPLAY or WAYLAND_DISPLAY, or use --headless\n";
    return 1;
  }
  if (Stop stop = openDataFolder(run)) return *stop;
  if (Stop stop = openPreferences(run)) return *stop;
  if (Stop stop = startRecording(run)) return *stop;
  startLog(run);
#ifdef __EMSCRIPTEN__
  if (run.haveDir) eng::web::persistFolder(run.dataDir);
#endif

  eng::PlatformOptions po;
  po.title = kWindowTitle;
  po.headless = run.cfg.headless;
  po.width = run.cfg.width;
  po.height = run.cfg.height;
  // The window's icon is the game's own art, as installed for the desktop entry.
  if (!run.cfg.headless) po.icon = content::makeAppIconBitmap(64);
  auto platform = eng::Platform::create(po);
  if (!platform) {
    std::cerr << "backgammon: cannot start the display (see the log above)\n";
    return 1;
  }
  Backends backends(run, *platform);
  setUpGameState(run);
  const int status = play(run, *platform, backends.services());
  run.prefs->save();
  eng::setLogFile("");
  return status;
}

int printPrefs(const std::string& dir) {
  // Only reads: a missing folder or file is an empty store, and nothing is created, moved or
  // written, whatever state the folder is in.
  const std::string dataDir = dataDirFor(dir);
  eng::PrefsReadResult r;
  if (!dataDir.empty()) r = eng::readPrefsStore(dataDir);
  if (!r.error.empty()) {
    std::cerr << "backgammon: " << r.error << "\n";
    return 1;
  }
  std::cout << eng::prefsToJson(r.entries) << "\n";
  return 0;
}

}  // namespace app
