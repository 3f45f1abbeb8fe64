#pragma once
// A record of games in the plain-text match format (.mat) that backgammon programs import:
//
//   ; [Seed "7"]                          comment lines: ; [Key "value"]
//   ; [PlayMode "AI"]
//
//    0 point match                        a session of single games, no match score
//                                         (a match: " 7 point match", the score before each game
//                                         on its names line, the cube actions in the columns:
//                                         "Doubles => 2", "Takes", "Drops", "Wins 2 points")
//
//    Game 1
//    Player : 0                        Computer : 0
//     1)                                31: 8/5 6/5
//     2) 64: 24/18 13/9                 52: 13/8* 13/11
//     ...
//    41) 61: 6/off 1/off                 (a line ends when both sides have played)
//         Wins 1 point                  in the winner's column
//
// Side one plays the left column, side two the right. Each side writes its moves in its own
// numbering (24 the farthest point, 1 the last), "bar" for the bar and "off" for the tray; "*"
// marks a hit. The dice are written as rolled: for the opening roll, side one's die first. A
// turn lists the moves as they were played under this game's rules, so a turn may use fewer
// values than a program keeping the standard rules would require, and a bear-off may use a value
// higher than needed while checkers stand on higher points.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bg {

class MatchRecord {
 public:
  struct Move {
    int from{0};  // the mover's own point; 25 the bar
    int to{0};    // the mover's own point; 0 off
    bool hit{false};
    bool operator==(const Move&) const = default;
  };
  // A cube action takes a turn's place in its side's column, without dice.
  enum class Cube { kNone, kDouble, kTake, kDrop };
  struct Turn {
    int side{0};  // 0 side one, 1 side two
    int die1{0}, die2{0};
    std::vector<Move> moves;
    Cube cube{Cube::kNone};
    int cubeValue{0};  // a double's new value
    bool operator==(const Turn&) const = default;
  };
  struct Game {
    std::vector<Turn> turns;
    int winner{-1};  // -1 while unfinished
    int points{1};   // what the winner won
    int score[2]{0, 0};  // the match score before the game
    bool operator==(const Game&) const = default;
  };

  std::string players[2]{"Player1", "Player2"};
  int matchLength{0};  // 0: a session of single games
  std::vector<std::pair<std::string, std::string>> comments;  // ; [Key "value"]
  std::vector<Game> games;

  // The file's header: the comment lines and the match-length line.
  std::string HeaderText() const;
  // One game's block, numbered `number` (1 for the first game of the file).
  std::string GameText(const Game& game, int number) const;
  std::string ToText() const;
  // Parses a record written by ToText (or by another program in the same format). Returns
  // nothing when the text is not a match record at all; unreadable moves are skipped.
  static std::optional<MatchRecord> Parse(const std::string& text);
  // A turn's moves in point notation as the file writes them ("24/18 13/11*", "bar/20",
  // "6/off"); empty for a turn without moves.
  static std::string MovesText(const std::vector<Move>& moves);
  // The value of a comment key, or empty.
  std::string Comment(const std::string& key) const;

  // Parse a line at a time, for a file read in pieces: it holds only the game being read and
  // the games finished since the last TakeGames(), so a file of any length costs no more memory
  // than its longest game. Line by line, then Finish(), it gives what Parse gives.
  class Reader;
};

class MatchRecord::Reader {
 public:
  // One line, without its '\n'.
  void Line(std::string_view line);
  // The end of the text: the game being read is finished.
  void Finish();
  // The games finished so far (a game ends where the next begins, or at Finish()).
  std::vector<Game> TakeGames();
  bool IsRecord() const { return sawMatch_; }
  // The players (of the last game's heading) and the comments read so far; no games.
  const MatchRecord& Header() const { return record_; }

 private:
  MatchRecord record_;
  std::optional<Game> current_;
  std::vector<Game> finished_;
  bool sawMatch_{false};
  bool wantPlayers_{false};
};

}  // namespace bg
