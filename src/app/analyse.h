#pragma once
// `backgammon analyse FILE.mat [--json]`: the review of every game of a match file (both sides'
// moves: a record lists both), as lines people read or as one JSON object.
//
// The file is read as the records are, from outside: a regular file only (a folder, a FIFO or a
// device is refused without blocking), at most kMaxFileBytes. Anything wrong (unreadable, too
// large, not a match record) is one line on `err` and status 1.

#include <cstddef>
#include <iosfwd>
#include <string>

#include "game/game_review.h"
#include "game/match_record.h"

namespace app {

struct AnalyseOptions {
  std::string file;
  bool json{false};
};

inline constexpr std::size_t kMaxMatchFileBytes = std::size_t{2} << 20;  // far above any real match

int runAnalyse(const AnalyseOptions& options, std::ostream& out, std::ostream& err);

// Prints a review made of `record` as `analyse` does, of the sides `sides` says were reviewed;
// `file` is the name the JSON gives.
void printReview(std::ostream& out, const bg::MatchRecord& record, const bg::GameReview& review, const bool sides[2],
                 bool json, const std::string& file);

}  // namespace app
