#include "app/application.h"

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "app/autoplay.h"
#include "app/bench_state.h"
#include "app/recorded_run.h"
#include "content/scenes.h"
#include "game/app_controller_back_gammon.h"
#include "game/scene_index.h"
#include "game/computer_player.h"
#include "game/match_recorder.h"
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
#include "platform/prefs/memory_prefs_store.h"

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

int runApplication(const AppConfig& given) {
  AppConfig cfg = given;
  eng::setConsoleLogQuiet(!cfg.verbose);

  // A replay's run is the recording's; it is read before anything starts, and a file that is not
  // a usable recording ends the program here.
  std::unique_ptr<eng::SessionPlayer> replay;
  bool replayDrawn = false;
  if (!cfg.replay.empty()) {
    std::string why;
    std::optional<eng::SessionRecording> rec = eng::SessionRecording::load(cfg.replay, why);
    if (rec) why = readRunOptions(*rec, cfg, replayDrawn);
    if (!why.empty()) {
      std::cerr << "backgammon: --replay: " << cfg.replay << ": " << why << "\n";
      return 2;
    }
    if (recordedProgram(*rec) != thisProgram())
      std::cerr << "backgammon: --replay: " << cfg.replay << " was recorded by " << recordedProgram(*rec)
                << "; this is " << thisProgram() << ", which may play it differently\n";
    replay = std::make_unique<eng::SessionPlayer>(std::move(*rec));
    std::tie(cfg.width, cfg.height) = replay->initialSize();
    cfg.runFor = -1;
  }
  // A recorded run has a seed, chosen here when none was given, so that the recording (and the
  // match records) can name it.
  if (!cfg.record.empty() && !cfg.seed) cfg.seed = std::random_device{}() | (std::uint64_t{std::random_device{}()} << 32);

  // A replay without --data-dir writes nowhere: the player's own folder keeps its statistics.
  const bool replayInMemory = replay && cfg.dataDir.empty();
  const std::string dataDir = replayInMemory ? "" : dataDirFor(cfg.dataDir);
  // With no folder of our own, nothing is written anywhere: the preferences live in memory and
  // the log stays on the console. Never a folder relative to wherever the game was started.
  std::string why = replayInMemory ? "a replay" : dataDir.empty() ? "neither XDG_DATA_HOME nor HOME is set" : eng::makePrivateDirectory(dataDir);
  const bool haveDir = why.empty();
  std::optional<eng::DataDirLock> lock;
  if (haveDir) {
    lock.emplace(eng::DataDirLock::acquire(dataDir, "backgammon"));
    if (lock->state() == eng::DataDirLock::State::HeldElsewhere) {
      std::cerr << "backgammon: the game is already running with the data folder '" << dataDir
                << "'; close it first, or start this one with another --data-dir\n";
      return 1;
    }
    // A folder we may read but not write (read-only media) cannot hold the lock: nothing can be
    // written there by a second run either, so going on is safe.
  } else if (!replayInMemory) {
    sayNothingIsSaved(dataDir, why);
  }
  auto prefs = haveDir ? eng::openPrefsStore(dataDir) : eng::makeMemoryPrefs();
  if (replay) {
    // The replay starts from the preferences the recorded run found; a store that already holds
    // some would be mixed with them (and its statistics overwritten), so it is refused.
    if (!prefs->entries().empty()) {
      std::cerr << "backgammon: --replay: the data folder '" << dataDir
                << "' already holds preferences; a replay brings its own, so give it an empty or new --data-dir\n";
      return 2;
    }
    for (const eng::PrefEntry& e : replay->recording().prefs) {
      if (const int* i = std::get_if<int>(&e.value))
        prefs->setInt(e.key, *i);
      else
        prefs->setString(e.key, std::get<std::string>(e.value));
    }
    prefs->save();
  }
  // The recording is started once the run is sure to go ahead (a folder in use stops it above).
  std::unique_ptr<eng::SessionRecorder> recorder;
  if (!cfg.record.empty()) {
    std::string failed;
    recorder = eng::SessionRecorder::create(cfg.record, failed);
    if (!recorder) {
      std::cerr << "backgammon: --record: cannot write '" << cfg.record << "': " << failed << "\n";
      return 1;
    }
    recorder->initialPrefs(prefs->entries());
  }
  if (haveDir) eng::setLogFile(dataDir + "/backgammon.log");

  eng::PlatformOptions po;
  po.title = kWindowTitle;
  po.headless = cfg.headless;
  po.width = cfg.width;
  po.height = cfg.height;
  auto platform = eng::Platform::create(po);
  if (!platform) {
    std::cerr << "backgammon: cannot start the display (see the log above)\n";
    return 1;
  }

  eng::WebSettings web_settings;
  web_settings.userAgent = userAgent();
  // A replay asks nothing of the network: its replies are the recording's.
  std::unique_ptr<eng::WebClient> web = replay ? nullptr : eng::makeCurlWebClient(web_settings);
  // Nor does it open links on the player's desktop: it only logs them.
  auto urls = cfg.headless || replay ? eng::makeLogUrlOpener() : eng::makeSdlUrlOpener();
  auto packages = eng::makeDesktopPackageQuery();
  auto screen = eng::makeSdlScreen();
  eng::Random random(cfg.seed ? *cfg.seed : std::random_device{}());
  std::unique_ptr<eng::Analytics> analytics;
  if (haveDir)
    analytics = eng::makeJsonlAnalytics(dataDir + "/analytics.jsonl");
  else
    analytics = std::make_unique<eng::RecordingAnalytics>();
  auto ads = eng::makeDesktopAdNetworkSdk();
  std::unique_ptr<eng::BitmapCache> artCache;
  if (haveDir) artCache = eng::makeFileBitmapCache(dataDir + "/art-cache", eng::executableStamp(BG_VERSION));
  std::unique_ptr<eng::AudioBackend> audio;
  if (cfg.headless)
    audio = std::make_unique<eng::NullAudioBackend>();
  else
    audio = eng::makeMixerAudioBackend();
  std::unique_ptr<eng::WebClient> recordedWeb;
  std::unique_ptr<eng::PackageQuery> recordedPackages;
  if (recorder) {
    recordedWeb = recorder->recordingWebClient(*web);
    recordedPackages = recorder->recordingPackageQuery(*packages);
  }

  eng::Services s;
  s.prefs = prefs.get();
  s.web = replay ? &replay->web() : recorder ? recordedWeb.get() : web.get();
  s.urls = urls.get();
  s.packages = replay ? &replay->packages() : recorder ? recordedPackages.get() : packages.get();
  s.screen = screen.get();
  s.random = &random;
  s.analytics = analytics.get();
  s.ads = ads.get();
  s.audio = audio.get();
  s.bitmaps = artCache.get();
  // Autoplay draws nothing unless a screenshot is wanted: it measures the game, not the renderer.
  // A replay draws when its recording did, or when a screenshot is wanted.
  const bool autoplay = cfg.autoplayGames > 0 && !replay;
  const bool draw = replay ? replayDrawn || !cfg.screenshot.empty() : !(autoplay && cfg.screenshot.empty());
  s.renderer = draw ? &platform->renderer() : nullptr;
  screen->setSize(platform->renderer().width(), platform->renderer().height());

  // A run starts from the global state's start values; --mode then chooses the play mode.
  bg::resetAllStatics();
  if (cfg.mode == "multi") bg::AppController_BackGammon::gamePlayMode = bg::AppController_BackGammon::PlayMode::MULTI_PLAYER;
  // Finished games are recorded under the data directory (nowhere without one).
  bg::MatchRecorder::recordsDirectory = haveDir ? dataDir + "/records" : "";
  bg::MatchRecorder::seedText = cfg.seed ? std::to_string(*cfg.seed) : "";
  // Autoplay names the computer's player itself; the stored choice is left alone. A replay of an
  // autoplay run does the same, while its presses come from the recording.
  if (cfg.autoplayGames > 0)
    bg::ComputerPlayer::forcedLevel = bg::LevelFromName(cfg.autoplayOpponent).value_or(bg::ComputerLevel::Casual);

  // Pictures decoded on the worker thread become ready in whichever frame the thread finishes:
  // a recorded (or replayed) run decodes them in the frame that asks instead.
  eng::ImageDecoder::shared().setImmediate(recorder || replay);

  int status = 0;
  {
    eng::Engine engine(s);
    content::SceneOptions so;
    so.feedUrl = cfg.feedUrl;
    engine.setScenes(content::makeSceneTable(so));
    // Autoplay plays games: unless a scene is asked for, it starts in one.
    const int first = cfg.scene ? *cfg.scene : cfg.autoplayGames > 0 ? bg::SceneIndex::Game : content::firstSceneIndex();
    if (recorder) {
      AppConfig shape = cfg;
      shape.scene = first;
      writeRunOptions(shape, draw, *recorder);
      recorder->begin(engine.input(), platform->renderer().width(), platform->renderer().height());
    }
    engine.loadScene(first);

    eng::LoopOptions lo;
    lo.fast = cfg.fast;
    lo.fixedStep = cfg.step;
    lo.runFor = cfg.runFor;
    lo.screenshotPath = cfg.screenshot;
    lo.recorder = recorder.get();
    lo.player = replay.get();
    std::unique_ptr<Autoplay> player;
    if (cfg.autoplayGames > 0) {
      // The record names who played which side, so a judge can tell the players apart.
      auto title = [](std::string who, int side) {
        if (!who.empty()) who[0] = static_cast<char>(who[0] - 'a' + 'A');
        return who + "_" + std::to_string(side);
      };
      bg::MatchRecorder::playerNames[0] = title(cfg.autoplayPlayer, 1);
      bg::MatchRecorder::playerNames[1] = title(cfg.autoplayOpponent, 2);
    }
    if (autoplay) {
      player = std::make_unique<Autoplay>(cfg.autoplayGames, cfg.seed ? *cfg.seed : 0, std::cout);
      player->setLevels(bg::LevelFromName(cfg.autoplayPlayer).value_or(bg::ComputerLevel::Casual),
                        bg::LevelFromName(cfg.autoplayOpponent).value_or(bg::ComputerLevel::Casual));
      lo.afterFrame = [&](eng::Engine& e) {
        player->afterFrame(e);
        if (player->finished()) e.quit();
      };
    }
    std::unique_ptr<BenchState> bench;
    if (!cfg.benchState.empty()) {
      bench = std::make_unique<BenchState>(cfg.benchState, *platform);
      lo.afterFrame = [&](eng::Engine& e) { bench->afterFrame(e); };
    }
    const double wallStart = eng::Platform::nowSeconds();
    if (!eng::runFrameLoop(engine, *platform, lo)) status = 1;
    if (player) {
      player->printSummary(eng::Platform::nowSeconds() - wallStart);
      if (player->failed()) {
        std::cerr << "backgammon: autoplay: " << player->failure() << "\n";
        status = 1;
      } else if (player->gamesDone() < cfg.autoplayGames) {
        std::cerr << "backgammon: autoplay: only " << player->gamesDone() << " of " << cfg.autoplayGames
                  << " games finished\n";
        status = 1;
      }
    }
    if (recorder) {
      std::string failed;
      if (!recorder->finish(failed)) {
        std::cerr << "backgammon: --record: " << cfg.record << ": " << failed << "\n";
        status = 1;
      }
    }
    if (replay) status = std::max(status, reportReplay(*replay, cfg.replay));
  }
  prefs->save();
  eng::setLogFile("");
  return status;
}

int printPrefs(const std::string& dir) {
  // Only reads: a missing folder or file is an empty store, and nothing is created, moved or
  // written, whatever state the folder is in.
  const std::string dataDir = dataDirFor(dir);
  eng::MemoryPrefsStore values;
  if (!dataDir.empty()) {
    eng::PrefsReadResult r = eng::readPrefsStore(dataDir);
    if (!r.error.empty()) {
      std::cerr << "backgammon: " << r.error << "\n";
      return 1;
    }
    for (const eng::PrefEntry& e : r.entries) {
      if (const int* i = std::get_if<int>(&e.value))
        values.setInt(e.key, *i);
      else
        values.setString(e.key, std::get<std::string>(e.value));
    }
  }
  std::cout << eng::prefsToJson(values) << "\n";
  return 0;
}

}  // namespace app
