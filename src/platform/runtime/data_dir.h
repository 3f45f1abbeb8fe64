#pragma once
// Where a run keeps its files when no --data-dir is given: SDL's per-user preference folder
// for our organisation and application names (fixed forever: changing them would orphan every
// player's statistics).

#include <string>

namespace eng {

inline constexpr const char* kOrganisation = "backgammon-desktop";
inline constexpr const char* kApplication = "Backgammon";

std::string defaultDataDir();

}  // namespace eng
