#pragma once
// The command line of build/backgammon, read into plain data. Reading has no side effects: it
// prints nothing, opens nothing and starts nothing, so that any argv (a fuzzer's included) can be
// read safely; the runner (app/cli.h) then acts on what was read.

#include <string>

#include "app/analyse.h"
#include "app/application.h"
#include "app/feed_check.h"
#include "app/records_list.h"

namespace app {

struct CommandLine {
  enum class Action {
    Run,        // the game, with `config`
    Print,      // print `text` on standard output, exit with status 0 (--help, --version)
    Refuse,     // print `text` on standard error, exit with `status` (2): a bad argument
    Prefs,      // `backgammon prefs`, reading `dataDir`
    FeedCheck,  // `backgammon feed-check`, with `feedCheck`
    Records,    // `backgammon records`, reading `dataDir`, with `records`
    Analyse,    // `backgammon analyse`, with `analyse`
  };
  Action action{Action::Run};
  AppConfig config;
  std::string text;
  int status{0};
  std::string dataDir;
  FeedCheckOptions feedCheck;
  AnalyseOptions analyse;
  RecordsOptions records;

  // Reads argv (argv[0] is the program's name). Never throws on any input.
  static CommandLine parse(int argc, const char* const* argv);
};

}  // namespace app
