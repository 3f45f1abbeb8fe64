/*
 * Picks the privacy page's path and turns it into a URL. privacyPageUrl tries an existing file
 * first, then the last candidate location, then a fixed path, and passes whichever it gets to
 * fileUrl for encoding.
 */
#include "content/privacy_page.h"

#include <filesystem>

#include "platform/runtime/install_dirs.h"

namespace content {

std::string fileUrl(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (const char ch : path) {
    const auto c = static_cast<unsigned char>(ch);
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      url += ch;
    } else {
      url += '%';
      // The high four bits give the first digit and the low four the second, so a space (0x20)
      // becomes %20; c is unsigned, so bytes from 128 up still index within kHex.
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

std::string privacyPageUrl() {
  constexpr std::string_view kRelative = "backgammon/privacy.html";
  if (const auto found = eng::findSharedFile(kRelative)) return fileUrl(*found);
  // Nothing beside the program: the installed location, so that the browser says what is missing.
  const auto candidates = eng::sharedFileCandidates(kRelative, eng::executableDir());
  if (!candidates.empty()) return fileUrl(std::filesystem::path(candidates.back()).lexically_normal().string());
  return fileUrl("/usr/share/" + std::string(kRelative));
}

}  // namespace content
