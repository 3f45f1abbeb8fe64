#pragma once
// `backgammon records [--data-dir DIR]`: lists the match files under <data dir>/records, one
// line each: the file, the games it holds, the players, the play mode and seed, and the wins.

#include <iosfwd>
#include <string>

namespace app {

// Returns the exit status: 0, also when there are no records yet.
int printRecords(const std::string& dataDir, std::ostream& out);

}  // namespace app
