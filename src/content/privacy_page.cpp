/*
 * Picks the first privacy page found on disk and encodes its path as a URL.
 */
#include "content/privacy_page.h"

#include <filesystem>
#include <system_error>

#include "platform/runtime/install_dirs.h"

namespace content {

std::string fileUrl(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (const char ch : path) {
    // Where char is signed, a byte above 127 would be negative and give a wrong index after the
    // shift.
    const auto c = static_cast<unsigned char>(ch);
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      url += ch;
    } else {
      // A space, byte 0x20, becomes %20: the high half gives 2, the low half 0.
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

std::string privacyPageUrl() {
  const std::string relative = std::string(BG_DOC_SUBDIR) + "/privacy.html";
  if (const auto installed = eng::findSharedFile(relative)) return fileUrl(*installed);
  // With an error code the file test returns false on failure instead of throwing.
  std::error_code ec;
  if (std::filesystem::is_regular_file(BG_SOURCE_PRIVACY_PAGE, ec)) return fileUrl(BG_SOURCE_PRIVACY_PAGE);
  const auto candidates = eng::sharedFileCandidates(relative, eng::executableDir());
  // Normalising works on the text alone, so the path need not exist.
  if (!candidates.empty()) return fileUrl(std::filesystem::path(candidates.back()).lexically_normal().string());
  return fileUrl(BG_SOURCE_PRIVACY_PAGE);
}

}  // namespace content
