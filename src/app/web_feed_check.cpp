// The browser build has no command line to check feeds from: feed-check is a desktop tool
// (it reads files and compares with libplist), so a page asking for it is told so.
#include <ostream>

#include "app/feed_check.h"

namespace app {

int runFeedCheck(const FeedCheckOptions&, std::ostream&, std::ostream& err) {
  err << "backgammon: feed-check is part of the desktop game only\n";
  return 2;
}

}  // namespace app
