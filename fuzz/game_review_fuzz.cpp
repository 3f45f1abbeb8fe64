// The review on arbitrary text read as a match record: every turn is checked against the rule
// book before it is played, so no input may crash it, and its figures stay in range.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/game_review.h"
#include "game/match_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto record = bg::MatchRecord::Parse(text);
  if (!record) return 0;
  const bool both[2] = {true, true};
  // What is fuzzed is the reading and checking of the record, not the judgement's depth: the
  // shortest look the review has (one roll ahead for the play made alone) over the first turns
  // of the first games, since under the sanitizers a whole game judged costs seconds.
  const bg::GameReview::Look look{.keep = 0, .deep = 0};
  if (record->games.size() > 3) record->games.resize(3);
  for (auto& game : record->games)
    if (game.turns.size() > 24) game.turns.resize(24);
  const bg::GameReview review = bg::GameReview::Of(*record, bg::GameReview::RulesOf(*record), both, look);
  for (const auto& g : review.games) {
    for (const auto& m : g.moves)
      if (!(m.equityLost >= 0 && m.equityLost <= 2) || !m.before.Valid() || m.choices < 1) std::abort();
    for (double c : g.sideOneChance)
      if (!(c >= 0 && c <= 1)) std::abort();
  }
  return 0;
}
