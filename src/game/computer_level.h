#pragma once
// The computer's levels of play: casual (the game's own random player) and five levels of the
// strong player, from Beginner to World class. The strong levels share one evaluator; the
// weaker ones add a seeded error to its judgement of each end of the turn (so the same seed
// still gives the same games), Expert looks one roll of the opponent ahead and World class
// two (for its closest choices). The errors were set so that GNU Backgammon, as an outside
// judge (bench/strong/judge.sh, 40 self-play games, seed 1), finds each level's error rate in
// its band (mEMG per move); measured: Beginner 28.1 (band 25 to 35), Intermediate 14.6 (12 to
// 18), Advanced 9.2 (8 to 12), Expert 5.1 (4 to 8), World class 3.9 with 3 very bad moves (the
// aim is at most 2.5 and 2: not reached yet). Forty games swing by about a point at the top
// levels: over 200 games (seed 1; World class as five runs of 40, seeds 1 to 5) Intermediate
// 15.4, Advanced 9.8, Expert 5.4, World class 3.9 with 19 very bad. Under the standard rules
// (40 games) Beginner 28.7, Intermediate 14.5, Advanced 9.8, Expert 5.8, World class 3.9 with 2.

#include <optional>
#include <string>
#include <string_view>

#include "game/move_planner.h"

namespace bg {

enum class ComputerLevel { Casual = 0, Beginner = 1, Intermediate = 2, Advanced = 3, Expert = 4, WorldClass = 5 };

inline constexpr int kComputerLevels = 6;

// "casual", "beginner", "intermediate", "advanced", "expert", "worldclass".
const char* LevelName(ComputerLevel level);
// The name a person reads: "casual", "Beginner", ..., "World class".
const char* LevelTitle(ComputerLevel level);
// A level by its name (LevelName's, or "strong", the old name of World class).
std::optional<ComputerLevel> LevelFromName(std::string_view name);
// 0..5 to a level; anything else is casual.
ComputerLevel LevelFromNumber(int number);
// How the planner plays at a strong level (Casual gets World class's: it never plans).
MovePlanner::Search SearchFor(ComputerLevel level);

}  // namespace bg
