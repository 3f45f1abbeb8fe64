#include "app/cli.h"

#include <signal.h>

#include <iostream>

#include "app/analyse.h"
#include "app/application.h"
#include "app/command_line.h"
#include "app/feed_check.h"
#include "app/records_list.h"
#include "platform/runtime/program_name.h"

namespace app {

namespace {

// A hang-up (the terminal that started the game closed) ends the run as a termination does:
// the display layer turns SIGTERM into a quit, so the run saves and finishes its recording
// instead of dying on the spot. Before that layer is up, SIGTERM ends the process as it would.
void hangUpAsTerminate(int) { ::raise(SIGTERM); }

void handleHangUpAsTerminate() {
  struct sigaction old {};
  if (::sigaction(SIGHUP, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) return;  // nohup keeps it ignored
  struct sigaction act {};
  act.sa_handler = hangUpAsTerminate;
  sigemptyset(&act.sa_mask);
  act.sa_flags = SA_RESTART;
  ::sigaction(SIGHUP, &act, nullptr);
}

}  // namespace

int runCommandLine(const CommandLine& c) {
  using Action = CommandLine::Action;
  switch (c.action) {
    case Action::Print: std::cout << c.text; return 0;
    case Action::Refuse: std::cerr << c.text; return c.status;
    case Action::Prefs: return printPrefs(c.dataDir);
    case Action::FeedCheck: return runFeedCheck(c.feedCheck, std::cout, std::cerr);
    case Action::Records:
      return c.records.review.empty() ? printRecords(c.dataDir, std::cout)
                                      : reviewRecord(c.dataDir, c.records, std::cout, std::cerr);
    case Action::Analyse: return runAnalyse(c.analyse, std::cout, std::cerr);
    case Action::Run: break;
  }
  handleHangUpAsTerminate();
  return runApplication(c.config);
}

int runMain(int argc, char** argv) {
  // The engine's own messages and the session recordings carry the program's name.
  eng::setProgramName("backgammon");
  return runCommandLine(CommandLine::parse(argc, argv));
}

}  // namespace app
