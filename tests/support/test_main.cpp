#include <gtest/gtest.h>

#include "platform/log/log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Debug lines of the game would bury the test report; warnings and errors still show.
  eng::setConsoleLogQuiet(true);
  return RUN_ALL_TESTS();
}
