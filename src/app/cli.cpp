#include "app/cli.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <regex>

#include "app/application.h"
#include "app/records_list.h"
#include "game/scene_index.h"

namespace app {
namespace {
bool parseWindowSize(const std::string& s, int& w, int& h) {
  static const std::regex re(R"((\d{2,5})[xX](\d{2,5}))");
  std::smatch m;
  if (!std::regex_match(s, m, re)) return false;
  w = std::stoi(m[1]);
  h = std::stoi(m[2]);
  return w >= 64 && h >= 64 && w <= 16384 && h <= 16384;
}
}  // namespace

int runMain(int argc, char** argv) {
  CLI::App cli{"Backgammon: play against the computer or a friend on one screen."};
  cli.name("backgammon");
  cli.set_version_flag("--version", std::string("backgammon ") + BG_VERSION, "print the version and exit");

  AppConfig cfg;
  std::string window;
  std::uint64_t seed = 0;
  cli.add_option("--window", window, "window size in pixels, WxH (headless: the off-screen frame)");
  cli.add_option("--data-dir", cfg.dataDir, "where the preferences, analytics and log live");
  cli.add_flag("--headless", cfg.headless, "no window and no audio device, paced to real time");
  cli.add_flag("--fast", cfg.fast, "headless, as fast as the CPU allows");
  cli.add_option("--run-for", cfg.runFor, "quit after this much game time in seconds (0: after the first frame)")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--screenshot", cfg.screenshot, "write the last frame to this PNG file when quitting");
  auto* seedOpt = cli.add_option("--seed", seed, "seed the random source so that a run can be repeated");
  cli.add_option("--feed", cfg.feedUrl, "address of the main promotion feed");
  cli.add_option("--step", cfg.step, "fixed frame step of headless runs in seconds (default 1/60)")
      ->check(CLI::Range(0.001f, 0.5f));
  cli.add_option("--mode", cfg.mode, "play mode at start: ai or multi")->check(CLI::IsMember({"ai", "multi"}));
  cli.add_option("--autoplay", cfg.autoplayGames, "play this many games with a scripted player and report them")
      ->check(CLI::PositiveNumber);
  cli.add_option("--player", cfg.autoplayPlayer, "autoplay: who plays side one, casual or strong (default casual)")
      ->check(CLI::IsMember({"casual", "strong"}));
  cli.add_option("--opponent", cfg.autoplayOpponent,
                 "autoplay: who plays side two (the computer in ai mode), casual or strong (default casual)")
      ->check(CLI::IsMember({"casual", "strong"}));
  int scene = 0;
  auto* sceneOpt = cli.add_option("--scene", scene, "start at this scene's build index (0 splash, 1 main menu, 2 mode selection, 3 game)")
                       ->check(CLI::Range(0, bg::SceneIndex::Count - 1));

  std::string prefsDir;
  CLI::App* prefsCmd = cli.add_subcommand("prefs", "print every preference as one JSON object");
  prefsCmd->add_option("--data-dir", prefsDir, "the data directory to read");

  std::string recordsDir;
  CLI::App* recordsCmd = cli.add_subcommand("records", "list the recorded games (match files) of the data directory");
  recordsCmd->add_option("--data-dir", recordsDir, "the data directory to read");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForVersion&) {
    std::cout << "backgammon " << BG_VERSION << "\n";
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "backgammon: " << e.what() << "\nRun 'backgammon --help' for the options.\n";
    return 2;
  }

  if (*prefsCmd) return printPrefs(prefsDir);
  if (*recordsCmd) return printRecords(recordsDir, std::cout);

  if (!window.empty() && !parseWindowSize(window, cfg.width, cfg.height)) {
    std::cerr << "backgammon: --window: expected WIDTHxHEIGHT such as 1280x720, got '" << window
              << "'\nRun 'backgammon --help' for the options.\n";
    return 2;
  }
  if (cfg.fast) cfg.headless = true;
  if (*seedOpt) cfg.seed = seed;
  if (*sceneOpt) cfg.scene = scene;
  return runApplication(cfg);
}

}  // namespace app
