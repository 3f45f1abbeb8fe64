/*
 * Turns the argument list into one CommandLine value that says what to do: print a text, refuse
 * with a message and status 2, run a subcommand, or run the game with a filled AppConfig. The
 * library splits the arguments and stores most values as text; the helpers at the top then read
 * the numbers strictly. After that come the checks in a fixed order: options given twice, the
 * subcommands, each run option by itself, and last the options that exclude one another. The first
 * check that fails decides the message, and nothing is printed or started here.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>

#include "app/bench_state.h"
#include "game/computer_level.h"
#include "game/match_play.h"
#include "game/scene_index.h"

namespace app {
namespace {

// Every number on the command line is read here, strictly: the whole text must be the number,
// NaN and infinities never pass, and a value out of range is refused with the range in words.
std::optional<std::uint64_t> parseUnsigned(const std::string& s, std::uint64_t max) {
  // Digits only, so signs, spaces and an empty text are refused. Twenty characters are enough for
  // the largest 64-bit value, 18446744073709551615; a longer text is refused even when it only has
  // leading zeros.
  if (s.empty() || s.size() > 20 || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : s) {
    const std::uint64_t d = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, so v never passes max and never wraps. With max 11, the text "12"
    // has v = 1 and d = 2 at its second digit: (11 - 2) / 10 is 0, and 1 > 0 refuses it. For "11"
    // the quotient is 1 and the digit is taken. The test d > max comes first because max - d is
    // unsigned and would wrap.
    if (d > max || v > (max - d) / 10) return std::nullopt;
    v = v * 10 + d;
  }
  return v;
}

// Reads a decimal number within lo and hi, both included. The character filter alone still lets
// through texts such as "1e" or "2-3"; the end pointer catches those, since strtod stops before
// the part it cannot use.
std::optional<double> parseSeconds(const std::string& s, double lo, double hi) {
  // Plain decimal notation only: no hex floats, no "inf", no "nan", no leading spaces.
  if (s.empty() || s.find_first_not_of("0123456789.eE+-") != std::string::npos) return std::nullopt;
  char* end = nullptr;
  // strtod sets errno on a range error but never clears it, so an old value would refuse a good
  // number.
  errno = 0;
  const double v = std::strtod(s.c_str(), &end);
  if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v) || v < lo || v > hi) return std::nullopt;
  return v;
}

constexpr int kMinSide = 64;
constexpr int kMaxSide = 8192;  // a large real display; bigger frames only exhaust memory
// Must stay within int, because the parsed count is cast to int for the config.
constexpr std::uint64_t kMaxGames = 100'000'000;
constexpr double kMaxRunFor = 1e9;

// Splits at the first x, so "1280x720" gives 1280 and 720, while "1280x720x2" leaves "720x2" for
// the digit check to refuse. A missing side is an empty text and fails the same way. w and h are
// written only after both sides pass, so a refused size leaves them as they were.
bool parseWindowSize(const std::string& s, int& w, int& h) {
  const auto x = s.find_first_of("xX");
  if (x == std::string::npos) return false;
  const auto a = parseUnsigned(s.substr(0, x), kMaxSide), b = parseUnsigned(s.substr(x + 1), kMaxSide);
  if (!a || !b || *a < kMinSide || *b < kMinSide) return false;
  w = static_cast<int>(*a);
  h = static_cast<int>(*b);
  return true;
}

constexpr const char* kSeeHelp = "\nRun 'backgammon --help' for the options.\n";

// Starts from a new CommandLine, so no half-filled configuration travels with the refusal. A bad
// --mode of "x" reads: backgammon: --mode: expected ai or multi, got 'x', followed by the pointer
// to --help.
CommandLine refuse(const std::string& option, const std::string& expected, const std::string& got) {
  CommandLine c;
  c.action = CommandLine::Action::Refuse;
  c.text = "backgammon: " + option + ": expected " + expected + ", got '" + got + "'" + kSeeHelp;
  c.status = 2;
  return c;
}

}  // namespace

// To add a run option, register it before the parse, check it among the run options below, and
// decide whether a replay must refuse it. The library keeps references to the variables bound
// here, so they have to live until cli.parse returns.
CommandLine CommandLine::parse(int argc, const char* const* argv) {
  using Action = CommandLine::Action;
  CLI::App cli{"Backgammon: play against the computer or a friend on one screen."};
  cli.name("backgammon");
  cli.set_version_flag("--version", std::string("backgammon ") + BG_VERSION, "print the version and exit");

  // A value option given twice is read as given once here, and refused below in our own words.
  cli.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);

  // cfg refers into result, so the options bound to its fields fill the returned value directly
  // while parsing.
  CommandLine result;
  AppConfig& cfg = result.config;
  // Values are taken as text and read strictly below, so that every message is ours; the type
  // names say in --help what each one takes.
  std::string window, dataDir, runFor, seed, step, mode, autoplay, scene;
  // The option pointers are kept because they tell whether an option was given at all. The text
  // cannot: it is empty both when the option is absent and when it is given as an empty argument.
  auto* windowOpt = cli.add_option("--window", window, "window size in pixels, WxH (headless: the off-screen frame)")
                        ->type_name("WxH");
  auto* dataDirOpt =
      cli.add_option("--data-dir", dataDir, "where the preferences, analytics and log live")->type_name("DIR");
  cli.add_flag("--headless", cfg.headless, "no window and no audio device, paced to real time");
  cli.add_flag("--fast", cfg.fast, "headless, as fast as the CPU allows");
  auto* runForOpt =
      cli.add_option("--run-for", runFor, "quit after this much game time in seconds (0: after the first frame)")
          ->type_name("SECONDS");
  cli.add_option("--screenshot", cfg.screenshot, "write the last frame to this PNG file when quitting")->type_name("FILE");
  auto* seedOpt =
      cli.add_option("--seed", seed, "seed the random source so that a run can be repeated")->type_name("N");
  auto* feedOpt = cli.add_option("--feed", cfg.feedUrl, "address of the main promotion feed")->type_name("URL");
  auto* stepOpt = cli.add_option("--step", step, "fixed frame step of headless runs in seconds (default 1/60)")
                      ->type_name("SECONDS");
  auto* modeOpt = cli.add_option("--mode", mode, "play mode at start: ai or multi")->type_name("{ai,multi}");
  auto* autoplayOpt =
      cli.add_option("--autoplay", autoplay, "play this many games with a scripted player and report them")
          ->type_name("N");
  auto* sceneOpt = cli.add_option("--scene", scene,
                                  "start at this scene's build index (0 splash, 1 main menu, 2 mode selection, 3 game)")
                       ->type_name("N");
  std::string player, opponent;
  auto* playerOpt =
      cli.add_option("--player", player,
                     "autoplay: who plays side one: casual (default), beginner, intermediate, advanced, expert or "
                     "worldclass (strong: worldclass)")
          ->type_name("{casual,beginner,intermediate,advanced,expert,worldclass,strong}");
  auto* opponentOpt =
      cli.add_option("--opponent", opponent,
                     "autoplay: who plays side two (the computer in ai mode): casual (default), beginner, "
                     "intermediate, advanced, expert or worldclass (strong: worldclass)")
          ->type_name("{casual,beginner,intermediate,advanced,expert,worldclass,strong}");
  std::string rules;
  auto* rulesOpt = cli.add_option("--rules", rules,
                                  "the rules for this run, simplified or standard (the stored option is left alone)")
                       ->type_name("{simplified,standard}");
  std::string match;
  auto* matchOpt = cli.add_option("--match", match,
                                  "play matches to this many points, 3, 5, 7, 9 or 11 (0 single games) for this run "
                                  "(the stored option is left alone); autoplay then counts matches")
                       ->type_name("{0,3,5,7,9,11}");
  cli.add_flag("--verbose", cfg.verbose, "also print the log's debug and info lines on the terminal");
  auto* recordOpt = cli.add_option("--record", cfg.record,
                                   "record the run (its options, input, frame times and web replies) into this file")
                        ->type_name("FILE");
  auto* forceOpt = cli.add_flag("--force", cfg.force, "with --record: replace the file when it exists");
  auto* replayOpt = cli.add_option("--replay", cfg.replay,
                                   "play a recorded run back from this file (headless or in a window), ignoring live input")
                        ->type_name("FILE");
  // Registers on the same parser; its callback checks the name and writes cfg.mode and cfg.scene
  // during the parse, ahead of the checks on --mode and --scene below.
  addBenchStateSwitch(cli, cfg);

  std::string prefsDir;
  CLI::App* prefsCmd = cli.add_subcommand("prefs", "print every preference as one JSON object");
  // A subcommand has a --data-dir of its own with its own variable; this one, not the run's
  // dataDir, is what prefs hands on.
  auto* prefsDirOpt = prefsCmd->add_option("--data-dir", prefsDir, "the data directory to read")->type_name("DIR");

  FeedCheckOptions feedCheck;
  CLI::App* feedCmd = cli.add_subcommand("feed-check", "read one promotion feed document as the game reads it");
  feedCmd->add_option("source", feedCheck.source, "the feed: an http(s) address or a file")
      ->required()
      ->type_name("FILE|URL");
  auto* kindOpt =
      feedCmd->add_option("--kind", feedCheck.kind, "main, banner or interstitial (guessed from the keys when not given)")
          ->type_name("KIND");
  feedCmd->add_option("--category", feedCheck.category, "the category the game promotes (default board)")
      ->type_name("CATEGORY");
  feedCmd->add_flag("--json", feedCheck.json, "print one JSON object");

  std::string recordsDir;
  CLI::App* recordsCmd = cli.add_subcommand("records", "list the recorded games (match files) of the data directory");
  auto* recordsDirOpt = recordsCmd->add_option("--data-dir", recordsDir, "the data directory to read")->type_name("DIR");
  RecordsOptions records;
  auto* reviewOpt = recordsCmd
                        ->add_option("--review", records.review,
                                     "review the games of this record (a name the listing gives), as `analyse` does: "
                                     "the person's moves against the computer, both sides' in a game of two")
                        ->type_name("FILE.mat");
  auto* gameOpt =
      recordsCmd->add_option("--game", records.game, "with --review: only this game of the file (from 1)")->type_name("N");
  auto* recordsJsonOpt = recordsCmd->add_flag("--json", records.json, "with --review: print one JSON object");

  AnalyseOptions analyse;
  CLI::App* analyseCmd = cli.add_subcommand("analyse", "review every move of the games of a match file");
  analyseCmd->add_option("file", analyse.file, "the match file (.mat)")->required()->type_name("FILE.mat");
  analyseCmd->add_flag("--json", analyse.json, "print one JSON object");

  // Returns a copy of result as a Print action, which the caller writes to standard output.
  const auto print = [&](std::string text) {
    result.action = Action::Print;
    result.text = std::move(text);
    return result;
  };
  // The library reports help and version requests as exceptions too. Their types derive from
  // CLI::Error, so their handlers have to stand before the general one, or asking for help would
  // end as a refusal with status 2.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    std::ostringstream out, err;
    // Lets the library format the help into a local stream instead of the terminal; the text then
    // goes back through print.
    cli.exit(e, out, err);
    return print(out.str());
  } catch (const CLI::CallForAllHelp& e) {
    std::ostringstream out, err;
    cli.exit(e, out, err);
    return print(out.str());
  } catch (const CLI::CallForVersion&) {
    return print(std::string("backgammon ") + BG_VERSION + "\n");
  } catch (const CLI::Error& e) {
    // Whatever the library itself rejects ends here, such as an unknown option, a missing value or
    // a missing required file, and also the error thrown for an unknown --bench-state name.
    result.action = Action::Refuse;
    result.text = std::string("backgammon: ") + e.what() + kSeeHelp;
    result.status = 2;
    return result;
  }

  // A flag said twice means what it says once; a value given twice is a mistake (which one was meant?).
  for (const CLI::App* app : {static_cast<const CLI::App*>(&cli), static_cast<const CLI::App*>(prefsCmd),
                              static_cast<const CLI::App*>(feedCmd), static_cast<const CLI::App*>(recordsCmd),
                              static_cast<const CLI::App*>(analyseCmd)}) {
    for (const CLI::Option* opt : app->get_options()) {
      // An option that expects no items is a flag and may be repeated. For the others the count is
      // the number of values given: "--seed 1 --seed 2" counts 2 and is refused, although the
      // parser has already taken the last one.
      if (opt->get_items_expected_max() == 0 || opt->count() < 2) continue;
      // The long name itself: the library names a hidden option (--bench-state) with an empty text.
      const std::string name = opt->get_lnames().empty() ? opt->get_name(true) : "--" + opt->get_lnames().front();
      result.action = Action::Refuse;
      result.text = "backgammon: " + name + ": given " + std::to_string(opt->count()) +
                    " times; it takes one value" + kSeeHelp;
      result.status = 2;
      return result;
    }
  }

  // A subcommand converts to true when it was named in the arguments. Each of these branches
  // returns, so the checks on run options further down are reached only when the game itself is to
  // run.
  if (*prefsCmd) {
    if (*prefsDirOpt && prefsDir.empty()) return refuse("--data-dir", "a folder", prefsDir);
    result.action = Action::Prefs;
    result.dataDir = prefsDir;
    return result;
  }
  if (*feedCmd) {
    // Checked only when given; without --kind the field passes on as it is, for the kind to be
    // guessed from the feed's keys.
    if (*kindOpt && feedCheck.kind != "main" && feedCheck.kind != "banner" && feedCheck.kind != "interstitial")
      return refuse("--kind", "main, banner or interstitial", feedCheck.kind);
    result.action = Action::FeedCheck;
    result.feedCheck = feedCheck;
    return result;
  }
  if (*analyseCmd) {
    // Being required makes the library insist on an argument, but an empty one still satisfies it.
    if (analyse.file.empty()) return refuse("analyse", "a match file", analyse.file);
    result.action = Action::Analyse;
    result.analyse = analyse;
    return result;
  }
  if (*recordsCmd) {
    if (*recordsDirOpt && recordsDir.empty()) return refuse("--data-dir", "a folder", recordsDir);
    if (*reviewOpt && records.review.empty()) return refuse("--review", "a record's name", records.review);
    // The library has already turned the text into a number, so only the lower bound is left to
    // check, and only when the option was given.
    if (*gameOpt && records.game < 1) return refuse("--game", "a game's number, from 1", std::to_string(records.game));
    // Both options act on a review, so without --review they are refused instead of ignored. When
    // both are present the message names --game.
    if ((*gameOpt || *recordsJsonOpt) && !*reviewOpt) {
      result.action = Action::Refuse;
      result.text = std::string("backgammon: records ") + (*gameOpt ? "--game" : "--json") + ": only with --review" + kSeeHelp;
      result.status = 2;
      return result;
    }
    result.action = Action::Records;
    result.dataDir = recordsDir;
    result.records = records;
    return result;
  }

  // The size is parsed only when the option was given; otherwise the width and height already in
  // cfg stand.
  if (*windowOpt && !parseWindowSize(window, cfg.width, cfg.height))
    return refuse("--window",
                  "WIDTHxHEIGHT such as 1280x720, each side a whole number from " + std::to_string(kMinSide) + " to " +
                      std::to_string(kMaxSide),
                  window);
  if (*dataDirOpt) {
    if (dataDir.empty()) return refuse("--data-dir", "a folder", dataDir);
    cfg.dataDir = dataDir;
  }
  if (*runForOpt) {
    // Zero is a valid time here and means quitting after the first frame.
    const auto v = parseSeconds(runFor, 0, kMaxRunFor);
    if (!v) return refuse("--run-for", "a number of seconds from 0 to 1000000000", runFor);
    cfg.runFor = *v;
  }
  if (*seedOpt) {
    const auto v = parseUnsigned(seed, std::numeric_limits<std::uint64_t>::max());
    if (!v) return refuse("--seed", "a whole number from 0 to 18446744073709551615", seed);
    cfg.seed = *v;
  }
  if (*stepOpt) {
    const auto v = parseSeconds(step, 0.001, 0.5);
    if (!v) return refuse("--step", "a number of seconds from 0.001 to 0.5", step);
    // The range is checked on the double, before the value is narrowed to float.
    cfg.step = static_cast<float>(*v);
  }
  if (*modeOpt) {
    if (mode != "ai" && mode != "multi") return refuse("--mode", "ai or multi", mode);
    cfg.mode = mode;
  }
  // One loop serves both sides. The tuples hold pointers, so copying them into the bindings is
  // harmless and *target still writes into cfg. The level lookup serves only as a test of the
  // name; the text itself is what gets stored.
  for (auto [opt, value, target, name] : {std::tuple{playerOpt, &player, &cfg.autoplayPlayer, "--player"},
                                          std::tuple{opponentOpt, &opponent, &cfg.autoplayOpponent, "--opponent"}}) {
    if (!*opt) continue;
    if (!bg::LevelFromName(*value))
      return refuse(name, "casual, beginner, intermediate, advanced, expert, worldclass or strong", *value);
    *target = *value;
  }
  if (*rulesOpt) {
    if (rules != "simplified" && rules != "standard") return refuse("--rules", "simplified or standard", rules);
    cfg.rules = rules;
  }
  if (*matchOpt) {
    // Two steps: the limit of 11 keeps the number small enough for the cast, then IsLength decides
    // whether it is a match length. "12" fails the first step; "4" passes it and is left to the
    // second.
    const auto v = parseUnsigned(match, 11);
    if (!v || !bg::MatchPlay::IsLength(static_cast<int>(*v)))
      return refuse("--match", "0 (single games), 3, 5, 7, 9 or 11", match);
    cfg.match = static_cast<int>(*v);
  }
  if (*autoplayOpt) {
    const auto v = parseUnsigned(autoplay, kMaxGames);
    // parseUnsigned has no lower bound, so zero games are refused here.
    if (!v || *v < 1) return refuse("--autoplay", "a whole number of games from 1 to 100000000", autoplay);
    cfg.autoplayGames = static_cast<int>(*v);
  }
  if (*sceneOpt) {
    // The highest index is one less than the number of scenes, so both the limit and the message
    // follow when Count changes.
    const auto v = parseUnsigned(scene, bg::SceneIndex::Count - 1);
    if (!v)
      return refuse("--scene", "a build index from 0 to " + std::to_string(bg::SceneIndex::Count - 1), scene);
    cfg.scene = static_cast<int>(*v);
  }
  if (*recordOpt && cfg.record.empty()) return refuse("--record", "a file to write", cfg.record);
  // There is no wrong value to quote for a flag, so the message ends with an empty pair of quotes.
  if (*forceOpt && !*recordOpt) return refuse("--force", "--record beside it", "");
  if (*replayOpt) {
    if (cfg.replay.empty()) return refuse("--replay", "a recording to play", cfg.replay);
    if (*recordOpt) return refuse("--record", "no --replay beside it (a replay plays a recording as it is)", cfg.record);
    // A replay's run is the recording's: the options that would shape it another way are refused.
    for (auto [opt, name] : {std::pair{windowOpt, "--window"}, std::pair{runForOpt, "--run-for"},
                             std::pair{seedOpt, "--seed"}, std::pair{stepOpt, "--step"}, std::pair{modeOpt, "--mode"},
                             std::pair{autoplayOpt, "--autoplay"}, std::pair{sceneOpt, "--scene"},
                             std::pair{playerOpt, "--player"}, std::pair{opponentOpt, "--opponent"},
                             std::pair{feedOpt, "--feed"}}) {
      // Only the presence of the option matters: --seed is refused beside --replay even if its
      // number equals the recorded one. A malformed value has been refused before this point with
      // its own message.
      if (!*opt) continue;
      result.action = Action::Refuse;
      result.text = std::string("backgammon: ") + name + ": a replay takes it from the recording" + kSeeHelp;
      result.status = 2;
      return result;
    }
    // Tested by its text because the option pointer stays inside addBenchStateSwitch. The names
    // that function accepts are all non-empty, so an empty text means no state was chosen.
    if (!cfg.benchState.empty()) return refuse("--bench-state", "no --replay beside it", cfg.benchState);
  }
  if (!cfg.benchState.empty() && *autoplayOpt) {
    result.action = Action::Refuse;
    result.text = std::string("backgammon: ") + kBenchStateBesideAutoplay + kSeeHelp;
    result.status = 2;
    return result;
  }
  // Running as fast as the CPU allows implies no window, so --fast alone is enough and --headless
  // need not be added.
  if (cfg.fast) cfg.headless = true;
  result.action = Action::Run;
  return result;
}

}  // namespace app
