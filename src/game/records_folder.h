#pragma once
// The folder of match records (<data dir>/records, MatchRecorder::recordsDirectory) as the game
// screen and `backgammon records` use it: its match files, read a piece at a time, and the
// folder's file:// address for the desktop's file manager.
//
// Match files are outside input: someone may have planted a link, a loop, a FIFO or a huge
// sparse file under a .mat name. A file is opened only when it is a regular file, never through
// a link and never blocking; at most kMaxFileBytes of it are read, a line at most kMaxLineBytes
// long is kept (a longer one is dropped), and reading goes in pieces of a size the caller
// chooses, so that no frame waits for a large folder and no file costs more memory than its
// longest game. A file that cannot be read or is not a match record is skipped; a folder that
// does not exist holds no games. Nothing here throws.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/match_record.h"

namespace bg {

class RecordsFolder {
 public:
  static constexpr std::uint64_t kMaxFileBytes = std::uint64_t{64} << 20;
  static constexpr std::size_t kMaxLineBytes = 4096;

  // One match file, read a piece at a time into a MatchRecord::Reader.
  class File {
   public:
    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    // Opens `name` in the folder `dir`; false, with Why(), when it cannot be read.
    bool Open(const std::string& dir, const std::string& name);
    // Reads up to `bytes` more. True once the file has been read to its end (or to
    // kMaxFileBytes: then Cut()); the reader has been told so (Finish()).
    bool Read(std::size_t bytes);
    MatchRecord::Reader& Records() { return reader_; }
    bool Cut() const { return cut_; }
    const std::string& Why() const { return why_; }

   private:
    void Feed(const char* data, std::size_t n);
    int fd_{-1};
    std::uint64_t read_{0};
    std::string line_;
    bool overlong_{false};
    bool done_{false};
    bool cut_{false};
    std::string why_;
    MatchRecord::Reader reader_;
  };

  // The names in `dir` that end in ".mat" (whatever they are), in name order: the names start
  // with the time they were begun, so this is the order they were played in.
  static std::vector<std::string> MatchFileNames(const std::string& dir);
  // Every game of every readable .mat file in `dir`, files in name order.
  static std::vector<MatchRecord::Game> ReadAll(const std::string& dir);
  // "file://" and the absolute path, each byte outside the unreserved set and '/' written as
  // %XX, so that no character of the path can end or change the address.
  static std::string FileUrl(const std::string& dir);
  // Creates the folder (private) when it does not exist yet; false when it cannot be created or
  // is not the game's own folder (a link in its place).
  static bool Ensure(const std::string& dir);
};

}  // namespace bg
