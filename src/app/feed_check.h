#pragma once
// `backgammon feed-check`: reads one promotion feed document the way the game reads it, for
// feed authors. Prints the key/value map exactly as the game sees it, or why the game cannot
// read it; warns about entries the game would skip and about every key whose value a standard
// property-list reader (libplist) sees differently. With --json the same as one JSON object, in
// which a byte of a key or value that is not UTF-8 is U+FFFD (platform/core/json_writer.h); the
// plain report keeps the bytes as read.
//
// Exit status: 0 the game can read it (warnings or not), 1 it cannot, 2 bad arguments or a
// source that cannot be reached.

#include <iosfwd>
#include <string>

namespace app {

struct FeedCheckOptions {
  std::string source;    // an http(s) address or a file
  std::string kind;      // "main", "banner", "interstitial" or empty (guessed from the keys)
  std::string category{"board"};
  bool json{false};
};

int runFeedCheck(const FeedCheckOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
