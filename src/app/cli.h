#pragma once
// The command line of build/backgammon: read (app/command_line.h), then acted on here.

namespace app {

struct CommandLine;

// Acts on a command line already read: prints, runs a sub-command or the game. Returns the exit
// status.
int runCommandLine(const CommandLine& commandLine);

// Reads the arguments, then runs the game (or a sub-command) and returns the exit status.
int runMain(int argc, char** argv);

}  // namespace app
