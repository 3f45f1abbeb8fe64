// URL openers: SDL's own platform hook (never a shell command line, so a URL can't smuggle
// arguments) behind the store-link mapping, and a headless one that only logs.
#include <SDL.h>

#include <string>

#include "platform/device/package_query.h"
#include "platform/device/url_opener.h"
#include "platform/log/log.h"

namespace eng {
namespace {

class SdlUrlOpener : public UrlOpener {
 public:
  void open(std::string_view url) override {
    const std::string u(url);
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
