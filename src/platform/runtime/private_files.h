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

// Replaces `path` with `bytes` so that, whenever the process or the machine stops, the file
// holds either its old or its new content in full: written to "<path>.tmp" (opened under the
// rules above), flushed to the disk, renamed over `path`, and the folder flushed too.
[[nodiscard]] std::string replacePrivateFile(const std::string& path, std::string_view bytes);

}  // namespace eng
