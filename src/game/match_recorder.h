#pragma once
// Keeps the record of the game being played and, when a side wins, appends it to this run's
// match file in <records directory>/ (see MatchRecord for the format). The game reports to it
// at three places: the roll has been handed to the side to move (OnRoll), a click on a
// highlighted point sends a checker off (OnMove), a tray reaches fifteen (OnWin).
//
// Setting: `recordsDirectory`, set by the application at start to <data dir>/records. Empty
// (the default, and in tests) means no records are written; so does a directory that cannot
// be created or used (a link, another user's) or a file that cannot be created (the game goes
// on, a warning says why). The folder is created private (0700), the files 0600.
// The run's file is named once, at the first finished game: <UTC date>-<time>[-<n>].mat, a name
// that is free in every form (a link or a loop under it counts as taken); it is created inside
// the folder, never through a link, and kept open for the run's later games. A game under other
// rules than the file's (the rules option changed) starts a new file, and so does every new
// match (a match file holds one match, its length in the header).
// Nothing here throws into the frame: a game whose record cannot be written (a full disk) costs
// that record only, with a warning; the file is cut back to its last whole game.

#include <string>
#include <vector>

#include "game/app_controller_back_gammon.h"
#include "game/dice_statistics.h"
#include "game/match_record.h"
#include "game/move_generator.h"

namespace bg {

class MatchRecorder {
 public:
  using PlayerTurn = AppController_BackGammon::PlayerTurn;

  inline static std::string recordsDirectory{};
  // Written into every file's comment lines.
  inline static std::string seedText{};
  // The names written for side one and side two; empty: "Player" and "Computer" against the
  // computer, "Player1" and "Player2" for two players.
  inline static std::string playerNames[2]{};

  // `dice` as rolled; `opening` for the opening roll, which starts a new game record.
  static void OnRoll(PlayerTurn turn, const std::vector<int>& dice, bool opening);
  // A move of `sideOne`'s checker from board position `fromId` (0..23, or the side's bar entry
  // -1 / 24) to board id `toId` (0..23) or the tray (`toTray`), hitting a lone checker or not.
  static void OnMove(bool sideOne, int fromId, int toId, bool toTray, bool hit);
  // A game taken up from where it was left (resumed): its beginning is not in the record, so
  // nothing of it is recorded, and the record of the game before gets none of its turns.
  static void OnResume();
  // A move taken back: the current turn keeps only its first `count` moves.
  static void TakeBackMovesTo(std::size_t count);
  // `points` as the game's result counts them (1 for a single game).
  static void OnWin(bool sideOne, int points = 1);
  // A cube action of `sideOne`'s side: a double (to `value`), a take or a drop.
  static void OnCube(bool sideOne, MatchRecord::Cube action, int value = 0);

  // The dice of the games finished in this run, counted as each ended, and how many there were.
  // Only the counts are kept, not the games: a session of thousands of games must not grow.
  static const DiceStatistics& SessionDice() { return sessionDice_; }
  static int GamesFinished() { return finished_; }
  // The record of the game under way (or of the last one, once it has ended): the scene shows
  // its last turn.
  static const MatchRecord::Game& CurrentGame() { return game_; }
  // How many games have begun (opening rolls) in this run: a scene that remembers it at its
  // start can tell a record of its own game from that of an earlier scene.
  static int GamesStarted() { return started_; }
  // The run's match file, once one has been written; empty before.
  static const std::string& CurrentFile() { return file_; }
  // The names (in the records folder) of every match file this run has begun.
  static const std::vector<std::string>& OwnFiles() { return ownFiles_; }
  // The dice of the games of this run that reached its files.
  static const DiceStatistics& WrittenDice() { return writtenDice_; }
  static int GamesWritten() { return written_; }
  // How many finished games could not be written (the disk, not the folder's rules, refused).
  static int WriteFailures() { return writeFailures_; }
  static void ResetStatics();

 private:
  static void Append(const MatchRecord::Game& game);
  static void CloseFile();
  inline static MatchRecord::Game game_{};
  inline static bool inGame_{false};
  inline static DiceStatistics sessionDice_{};
  inline static int finished_{0};
  inline static std::string file_{};
  inline static std::vector<std::string> ownFiles_{};
  inline static Rules fileRules_{Rules::kSimplified};
  inline static int inFile_{0};   // games in the current file
  inline static int fileLength_{0};  // the match length of the current file
  inline static int fileMatch_{0};   // MatchPlay::matchesBegun when the current file was begun
  inline static int written_{0};  // games written this run, in all its files
  inline static int fd_{-1};
  inline static int writeFailures_{0};
  inline static DiceStatistics writtenDice_{};
  inline static int started_{0};
};

}  // namespace bg
