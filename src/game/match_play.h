#pragma once
// Match play: the option that chooses a single game (the default) or a match to 3, 5, 7, 9 or
// 11 points, and the state of the match under way with the doubling cube. The rules of scoring
// live here as plain functions so that tests can table them:
//  - a game won is worth 1 point, a gammon (the loser has borne off none) 2, a backgammon (the
//    loser also still has a checker on the bar or in the winner's home board) 3, times the cube;
//    a double passed loses the cube's value before the double;
//  - the side to roll may double when the cube is in the middle or its own, not in the Crawford
//    game (the first game after a side has come to one point short of the length), and not when
//    the cube already wins it the match (a dead cube);
//  - the match ends when a side reaches the length.
// The option is the preferences key "Match", the choice's number (0 a single game, 1 to 5 the
// lengths 3 to 11), read when a game scene starts; a run may force a length (the command line),
// which is then neither read nor stored.
// A single game keeps everything as it always was: no cube, no score.

#include <array>
#include <optional>
#include <string>

#include "game/board_position.h"

namespace eng {
class PrefsStore;
}

namespace bg {

// The match under way.
struct MatchState {
  int length{0};
  std::array<int, 2> score{0, 0};  // before the game under way; after it once it has ended
  int games{0};                     // games begun in this match
  bool crawford{false};             // the game under way is the Crawford game
  bool crawfordPlayed{false};
  int cube{1};
  int owner{-1};  // -1 the middle, else the side that may double next
  bool over{false};
  int winner{-1};  // the match's, once over
};

class MatchPlay {
 public:
  static constexpr const char* kPrefsKey = "Match";
  // The lengths the option offers, in the order a press steps through them.
  static constexpr std::array<int, 6> kLengths{0, 3, 5, 7, 9, 11};

  enum class Win { kSingle = 1, kGammon = 2, kBackgammon = 3 };

  using State = MatchState;

  // The length chosen for the next game scene.
  inline static int length{0};
  inline static std::optional<int> forced{};
  // The match under way (length 0: single games).
  inline static State state{};
  // Set when the next game scene is to go on with the match under way rather than start one.
  inline static bool continueMatch{false};
  // How many matches (or single games) have begun in this run: tells one match from the next.
  inline static int matchesBegun{0};

  static bool IsLength(int n);
  // A length's choice number on the options page, and back (out of range: a single game).
  static int ChoiceOf(int len);
  static int LengthOf(int choice);
  static void LoadChoice(const eng::PrefsStore& prefs);
  static bool InMatch() { return state.length > 0; }
  // A side's name as its plate shows it ("Me", "CPU"; "P1", "P2" for two players), and with the
  // score and the length in a match ("Me 2/7").
  static std::string PlateName(int side);
  static std::string PlateText(int side);

  // At a game scene's start: the next game of the match under way, or a new match (or a single
  // game) of the chosen length.
  static void BeginGame();
  // What a win over this board is: `winner` has borne off all fifteen.
  static Win KindOf(const BoardPosition& board, int winner);
  static int Points(Win kind, int cube) { return static_cast<int>(kind) * cube; }
  // The pure rules on a state.
  static void StartGame(State& s);
  static bool MayDouble(const State& s, int side);
  static void Doubled(State& s, int taker);  // the double was taken: twice the value, the taker's
  static void EndGame(State& s, int winner, int points);
  static int Needed(const State& s, int side) { return s.length - s.score[static_cast<std::size_t>(side)]; }
  static void ResetStatics();
};

}  // namespace bg
