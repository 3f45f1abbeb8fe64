// Desktop package query: an application counts as installed with a launch intent when the
// freedesktop menu knows it, i.e. `<package>.desktop` sits in an applications/ folder of one
// of the XDG data directories.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/device/package_query.h"

namespace eng {
namespace {

std::string envOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return (v && *v) ? std::string(v) : fallback;
}

// The data directories in lookup order: XDG_DATA_HOME first, then each of XDG_DATA_DIRS.
// Empty entries are skipped; relative ones are ignored as the XDG rules ask.
std::vector<std::filesystem::path> dataDirs() {
  std::vector<std::filesystem::path> dirs;
  const char* home = std::getenv("HOME");
  const std::string homeDefault = (home && *home) ? std::string(home) + "/.local/share" : std::string();
  const std::string dataHome = envOr("XDG_DATA_HOME", homeDefault);
  if (!dataHome.empty() && dataHome.front() == '/') dirs.emplace_back(dataHome);
  const std::string list = envOr("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(':', start), list.size());
    const std::string entry = list.substr(start, end - start);
    if (!entry.empty() && entry.front() == '/') dirs.emplace_back(entry);
    start = end + 1;
  }
  return dirs;
}

class DesktopPackageQuery : public PackageQuery {
 public:
  bool hasLaunchIntent(std::string_view package) const override {
    if (!isPlainPackageName(package)) return false;
    const std::string file = std::string(package) + ".desktop";
    for (const auto& dir : dataDirs()) {
      std::error_code ec;
      if (std::filesystem::is_regular_file(dir / "applications" / file, ec)) return true;
    }
    return false;
  }
};

}  // namespace

bool isPlainPackageName(std::string_view package) {
  if (package.empty() || package.size() > 255) return false;
  if (package.front() == '.') return false;
  if (package.find("..") != std::string_view::npos) return false;
  for (const char c : package) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '.' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::unique_ptr<PackageQuery> makeDesktopPackageQuery() { return std::make_unique<DesktopPackageQuery>(); }

}  // namespace eng
