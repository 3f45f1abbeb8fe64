#pragma once
// The tutor (the option "Tutor", stored as "Tutor", off by default): with "Confirm moves" on, a
// person's press of Done first has the turn judged as the review judges a move (GameReview), and
// a turn that loses more than kThreshold of equity against the best play of its roll is named,
// with the better play, in a dialog where the person takes it back (Undo) or keeps it (Done then
// goes on). Off, or with "Confirm moves" off (there is no Done then), it does nothing at all.
// The judging and its words; the scene's part is content/tutor_check.h.

#include <optional>
#include <string>

#include "game/game_review.h"
#include "game/match_record.h"

namespace bg {

class Tutor {
 public:
  static constexpr const char* kPrefsKey = "Tutor";
  static constexpr double kThreshold = 0.08;
  // The option; read from the store when a game scene starts.
  inline static bool on{false};

  // The turn under way (the last of `game`) judged, with gammons counted in a match; none when
  // it cannot be (no turn, a record that cannot have been played).
  static std::optional<GameReview::Move> Judge(const MatchRecord::Game& game, Rules rules, bool match = false);
  // Whether a judged turn is one to name: it loses more than kThreshold.
  static bool Names(const GameReview::Move& move) { return !move.forced() && move.equityLost > kThreshold; }
  // The dialog's words for a turn it names: "13/7 6/1 loses 0.182 of equity. Better: 8/2* 7/2."
  static std::string Text(const GameReview::Move& move);
};

}  // namespace bg
