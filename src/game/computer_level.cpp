#include "game/computer_level.h"

#include <array>

namespace bg {

namespace {
constexpr std::array<const char*, kComputerLevels> kNames = {"casual", "beginner", "intermediate", "advanced", "expert", "worldclass"};
constexpr std::array<const char*, kComputerLevels> kTitles = {"casual", "Beginner", "Intermediate", "Advanced", "Expert", "World class"};
}  // namespace

const char* LevelName(ComputerLevel level) { return kNames[static_cast<std::size_t>(level)]; }
const char* LevelTitle(ComputerLevel level) { return kTitles[static_cast<std::size_t>(level)]; }

std::optional<ComputerLevel> LevelFromName(std::string_view name) {
  if (name == "strong") return ComputerLevel::WorldClass;
  for (int i = 0; i < kComputerLevels; ++i)
    if (name == kNames[static_cast<std::size_t>(i)]) return static_cast<ComputerLevel>(i);
  return std::nullopt;
}

ComputerLevel LevelFromNumber(int number) {
  return number >= 0 && number < kComputerLevels ? static_cast<ComputerLevel>(number) : ComputerLevel::Casual;
}

MovePlanner::Search SearchFor(ComputerLevel level) {
  MovePlanner::Search s;
  // Noise in winning chance per end of the turn; each level its own seed, so two levels never
  // err alike (the better nets of the two-roll fit needed more of it at Intermediate and
  // Advanced to stay in their bands). World class's deeper look costs some 45 ms a roll (p50) on
  // one core, 139 ms at the 99th percentile (bench_strong time, every roll of 1000 games), held
  // there by its budget of positions.
  switch (level) {
    case ComputerLevel::Beginner:
      s.noise = 0.045;
      s.seed = 1;
      break;
    case ComputerLevel::Intermediate:
      s.noise = 0.019;
      s.seed = 2;
      break;
    case ComputerLevel::Advanced:
      s.noise = 0.008;
      s.seed = 3;
      break;
    case ComputerLevel::Expert:
      s.plies = 1;
      s.noise = 0.002;
      s.seed = 4;
      break;
    case ComputerLevel::Casual:
    case ComputerLevel::WorldClass:
      // A wider first look and the two-roll look for the three closest: the judge above found
      // 4.0 mEMG per move against 4.4 with the eight and two of before; wider still (twelve,
      // five) gained under 0.2 more at half as much time again, over the time allowed.
      s.plies = 2;
      s.keep = 10;
      s.within = 0.14;
      s.keepDeep = 3;
      s.withinDeep = 0.05;
      s.deepBudget = 65000;
      break;
  }
  return s;
}

}  // namespace bg
