// The game-record reader on arbitrary text, as a record file edited by hand or by another
// program could be: it must never crash, and whatever it reads must write back to a text that
// reads again to the same record.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/match_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto record = bg::MatchRecord::Parse(text);
  if (!record) return 0;
  const auto again = bg::MatchRecord::Parse(record->ToText());
  if (!again || again->games != record->games) std::abort();
  return 0;
}
