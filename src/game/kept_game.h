#pragma once
// A game left with the back key while under way, kept in the data folder so that the
// mode-selection screen can offer to resume it: one file per play mode,
// "<directory>/kept-game-<mode>.txt", replaced whole (written aside, flushed, renamed: a run
// stopped at any moment leaves the old game or the new one, never a mix) and private to the
// user like the game's other files.
//
// The file, line by line:
//   backgammon kept game 1 | 2         2: a game of a match, with the two lines at the end
//   mode AI | MULTI_PLAYER
//   turn PLAYER_1 | PLAYER_2 | AI        the side holding the turn
//   roll                                 it is still to roll, or
//   dice [v ...]                         it has rolled and these values are left to play (none:
//                                        its turn is played and the next one starts)
//   side1 c0 c1 ... c25                  side one's checkers on its own points 0 (borne off)
//   side2 c0 c1 ... c25                  .. 25 (the bar); side two's likewise
//   match L s1 s2 g c p                  (2 only) the length, the score before this game, the
//                                        games begun, 1 when this is the Crawford game, 1 when
//                                        the Crawford game has come
//   cube V middle | side1 | side2        (2 only) the cube's value and who holds it
// A single game is written as version 1, as it always was, so that a file of either version
// reads the same in every build that knows it.
// Anything else (another first line, a value out of range, a side without fifteen checkers, a
// point holding both sides, a turn that is not the mode's, a score or cube no match can have)
// makes the file damaged: it is ignored, and the log says why. Nothing of it is ever trusted beyond these checks.
//
// Setting: `directory`, set by the application to its data folder; empty (the default, and in
// tests unless set) means nothing is kept.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/app_controller_back_gammon.h"
#include "game/board_position.h"
#include "game/match_play.h"

namespace bg {

class KeptGame {
 public:
  using PlayMode = AppController_BackGammon::PlayMode;
  using PlayerTurn = AppController_BackGammon::PlayerTurn;

  struct State {
    PlayMode mode{PlayMode::AI};
    PlayerTurn turn{PlayerTurn::PLAYER_1};
    bool rolled{false};     // false: the side is still to roll
    std::vector<int> dice;  // when rolled: the values left
    BoardPosition position;
    std::optional<MatchState> match;  // a game of a match: the match as it stands
    bool operator==(const State&) const = default;
  };

  inline static std::string directory{};
  // Set by Resume on the mode-selection screen; the game scene that starts next takes it.
  inline static bool resumeRequested{false};

  static std::string Text(const State& state);
  // The state a text describes, or nothing with `why` saying what is wrong.
  static std::optional<State> Parse(std::string_view text, std::string& why);

  // The match's two lines into `m`; empty when valid, else what is wrong.
  static std::string ParseMatch(std::string_view matchLine, std::string_view cubeLine, MatchState& m);
  static std::string FileFor(PlayMode mode);
  // Keeps the state (replacing the mode's kept game); false, logged, when it cannot.
  static bool Save(const State& state);
  // The mode's kept game; nothing when there is none or it is damaged (logged).
  static std::optional<State> Load(PlayMode mode);
  // The match length of the mode's kept game (0: a single game); nothing when none can be read.
  static std::optional<int> ResumeLength(PlayMode mode);
  // The match length the game about to start plays: the stored (or forced) choice, or, for a
  // game being resumed, that of the match it was kept with. The game scene is built for it.
  static void ChooseMatchLength(const eng::PrefsStore& prefs, PlayMode mode);
  static bool Exists(PlayMode mode);
  static void Discard(PlayMode mode);
  static void ResetStatics();
};

}  // namespace bg
