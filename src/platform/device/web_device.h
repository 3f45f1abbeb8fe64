#pragma once
// The device services of the browser build (see services.h for each contract).
//   Links open in a new tab, never in the game's own; a store page "market://details?id=X"
//   becomes the store's https page for X (webUrlFor). Nothing else but http(s) and mailto
//   addresses is opened: a page cannot hand other schemes to the system safely.
//   No package counts as installed: a page cannot ask the system what is.
//   The screen keeps awake (the browser's wake lock) while the game asks for NeverSleep, and
//   asks for it again when the tab comes back into view (the browser drops it when hidden).

#include <memory>
#include <string>
#include <string_view>

#include "platform/device/package_query.h"
#include "platform/device/screen.h"
#include "platform/device/url_opener.h"

namespace eng {

std::string webUrlFor(std::string_view url);
std::unique_ptr<UrlOpener> makeWebUrlOpener();
std::unique_ptr<PackageQuery> makeWebPackageQuery();
std::unique_ptr<Screen> makeWebScreen();

}  // namespace eng
