// The promotion's colour conversion on arbitrary text, as a feed's colour value could be: a
// text that does not convert is reported by std::invalid_argument and nothing else, and a
// colour that converts, written back as "#RRGGBBAA", converts again to itself.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "promo/cp_ads_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using bg::CP_AdsManager;
  const std::string text(reinterpret_cast<const char*>(data), size);
  CP_AdsManager::Color32 c;
  try {
    c = CP_AdsManager::hexToColor(text);
  } catch (const std::invalid_argument&) {
    return 0;
  }
  char again[16];
  std::snprintf(again, sizeof again, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
  try {
    if (!(CP_AdsManager::hexToColor(again) == c)) std::abort();
  } catch (const std::invalid_argument&) {
    std::abort();  // a colour written in the documented form must convert
  }
  return 0;
}
