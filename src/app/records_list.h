#pragma once
// `backgammon records [--data-dir DIR]`: lists the match files under <data dir>/records, one
// line each: the file, the games it holds, the players, the play mode and seed, and the wins.
// `backgammon records --review FILE [--game N] [--json]`: the review of the games of one of them
// (all, or the N-th), printed as `backgammon analyse` prints it, of the person's moves in a game
// played against the computer and of both sides' in a game of two. FILE is a name the listing
// gives, taken as a name in the records folder only: anything else (a path, a name not there) is
// refused, and the file is read as the listing reads it (a regular file, never through a link).

#include <iosfwd>
#include <string>

namespace app {

struct RecordsOptions {
  std::string review;  // empty: the listing
  int game{0};         // with `review`: 0 every game, else that one
  bool json{false};
};

// Returns the exit status: 0, also when there are no records yet.
int printRecords(const std::string& dataDir, std::ostream& out);
// The review of one file; 0, or 1 with a line on `err` when it cannot be given.
int reviewRecord(const std::string& dataDir, const RecordsOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
