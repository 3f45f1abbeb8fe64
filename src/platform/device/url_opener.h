#pragma once
// Opening links: the opener interface, its desktop and test forms, and the desktop form of a
// store link. A device service, handed to the engine when the application starts (see app/).

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

// Opens a URL in the system's browser or store. Never through a shell.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void open(std::string_view url) = 0;
};
// SDL_OpenURL, after desktopUrlFor(): store links go to the desktop's software centre.
std::unique_ptr<UrlOpener> makeSdlUrlOpener();
std::unique_ptr<UrlOpener> makeLogUrlOpener();   // headless: logs "open URL: <url>"
class RecordingUrlOpener : public UrlOpener {
 public:
  void open(std::string_view url) override { opened.emplace_back(url); }
  std::vector<std::string> opened;
};

// The desktop's form of a link. A store page "market://details?id=X" (further query parameters
// after X are dropped) becomes "appstream://X", which the software centre (GNOME Software, KDE
// Discover) opens on X's page; everything else, including a store link whose X is not a plain
// package name (see isPlainPackageName), is returned unchanged.
std::string desktopUrlFor(std::string_view url);
// Hands desktopUrlFor(url) on to another opener (which it owns, or only refers to).
class StoreLinkUrlOpener : public UrlOpener {
 public:
  explicit StoreLinkUrlOpener(UrlOpener& next) : next_(&next) {}
  explicit StoreLinkUrlOpener(std::unique_ptr<UrlOpener> next) : owned_(std::move(next)), next_(owned_.get()) {}
  void open(std::string_view url) override;

 private:
  std::unique_ptr<UrlOpener> owned_;
  UrlOpener* next_;
};

}  // namespace eng
