/*
 * Has a game's last turn judged by the move review and turns the result into dialog text.
 */
#include "game/tutor.h"

#include <cstdio>

namespace bg {

std::optional<GameReview::Move> Tutor::Judge(const MatchRecord::Game& game, Rules rules, bool match) {
  GameReview::Look look;
  look.gammons = match;
  return GameReview::LastTurn(game, rules, look);
}

std::string Tutor::Text(const GameReview::Move& m) {
  const auto moves = [](const std::vector<MatchRecord::Move>& v) {
    return v.empty() ? std::string("no move") : MatchRecord::MovesText(v);
  };
  char lost[32];
  std::snprintf(lost, sizeof lost, "%.3f", m.equityLost);
  std::string s = "Your move " + moves(m.played) + " loses " + lost + " of equity.";
  // With no best play listed the text ends after its first sentence, since front() needs a
  // non-empty list.
  if (!m.best.empty()) s += "\nBetter: " + moves(m.best.front().moves) + ".";
  return s;
}

}  // namespace bg
