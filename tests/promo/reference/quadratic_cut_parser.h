#pragma once
// The feed reader as it was before it was made linear, kept only so that a test can hold the
// linear reader to the very same results on the fuzz corpus and on generated documents. Its
// work grows with the square of the document (it erases closing tags one at a time and looks
// for a reference's ';' to the end of the text): never use it outside that comparison.

#include <string>
#include <string_view>

#include "promo/plist_cut_parser.h"

namespace promo_test {

struct QuadraticCutParser {
  using Result = bg::PlistCutParser::Result;
  using KeyInfo = bg::PlistCutParser::KeyInfo;
  static Result parse(std::string_view text);
  static std::string trim(std::string_view s);
  static std::string decodeReferences(std::string_view s);
};

}  // namespace promo_test
