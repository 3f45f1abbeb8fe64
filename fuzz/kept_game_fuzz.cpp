// The kept game's reader on arbitrary bytes, as a file left damaged or edited by hand could be:
// it must never crash, anything it accepts is a sound game (fifteen checkers a side, no point
// held by both, the mode's own turn), and it writes back to the very text it read.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/kept_game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string why;
  const auto state = bg::KeptGame::Parse(text, why);
  if (!state) {
    if (why.empty()) std::abort();
    return 0;
  }
  if (state->position.checkers(0) != 15 || state->position.checkers(1) != 15 || !state->position.Valid()) std::abort();
  const auto again = bg::KeptGame::Parse(bg::KeptGame::Text(*state), why);
  if (!again || !(*again == *state)) std::abort();
  return 0;
}
