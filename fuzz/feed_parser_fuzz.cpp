// The promotion feed reader on arbitrary text, as any server could answer: it must never crash,
// and what it returns must hold together (every key paired, in document order, once).

#include <cstdint>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "promo/cp_ads_manager.h"
#include "promo/plist_cut_parser.h"

namespace {
// A colour that does not convert is reported by std::invalid_argument, by contract; anything
// else escaping is a fault.
void convertColour(const std::string& text) {
  try {
    (void)bg::CP_AdsManager::hexToColor(text);
  } catch (const std::invalid_argument&) {
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const bg::PlistCutParser::Result r = bg::PlistCutParser::parse(text);
  if (r.ok) {
    if (r.entries.size() != r.keys.size()) std::abort();  // a key seen twice fails the document
    std::set<std::string> seen;
    for (const std::string& k : r.keys) {
      if (!seen.insert(k).second || !r.entries.count(k)) std::abort();
    }
    // The values the game converts: counts and colours.
    for (const auto& [key, value] : r.entries) {
      (void)bg::PlistCutParser::toInt(value);
      convertColour(value);
    }
  }
  // The pieces on their own, as the tool and the game apply them.
  (void)bg::PlistCutParser::decodeReferences(text);
  (void)bg::PlistCutParser::trim(text);
  (void)bg::PlistCutParser::toInt(text);
  convertColour(std::string(text));
  return 0;
}
