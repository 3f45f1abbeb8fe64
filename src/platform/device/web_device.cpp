#include "platform/device/web_device.h"

#include <emscripten.h>

#include "platform/log/log.h"

namespace eng {
namespace {

constexpr std::string_view kStorePrefix = "market://details?id=";
constexpr std::string_view kStorePage = "https://play.google.com/store/apps/details?id=";

EM_JS(void, bg_open_in_new_tab, (const char* url), {
  const w = window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
  if (w) w.opener = null;
});

// Asks for the screen wake lock, or lets it go. The browser drops the lock whenever the tab is
// hidden, so it is asked for again each time the tab comes back into view while the game wants
// it. One request at a time: a second one made while the first is pending would leave a lock
// nobody releases. A refusal (no permission, a power saver) leaves the screen to its own timeout.
EM_JS(void, bg_keep_awake, (int on), {
  const page = Module.bgPage || (Module.bgPage = {});
  page.awake = !!on;
  if (!page.keepAwake) {
    page.keepAwake = function() {
      if (!page.awake || document.hidden || page.lock || page.asking || !navigator.wakeLock) return;
      page.asking = true;
      navigator.wakeLock.request("screen").then(function(l) {
        page.asking = false;
        l.addEventListener("release", function() {
          if (page.lock === l) page.lock = null;
        });
        page.lock = l;
        // Let go of while it was asked for, or hidden since: settled now, and asked for again
        // when wanted and seen.
        if (!page.awake || document.hidden) page.letGo();
      }, function(e) {
        page.asking = false;
        console.info("backgammon: the screen may dim during a game (no wake lock: " + (e && e.name ? e.name : e) + ")");
      });
    };
    page.letGo = function() {
      const l = page.lock;
      page.lock = null;
      if (l && !l.released) l.release().catch(function() {});
    };
    document.addEventListener("visibilitychange", page.keepAwake);
  }
  if (on) page.keepAwake();
  else page.letGo();
});

class WebUrlOpener : public UrlOpener {
 public:
  void open(std::string_view url) override {
    std::string u = webUrlFor(url);
    // The documents the desktop opens from its installed share/doc/ folder are files of the site.
    constexpr std::string_view kDocs = "file:///share/doc/backgammon/";
    if (u.starts_with(kDocs) && isPlainPackageName(u.substr(kDocs.size()))) u = u.substr(kDocs.size());
    const bool siteFile = isPlainPackageName(u);
    if (!(siteFile || u.starts_with("https://") || u.starts_with("http://") || u.starts_with("mailto:"))) {
      logWarn("not opening " + u + ": a page opens only web and mail addresses");
      return;
    }
    logInfo("open URL: " + u);
    bg_open_in_new_tab(u.c_str());
  }
};

class NoPackages : public PackageQuery {
 public:
  bool hasLaunchIntent(std::string_view) const override { return false; }
};

class WebScreen : public Screen {
 public:
  void setSleepTimeout(SleepTimeout s) override {
    Screen::setSleepTimeout(s);
    bg_keep_awake(s == SleepTimeout::NeverSleep ? 1 : 0);
  }
};

}  // namespace

std::string webUrlFor(std::string_view url) {
  if (!url.starts_with(kStorePrefix)) return std::string(url);
  std::string_view id = url.substr(kStorePrefix.size());
  id = id.substr(0, id.find('&'));
  if (!isPlainPackageName(id)) return std::string(url);
  return std::string(kStorePage) + std::string(id);
}

std::unique_ptr<UrlOpener> makeWebUrlOpener() { return std::make_unique<WebUrlOpener>(); }
std::unique_ptr<PackageQuery> makeWebPackageQuery() { return std::make_unique<NoPackages>(); }
std::unique_ptr<Screen> makeWebScreen() { return std::make_unique<WebScreen>(); }

}  // namespace eng
