#include "app/cli.h"

#include <iostream>

#include "app/application.h"
#include "app/command_line.h"
#include "app/feed_check.h"
#include "app/records_list.h"
#include "platform/runtime/program_name.h"

namespace app {

int runCommandLine(const CommandLine& c) {
  using Action = CommandLine::Action;
  switch (c.action) {
    case Action::Print: std::cout << c.text; return 0;
    case Action::Refuse: std::cerr << c.text; return c.status;
    case Action::Prefs: return printPrefs(c.dataDir);
    case Action::FeedCheck: return runFeedCheck(c.feedCheck, std::cout, std::cerr);
    case Action::Records: return printRecords(c.dataDir, std::cout);
    case Action::Run: break;
  }
  return runApplication(c.config);
}

int runMain(int argc, char** argv) {
  // The engine's own messages and the session recordings carry the program's name.
  eng::setProgramName("backgammon");
  return runCommandLine(CommandLine::parse(argc, argv));
}

}  // namespace app
