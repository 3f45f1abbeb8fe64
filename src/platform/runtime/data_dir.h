#pragma once
// Where a run keeps its files, and the lock that keeps a second run off the same folder.
//
// The default folder is "<organisation>/<application>" under $XDG_DATA_HOME, or under
// ~/.local/share when that is unset or not absolute (the XDG base directory rules; the cache and
// state folders below follow them too), the names handed in by the application
// (they must never change: that would orphan every player's statistics). It is only computed
// here: whoever writes creates it (see private_files.h). With no usable home there is no
// default at all, never a path relative to wherever the game was started.

#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Empty when neither $XDG_DATA_HOME nor a home folder is known.
std::string defaultDataDir(std::string_view organisation, std::string_view application);
// The same two names under $XDG_CACHE_HOME (default ~/.cache), for files that can be made again
// (pictures painted once), and under $XDG_STATE_HOME (default ~/.local/state), for what a run
// leaves behind that is neither data nor cache (the log). Empty when neither is known. An
// application given a folder of its own (--data-dir) keeps these in it instead.
std::string defaultCacheDir(std::string_view organisation, std::string_view application);
std::string defaultStateDir(std::string_view organisation, std::string_view application);

// An exclusive lock on "<dir>/<name>.lock", held for the lifetime of the object (and released
// by the system if the process dies). Two runs on one folder would each overwrite what the
// other counted, so the second one must not start. The lock file is opened under the folder's
// rules (private_files.h): a folder, a link (dangling or looping), a FIFO or another user's file
// under its name cannot be locked, and a run that cannot take the lock must not start either,
// or planting one would let two runs share the folder.
class DataDirLock {
 public:
  // Unwritable: the folder cannot be written at all and holds no lock file, so no run can
  // change anything in it; going on is safe.
  enum class State { Held, HeldElsewhere, Unavailable, Unwritable };
  static DataDirLock acquire(const std::string& dir, std::string_view name);
  DataDirLock(DataDirLock&& o) noexcept : state_(o.state_), fd_(o.fd_), why_(std::move(o.why_)) { o.fd_ = -1; }
  DataDirLock& operator=(DataDirLock&&) = delete;
  ~DataDirLock();

  State state() const { return state_; }
  const std::string& why() const { return why_; }  // when Unavailable or Unwritable

 private:
  DataDirLock(State s, int fd, std::string why) : state_(s), fd_(fd), why_(std::move(why)) {}
  State state_;
  int fd_;
  std::string why_;
};

}  // namespace eng
