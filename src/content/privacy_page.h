#pragma once
// The privacy page the privacy link opens: data/privacy.html of the source tree, copied to
// <build>/share/backgammon/ and installed as <prefix>/share/backgammon/privacy.html, the game's
// own data folder (the documentation folder may be left out of an installation). Its text is
// PRIVACY.md's.

#include <string>
#include <string_view>

namespace content {

// The file:// URL of the privacy page, found only relative to the program (install_dirs.h): the
// build tree's copy or the installed one. No path of the build or source tree is compiled in:
// anyone could create such a path on the machine the program is installed on. When neither
// exists, the installed location, so the browser says what is missing. This is the value of the
// privacy link's `privacyPolicyUrl`.
std::string privacyPageUrl();

// `path` (absolute) as a file:// URL, with every byte outside the unreserved set and '/'
// percent-encoded.
std::string fileUrl(std::string_view path);

}  // namespace content
