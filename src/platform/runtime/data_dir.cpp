#include "platform/runtime/data_dir.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/runtime/private_files.h"

namespace eng {

namespace {
// "<organisation>/<application>" under $<variable>, or under ~/<underHome> when the variable is
// unset or not absolute (a relative value is ignored, as the XDG rules say).
std::string xdgDir(const char* variable, const char* underHome, std::string_view organisation,
                   std::string_view application) {
  std::string base;
  if (const char* xdg = std::getenv(variable); xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    std::string home;
    if (const char* h = std::getenv("HOME"); h && h[0] == '/') {
      home = h;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') {
      home = pw->pw_dir;
    }
    if (home.empty()) return {};
    base = home + "/" + underHome;
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/" + std::string(organisation) + "/" + std::string(application);
}
}  // namespace

std::string defaultDataDir(std::string_view organisation, std::string_view application) {
  return xdgDir("XDG_DATA_HOME", ".local/share", organisation, application);
}

std::string defaultCacheDir(std::string_view organisation, std::string_view application) {
  return xdgDir("XDG_CACHE_HOME", ".cache", organisation, application);
}

std::string defaultStateDir(std::string_view organisation, std::string_view application) {
  return xdgDir("XDG_STATE_HOME", ".local/state", organisation, application);
}

DataDirLock DataDirLock::acquire(const std::string& dir, std::string_view name) {
  const std::string path = dir + "/" + std::string(name) + ".lock";
  std::string why;
  int fd = openPrivateForAppend(path, why);
  if (fd < 0 && ::access(dir.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS)) {
    // A folder that cannot be written (read-only media): a lock file already there can still be
    // locked for reading; without one, no run can write anything there, so none needs the lock.
    std::string none;
    fd = openRegularFile(path, none);
    if (fd < 0) return DataDirLock(State::Unwritable, -1, "'" + dir + "' cannot be written");
  }
  if (fd < 0) return DataDirLock(State::Unavailable, -1, "'" + path + "': " + why);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return DataDirLock(State::HeldElsewhere, -1, {});
    return DataDirLock(State::Unavailable, -1, "'" + path + "': " + std::strerror(err));
  }
  return DataDirLock(State::Held, fd, {});
}

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace eng
