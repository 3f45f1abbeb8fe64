#pragma once
// Runs a command through the shell for the tests that start the game's binary or a tool.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace testing_support {

struct CommandResult {
  int status{-1};   // the exit status, or -1 when it did not exit normally or could not start
  std::string out;  // its standard output (add 2>&1 to the command for standard error too)
};

inline CommandResult runCommand(const std::string& cmd) {
  CommandResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), static_cast<int>(buf.size()), p)) r.out += buf.data();
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

}  // namespace testing_support
