#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/runtime/program_name.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Debug lines of the game would bury the test report; warnings and errors still show.
  eng::setConsoleLogQuiet(true);
  // As the program names itself (app::runMain): the recordings under test are the game's.
  eng::setProgramName("backgammon");
  return RUN_ALL_TESTS();
}
