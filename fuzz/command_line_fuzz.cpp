// The command line reader on arbitrary arguments: the input is split at NUL bytes into argv
// (after the program's name). Reading must never crash, hang or throw, and must never act: it
// only reads. Whatever it makes of the input must be one of its outcomes with a sane payload.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;  // a command line, not a file
  std::vector<std::string> args{"backgammon"};
  std::string current;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current.push_back(static_cast<char>(data[i]));
    }
  }
  if (size > 0) args.push_back(current);
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);

  const app::CommandLine c = app::CommandLine::parse(static_cast<int>(args.size()), argv.data());
  using Action = app::CommandLine::Action;
  switch (c.action) {
    case Action::Refuse:
      if (c.status != 2 || c.text.rfind("backgammon: ", 0) != 0) std::abort();
      break;
    case Action::Print:
      if (c.text.empty()) std::abort();
      break;
    case Action::Run: {
      const app::AppConfig& cfg = c.config;
      // What the reader promises about the numbers it lets through.
      if (cfg.width < 64 || cfg.width > 8192 || cfg.height < 64 || cfg.height > 8192) std::abort();
      if (!(cfg.step >= 0.001f && cfg.step <= 0.5f)) std::abort();
      if (cfg.runFor != -1 && !(cfg.runFor >= 0 && cfg.runFor <= 1e9)) std::abort();
      if (cfg.autoplayGames < 0 || cfg.autoplayGames > 100'000'000) std::abort();
      if (cfg.scene && (*cfg.scene < 0 || *cfg.scene > 3)) std::abort();
      if (cfg.fast && !cfg.headless) std::abort();
      break;
    }
    default: break;
  }
  return 0;
}
