/*
 * Turns the running executable's folder into the paths where a shared file may lie and picks the
 * first one that is a regular file. An unknown folder travels through as an empty string: it
 * yields no candidates, so the search ends in nullopt.
 */
#include "platform/runtime/install_dirs.h"

#include <filesystem>
#include <system_error>

namespace eng {

std::string executableDir() {
#ifdef __EMSCRIPTEN__
  // The page's file system holds the shared files under /share, as an installed prefix would.
  return "/";
#else
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || !exe.has_parent_path()) return {};
  std::string dir = exe.parent_path().string();
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
#endif
}

std::vector<std::string> sharedFileCandidates(std::string_view relative, const std::string& exeDir) {
  if (exeDir.empty()) return {};
  std::string dir = exeDir;
  if (dir.back() != '/') dir += '/';
  const std::string rel(relative);
  return {dir + "share/" + rel, dir + "../share/" + rel};
}

std::optional<std::string> findSharedFile(std::string_view relative, const std::string& exeDir) {
  for (const std::string& p : sharedFileCandidates(relative, exeDir)) {
    std::error_code ec;
    // With an error code, a missing or unreadable path counts as no match instead of throwing. The
    // result is tidied as text: "/usr/games/../share/a" becomes "/usr/share/a".
    if (std::filesystem::is_regular_file(p, ec)) return std::filesystem::path(p).lexically_normal().string();
  }
  return std::nullopt;
}

std::optional<std::string> findSharedFile(std::string_view relative) {
  return findSharedFile(relative, executableDir());
}

}  // namespace eng
