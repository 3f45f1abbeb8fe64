#pragma once
// Files for tests that run the game as a process or read what it wrote: a private folder under
// $TMPDIR (or /tmp) that is removed with everything in it (even after a test took the
// permissions of folders inside it away), and whole-file reads and writes in binary.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testing_support {

// The folder temporary files go in: $TMPDIR when it names one, else /tmp.
inline std::filesystem::path tempRoot() {
  const char* t = std::getenv("TMPDIR");
  return t && t[0] == '/' ? std::filesystem::path(t) : std::filesystem::path("/tmp");
}

// Gives the owner back full rights on `dir` and on every folder under it (links are not
// followed), so that a test that took them away can still remove what it made: without it a
// non-root user cannot list or empty a folder left at mode 000, and it stays behind.
inline void restoreOwnerRights(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(fs::symlink_status(dir, ec))) return;
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    restoreOwnerRights(it->path());
}

struct TempDir {
  std::filesystem::path path;
  explicit TempDir(const std::string& prefix = "bg-test") {
    std::string tmpl = (tempRoot() / (prefix + "-XXXXXX")).string();
    path = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    restoreOwnerRights(path);
    std::filesystem::remove_all(path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string sub(const std::string& name) const { return (path / name).string(); }
};

inline std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace testing_support
