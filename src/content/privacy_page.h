#pragma once
// The privacy page the privacy link opens: data/privacy.html of the source tree, installed as
// <prefix>/share/doc/backgammon/privacy.html. Its text is PRIVACY.md's.

#include <string>
#include <string_view>

namespace content {

// The file:// URL of the privacy page: the installed copy beside the program
// (<exe>/../share/doc/backgammon/privacy.html) when there is one, else the source tree's (a game
// run from build/). When neither exists, the installed location, so the browser says what is
// missing. This is the value of the privacy link's `privacyPolicyUrl`.
std::string privacyPageUrl();

// `path` (absolute) as a file:// URL, with every byte outside the unreserved set and '/'
// percent-encoded.
std::string fileUrl(std::string_view path);

}  // namespace content
