// The conversion of a feed's counts and times (PlistCutParser::toInt) on arbitrary text. Whatever
// it accepts must be what a plain reading of the text gives: an optional sign and decimal digits,
// with white space only around them, in the 32-bit range.

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "promo/plist_cut_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using bg::PlistCutParser;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<int> n = PlistCutParser::toInt(text);

  // The reference reading: the trimmed text, one optional sign, then only digits.
  const std::string t = PlistCutParser::trim(text);
  std::size_t digits = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
  bool plain = t.size() > digits;
  for (std::size_t i = digits; i < t.size(); ++i) plain = plain && t[i] >= '0' && t[i] <= '9';
  std::optional<int> expected;
  if (plain) {
    errno = 0;
    const long long v = std::strtoll(t.c_str(), nullptr, 10);
    if (errno == 0 && v >= INT32_MIN && v <= INT32_MAX) expected = static_cast<int>(v);
  }
  if (n != expected) std::abort();
  // The value written back in decimal reads as itself.
  if (n && PlistCutParser::toInt(std::to_string(*n)) != n) std::abort();
  return 0;
}
