#pragma once
// Where read-only files that ship with the program are found. The program looks only relative
// to its own executable, so the same binary works from the build tree and from any install
// prefix (a .deb under /usr, or `cmake --install --prefix DIR`):
//   build tree:  <build>/backgammon       reads <build>/share/<relative>
//   installed:   <prefix>/bin/backgammon  reads <prefix>/share/<relative>
//   the .deb:    /usr/games/backgammon    reads /usr/share/<relative>
// Nothing else is tried: no path of the build or source tree is compiled in, since on the
// machine the program is installed on anyone could create such a path.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The folder holding the running executable, with a trailing '/' (empty if unknown).
std::string executableDir();

// The places tried for `relative` under share/, in order: the build tree's, then the
// installed tree's. `exeDir` is executableDir() unless a test passes another.
std::vector<std::string> sharedFileCandidates(std::string_view relative, const std::string& exeDir);

// The first candidate that exists as a regular file.
std::optional<std::string> findSharedFile(std::string_view relative);
std::optional<std::string> findSharedFile(std::string_view relative, const std::string& exeDir);

}  // namespace eng
