#include "app/application.h"

#include <cstdio>
#include <iostream>
#include <memory>

#include "app/autoplay.h"
#include "content/scenes.h"
#include "game/app_controller_back_gammon.h"
#include "game/computer_player.h"
#include "game/match_recorder.h"
#include "game/statics.h"
#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/runtime/data_dir.h"
#include "platform/runtime/frame_loop.h"
#include "platform/runtime/platform.h"

namespace app {

int runApplication(const AppConfig& cfg) {
  const std::string dataDir = cfg.dataDir.empty() ? eng::defaultDataDir() : cfg.dataDir;
  auto prefs = eng::openPrefsStore(dataDir);
  eng::setLogFile(dataDir + "/backgammon.log");

  eng::PlatformOptions po;
  po.headless = cfg.headless;
  po.width = cfg.width;
  po.height = cfg.height;
  auto platform = eng::Platform::create(po);
  if (!platform) {
    std::cerr << "backgammon: cannot start the display (see the log above)\n";
    return 1;
  }

  auto web = eng::makeCurlWebClient();
  auto urls = cfg.headless ? eng::makeLogUrlOpener() : eng::makeSdlUrlOpener();
  auto packages = eng::makeDesktopPackageQuery();
  auto screen = eng::makeSdlScreen();
  eng::Random random(cfg.seed ? *cfg.seed : std::random_device{}());
  auto analytics = eng::makeJsonlAnalytics(dataDir + "/analytics.jsonl");
  auto ads = eng::makeDesktopAdNetworkSdk();
  auto artCache = eng::makeFileBitmapCache(dataDir + "/art-cache", eng::executableStamp(BG_VERSION));
  std::unique_ptr<eng::AudioBackend> audio;
  if (cfg.headless)
    audio = std::make_unique<eng::NullAudioBackend>();
  else
    audio = eng::makeMixerAudioBackend();

  eng::Services s;
  s.prefs = prefs.get();
  s.web = web.get();
  s.urls = urls.get();
  s.packages = packages.get();
  s.screen = screen.get();
  s.random = &random;
  s.analytics = analytics.get();
  s.ads = ads.get();
  s.audio = audio.get();
  s.bitmaps = artCache.get();
  // Autoplay draws nothing unless a screenshot is wanted: it measures the game, not the renderer.
  const bool autoplay = cfg.autoplayGames > 0;
  s.renderer = autoplay && cfg.screenshot.empty() ? nullptr : &platform->renderer();
  screen->setSize(platform->renderer().width(), platform->renderer().height());

  // A run starts from the global state's start values; --mode then chooses the play mode.
  bg::resetAllStatics();
  if (cfg.mode == "multi") bg::AppController_BackGammon::gamePlayMode = bg::AppController_BackGammon::PlayMode::MULTI_PLAYER;
  if (autoplay) eng::setConsoleLogQuiet(true);
  // Finished games are recorded under the data directory.
  bg::MatchRecorder::recordsDirectory = dataDir + "/records";
  bg::MatchRecorder::seedText = cfg.seed ? std::to_string(*cfg.seed) : "";
  // Autoplay names the computer's player itself; the stored choice is left alone.
  if (autoplay) bg::ComputerPlayer::forced = cfg.autoplayOpponent == "strong";

  int status = 0;
  {
    eng::Engine engine(s);
    content::SceneOptions so;
    so.feedUrl = cfg.feedUrl;
    engine.setScenes(content::makeSceneTable(so));
    engine.loadScene(cfg.scene ? *cfg.scene : content::firstSceneIndex());

    eng::LoopOptions lo;
    lo.fast = cfg.fast;
    lo.fixedStep = cfg.step;
    lo.runFor = cfg.runFor;
    lo.screenshotPath = cfg.screenshot;
    std::unique_ptr<Autoplay> player;
    if (autoplay) {
      player = std::make_unique<Autoplay>(cfg.autoplayGames, cfg.seed ? *cfg.seed : 0, std::cout);
      player->setStrong(cfg.autoplayPlayer == "strong", cfg.autoplayOpponent == "strong");
      // The record names who played which side, so a judge can tell the players apart.
      auto title = [](const std::string& who, int side) { return std::string(who == "strong" ? "Strong" : "Casual") + "_" + std::to_string(side); };
      bg::MatchRecorder::playerNames[0] = title(cfg.autoplayPlayer, 1);
      bg::MatchRecorder::playerNames[1] = title(cfg.autoplayOpponent, 2);
      lo.afterFrame = [&](eng::Engine& e) {
        player->afterFrame(e);
        if (player->finished()) e.quit();
      };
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
  }
  prefs->save();
  eng::setLogFile("");
  return status;
}

int printPrefs(const std::string& dir) {
  const std::string dataDir = dir.empty() ? eng::defaultDataDir() : dir;
  auto prefs = eng::openPrefsStore(dataDir);
  std::cout << eng::prefsToJson(*prefs) << "\n";
  return 0;
}

}  // namespace app
