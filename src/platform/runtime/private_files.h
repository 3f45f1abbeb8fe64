#pragma once
// The rules for the files a run keeps in its data folder, which must never be redirected by
// someone else on the machine:
//   - a folder the game creates is private to the user (mode 0700);
//   - a folder or file owned by another user is not used;
//   - files are opened without following a symbolic link and without blocking (a FIFO planted
//     under a file's name must not hang the game), and must turn out to be regular files.
// Each call returns an empty text on success, else the reason in plain words.

#include <string>
#include <string_view>

namespace eng {

// Creates `dir` and its missing parents with mode 0700; then `dir` must be a directory owned
// by this user.
[[nodiscard]] std::string makePrivateDirectory(const std::string& dir);

// For a path that exists: it must be a regular file (not a link) owned by this user.
[[nodiscard]] std::string checkOwnedRegularFile(const std::string& path);

// Opens `path` for appending (created 0600 when missing) under the rules above. Returns the
// descriptor, or -1 with `why` filled.
int openPrivateForAppend(const std::string& path, std::string& why);

// Opens `path` for writing from scratch (created 0600, truncated) under the rules above.
int openPrivateForWrite(const std::string& path, std::string& why);

// Creates `dir` as makePrivateDirectory does and opens the folder itself, never through a link at
// its last name, for the *At calls below. Returns the descriptor, or -1 with `why` filled.
int openPrivateFolder(const std::string& dir, std::string& why);

// Creates `name` in the folder `dirFd`, which must not exist under that name in any form (a link,
// even a dangling one or a loop, counts as existing): mode 0600, for appending. -1 with `why`, and
// `exists` set when the name was taken.
int createPrivateFileAt(int dirFd, const std::string& name, std::string& why, bool& exists);

// Opens the regular file `name` of the folder `dirFd` (or `path` itself) for reading, without
// following a link or blocking on a FIFO. -1 with `why` filled.
int openRegularFileAt(int dirFd, const std::string& name, std::string& why);
int openRegularFile(const std::string& path, std::string& why);

// Writes all of `bytes` to `fd`, through short writes and interruptions. Empty on success, else
// the reason (a full disk says so).
[[nodiscard]] std::string writeAll(int fd, std::string_view bytes);

// Replaces `path` with `bytes` so that, whenever the process or the machine stops, the file
// holds either its old or its new content in full: written to "<path>.tmp" (opened under the
// rules above), flushed to the disk, renamed over `path`, and the folder flushed too.
[[nodiscard]] std::string replacePrivateFile(const std::string& path, std::string_view bytes);

}  // namespace eng
