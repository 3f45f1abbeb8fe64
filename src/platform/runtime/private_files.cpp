/*
 * Creates folders and opens, checks and writes files through POSIX calls, reporting trouble as
 * text. Where an existing file may be opened, the descriptor is taken first, without following a
 * link at the last name, and the checks run on that descriptor, so the thing checked is the thing
 * used. The caller owns each descriptor it gets back. replacePrivateFile builds on the others: its
 * bytes go through openPrivateForWrite and writeAll into a neighbouring file, which is then
 * renamed into place.
 */
#include "platform/runtime/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {
namespace {

std::string ownerProblem(const struct stat& st) {
  if (st.st_uid != ::geteuid()) return "it belongs to another user";
  return {};
}

// Each branch after fstat assigns `why`, so text left over from an earlier call cannot be taken
// for a failure here.
int openChecked(const std::string& path, int flags, std::string& why) {
  const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) {
    why = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    why = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    why = "it is not a regular file";
  } else {
    why = ownerProblem(st);
  }
  if (!why.empty()) {
    ::close(fd);
    return -1;
  }
  // Writes to a regular file never block; the flag only mattered for opening.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

std::string makePrivateDirectory(const std::string& dir) {
  if (dir.empty()) return "no folder given";
  // Walk down from the root, creating what is missing; existing parents are left as they are
  // (a home folder may well be shared-readable), only the folders made here are private.
  std::string path;
  // The search starts one past `pos`, so a leading slash is not found as a separator: "/a/b" makes
  // "/a", then "/a/b", and stops when find gives npos.
  std::size_t pos = 0;
  while (pos != std::string::npos) {
    const std::size_t next = dir.find('/', pos + 1);
    path = dir.substr(0, next);
    pos = next;
    if (path.empty() || path == "/") continue;
    // EEXIST also comes back when the name is a plain file, which is why the finished path is
    // examined again below.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return std::strerror(errno);
  }
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) return std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return std::strerror(ENOTDIR);
  return ownerProblem(st);
}

std::string checkOwnedRegularFile(const std::string& path) {
  struct stat st {};
  // lstat describes a link itself; stat would report on its target and the link test could never
  // succeed.
  if (::lstat(path.c_str(), &st) != 0) return std::strerror(errno);
  if (S_ISLNK(st.st_mode)) return "is a symbolic link";
  if (!S_ISREG(st.st_mode)) return "is not a regular file";
  if (st.st_uid != ::geteuid()) return "belongs to another user";
  return {};
}

int openPrivateForAppend(const std::string& path, std::string& why) {
  return openChecked(path, O_WRONLY | O_APPEND | O_CREAT, why);
}

int openPrivateForWrite(const std::string& path, std::string& why) {
  const int fd = openChecked(path, O_WRONLY | O_CREAT, why);
  // Emptied only after the checks have passed. O_TRUNC in the open call would wipe a file that is
  // then refused.
  if (fd >= 0 && ::ftruncate(fd, 0) != 0) {
    why = std::strerror(errno);
    ::close(fd);
    return -1;
  }
  return fd;
}

int openPrivateFolder(const std::string& dir, std::string& why) {
  if (why = makePrivateDirectory(dir); !why.empty()) return -1;
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    why = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    why = std::strerror(errno);
  } else {
    // The owner is checked again on the descriptor, because the name may lead to another folder by
    // now than the one makePrivateDirectory looked at.
    why = ownerProblem(st);
  }
  if (!why.empty()) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int createPrivateFileAt(int dirFd, const std::string& name, std::string& why, bool& exists) {
  exists = false;
  // O_EXCL makes the test for the name and the creation one step, so the file is new and needs no
  // further checks.
  const int fd = ::openat(dirFd, name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) {
    exists = errno == EEXIST;
    why = std::strerror(errno);
  }
  return fd;
}

namespace {

// Takes over `fd`: it is either returned, with blocking mode restored, or closed. Unlike
// openChecked it does not compare the owner.
int checkedRegular(int fd, std::string& why) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    why = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    why = "it is not a regular file";
  } else {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
  }
  ::close(fd);
  return -1;
}

}  // namespace

int openRegularFileAt(int dirFd, const std::string& name, std::string& why) {
  const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    why = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
    return -1;
  }
  return checkedRegular(fd, why);
}

// AT_FDCWD makes a relative path start at the current directory, as plain open does.
int openRegularFile(const std::string& path, std::string& why) { return openRegularFileAt(AT_FDCWD, path, why); }

std::string writeAll(int fd, std::string_view bytes) {
  // A short write only shortens the view: if 4 of 10 bytes are taken, the next round offers the
  // other 6.
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::strerror(errno);
    }
    // Zero bytes taken counts as a full disk, otherwise the loop could spin for ever.
    if (n == 0) return std::strerror(ENOSPC);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

std::string replacePrivateFile(const std::string& path, std::string_view bytes) {
  // Kept in the same folder, since rename cannot cross file systems. A leftover from an
  // interrupted run is simply truncated and reused.
  const std::string temp = path + ".tmp";
  std::string why;
  const int fd = openPrivateForWrite(temp, why);
  if (fd < 0) return "cannot write '" + temp + "': " + why;
  auto fail = [&](const std::string& what) {
    ::close(fd);
    ::unlink(temp.c_str());
    return what + " '" + temp + "': " + why;
  };
  if (why = writeAll(fd, bytes); !why.empty()) return fail("cannot write");
  // Must come before the rename, or a power cut could leave the new name on content that never
  // reached the disk.
  if (::fsync(fd) != 0) {
    why = std::strerror(errno);
    return fail("cannot flush");
  }
  ::close(fd);
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    why = std::strerror(errno);
    ::unlink(temp.c_str());
    return "cannot replace '" + path + "': " + why;
  }
  // The rename itself lives in the folder: flush it so the new name survives a power cut.
  const std::size_t slash = path.rfind('/');
  // "prefs" gives ".", "/prefs" gives "/", and "/a/prefs" gives "/a".
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return {};
}

}  // namespace eng
