#pragma once
// The folder of match records (<data dir>/records, MatchRecorder::recordsDirectory) as the game
// screen uses it: every game recorded there, read back from the files, and the folder's
// file:// address for the desktop's file manager.
//
// A file that cannot be read or is not a match record is skipped; a folder that does not exist
// holds no games.

#include <string>
#include <vector>

#include "game/match_record.h"

namespace bg {

class RecordsFolder {
 public:
  // Every game of every .mat file in `dir`, files in name order (the names start with the
  // time they were begun, so this is the order they were played in).
  static std::vector<MatchRecord::Game> ReadAll(const std::string& dir);
  // "file://" and the absolute path, each byte outside the unreserved set and '/' written as
  // %XX, so that no character of the path can end or change the address.
  static std::string FileUrl(const std::string& dir);
  // Creates the folder when it does not exist yet; false when it cannot be created.
  static bool Ensure(const std::string& dir);
};

}  // namespace bg
