// URL openers: SDL's own platform hook (never a shell command line, so a URL can't smuggle
// arguments) behind the store-link mapping, and a headless one that only logs.
#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/device/package_query.h"
#include "platform/device/url_opener.h"
#include "platform/log/log.h"

namespace eng {
namespace {

// Whether `program` is an executable file in one of $PATH's folders, as a shell would find it.
bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "";
  while (!dirs.empty()) {
    const std::size_t colon = dirs.find(':');
    const std::string_view dir = dirs.substr(0, colon);
    const std::string candidate = (dir.empty() ? std::string(".") : std::string(dir)) + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) break;
    dirs.remove_prefix(colon + 1);
  }
  return false;
}

class SdlUrlOpener : public UrlOpener {
 public:
  void open(std::string_view url) override {
    const std::string u(url);
    // On the desktop SDL hands the address to xdg-open in a process of its own and reports
    // success whether or not that program could be started: without it nothing would happen
    // and nothing would say so.
    if (!onPath("xdg-open")) {
      logWarn("could not open URL " + u + ": xdg-open was not found (the xdg-utils package provides it)");
      return;
    }
    if (SDL_OpenURL(u.c_str()) != 0) logWarn("could not open URL " + u + ": " + SDL_GetError());
  }
};

class LogUrlOpener : public UrlOpener {
 public:
  void open(std::string_view url) override { logInfo("open URL: " + std::string(url)); }
};

constexpr std::string_view kStorePrefix = "market://details?id=";

}  // namespace

std::string desktopUrlFor(std::string_view url) {
  if (!url.starts_with(kStorePrefix)) return std::string(url);
  std::string_view id = url.substr(kStorePrefix.size());
  id = id.substr(0, id.find('&'));
  if (!isPlainPackageName(id)) return std::string(url);
  return "appstream://" + std::string(id);
}

void StoreLinkUrlOpener::open(std::string_view url) { next_->open(desktopUrlFor(url)); }

std::unique_ptr<UrlOpener> makeSdlUrlOpener() {
  return std::make_unique<StoreLinkUrlOpener>(std::make_unique<SdlUrlOpener>());
}
std::unique_ptr<UrlOpener> makeLogUrlOpener() { return std::make_unique<LogUrlOpener>(); }

}  // namespace eng
