#pragma once
// Asking whether another game is installed. A device service, handed to the engine when the
// application starts (see app/).

#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace eng {

// "Is this package installed, and does it have a launch intent?"
class PackageQuery {
 public:
  virtual ~PackageQuery() = default;
  virtual bool hasLaunchIntent(std::string_view package) const = 0;
};
// Desktop: true when `<package>.desktop` exists in an applications/ folder under
// XDG_DATA_HOME or one of XDG_DATA_DIRS. Names that are not plain reverse-domain names
// (letters, digits, '_', '-', '.') are never installed and touch no file.
std::unique_ptr<PackageQuery> makeDesktopPackageQuery();
bool isPlainPackageName(std::string_view package);
class FakePackageQuery : public PackageQuery {
 public:
  bool hasLaunchIntent(std::string_view p) const override { return installed.count(std::string(p)) > 0; }
  std::set<std::string> installed;
};

}  // namespace eng
