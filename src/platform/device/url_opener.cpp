// URL openers: SDL's own platform hook (never a shell command line, so a URL can't smuggle
// arguments) and a headless one that only logs.
#include <SDL.h>

#include <string>

#include "platform/device/services.h"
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

}  // namespace

std::unique_ptr<UrlOpener> makeSdlUrlOpener() { return std::make_unique<SdlUrlOpener>(); }
std::unique_ptr<UrlOpener> makeLogUrlOpener() { return std::make_unique<LogUrlOpener>(); }

}  // namespace eng
