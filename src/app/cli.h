#pragma once
// The command line of build/backgammon.

namespace app {

// Parses the arguments, runs the game (or a sub-command) and returns the exit status.
int runMain(int argc, char** argv);

}  // namespace app
