/*
 * Carries one static match state from game to game: BeginGame keeps or replaces it, then StartGame
 * resets the cube and settles whether this game allows doubling. MayDouble tests a double, Doubled
 * records its take, and EndGame adds points, already multiplied by the cube, to the score the next
 * StartGame reads. These rule functions change just the state passed in.
 */
#include "game/match_play.h"

#include <algorithm>

#include "game/app_controller_back_gammon.h"
#include "platform/prefs/prefs_store.h"

namespace bg {

bool MatchPlay::IsLength(int n) { return std::find(kLengths.begin(), kLengths.end(), n) != kLengths.end(); }

int MatchPlay::ChoiceOf(int len) {
  const auto it = std::find(kLengths.begin(), kLengths.end(), len);
  return it == kLengths.end() ? 0 : static_cast<int>(it - kLengths.begin());
}

int MatchPlay::LengthOf(int choice) {
  // A stored number outside the list, such as 9 or -1, falls back to 0, a single game.
  return choice >= 0 && choice < static_cast<int>(kLengths.size()) ? kLengths[static_cast<std::size_t>(choice)] : 0;
}

void MatchPlay::LoadChoice(const eng::PrefsStore& prefs) {
  length = forced ? *forced : LengthOf(prefs.getInt(kPrefsKey));
}

std::string MatchPlay::PlateName(int side) {
  const bool multi = AppController_BackGammon::gamePlayMode == AppController_BackGammon::PlayMode::MULTI_PLAYER;
  return side == 0 ? (multi ? "P1" : "Me") : (multi ? "P2" : "CPU");
}

std::string MatchPlay::PlateText(int side) {
  if (!InMatch()) return PlateName(side);
  return PlateName(side) + " " + std::to_string(state.score[side == 0 ? 0 : 1]) + "/" + std::to_string(state.length);
}

void MatchPlay::BeginGame() {
  // A changed length option starts a new match even when continuing was asked for.
  const bool goOn = continueMatch && state.length > 0 && !state.over && state.length == length;
  // Cleared on both paths, so one request carries over one game at most.
  continueMatch = false;
  if (!goOn) {
    state = {};
    state.length = length;
    ++matchesBegun;
  }
  StartGame(state);
}

MatchPlay::Win MatchPlay::KindOf(const BoardPosition& board, int winner) {
  const int loser = 1 - winner;
  if (board.at(loser, BoardPosition::kOff) > 0) return Win::kSingle;
  // The loser's checkers in the winner's home board stand on the loser's points 19 to 24.
  for (int p = 19; p <= BoardPosition::kBar; ++p)
    if (board.at(loser, p) > 0) return Win::kBackgammon;
  return Win::kGammon;
}

void MatchPlay::StartGame(State& s) {
  ++s.games;
  s.cube = 1;
  s.owner = -1;
  s.crawford = false;
  // In a match to 5, 4-2 makes this the Crawford game; at 4-3 crawfordPlayed is already set, so
  // the cube is back in use.
  if (s.length > 0 && !s.crawfordPlayed && (s.score[0] == s.length - 1 || s.score[1] == s.length - 1)) {
    s.crawford = true;
    s.crawfordPlayed = true;
  }
}

bool MatchPlay::MayDouble(const State& s, int side) {
  if (s.length <= 0 || s.over || s.crawford) return false;
  if (s.owner != -1 && s.owner != side) return false;
  // A cube that already wins the doubler the match is dead.
  return s.cube < Needed(s, side);
}

void MatchPlay::Doubled(State& s, int taker) {
  s.cube *= 2;
  s.owner = taker;
}

void MatchPlay::EndGame(State& s, int winner, int points) {
  // Once the match is over, a repeated call adds nothing.
  if (s.length <= 0 || s.over || winner < 0 || winner > 1) return;
  // The sum is not capped: 4 plus 4 in a match to 5 stays 8.
  s.score[static_cast<std::size_t>(winner)] += points;
  if (s.score[static_cast<std::size_t>(winner)] >= s.length) {
    s.over = true;
    s.winner = winner;
  }
}

void MatchPlay::ResetStatics() {
  length = 0;
  forced.reset();
  state = {};
  continueMatch = false;
  matchesBegun = 0;
}

}  // namespace bg
