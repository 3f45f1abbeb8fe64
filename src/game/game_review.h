#pragma once
// A review of recorded games: each game of a match record is played again from the opening
// layout under the record's rules, and every turn of the chosen sides is compared with the best
// play of its roll as the strong player's judgement ranks the plays (game/play_ranking.h).
//
// Figures, in cubeless equity: counting single wins only (2p - 1) for a session of single games,
// where only the winner counts; for a match, where a gammon counts, cubeless money equity from
// the judgement's chances of winning, gammons and backgammons (what gnubg's EMG measures in a
// money game; the match's score and cube are not weighed):
//  - equity lost: the best play's equity minus the played one's, never below 0;
//  - marks, as the usual backgammon programs set them: doubtful from 0.04 lost, bad from 0.08,
//    very bad from 0.16;
//  - error rate of a side: its equity lost in thousandths (milli-equity) per move that had a
//    choice (a roll with one play, or none, is forced and counts for nothing), with a rating
//    word on the usual scale: Supernatural below 2, World class below 5, Expert below 8,
//    Advanced below 12, Intermediate below 18, Casual player below 26, Beginner below 35,
//    Awful above;
//  - side one's chance of winning after every turn, the chart of the game.
// A record can come from anywhere: a move that is not legal where it stands (or a turn that is
// not a whole play of its roll) ends that game's review there, with the reason; what came
// before is kept.

#include <optional>
#include <string>
#include <vector>

#include "game/board_position.h"
#include "game/match_record.h"
#include "game/move_generator.h"

namespace bg {

class GameReview {
 public:
  static constexpr double kDoubtful = 0.04;
  static constexpr double kBad = 0.08;
  static constexpr double kVeryBad = 0.16;
  // How far the review looks (RankPlaysAhead): the `keep` best plays of a roll by the plain
  // judgement and the one played are judged a roll of the other side ahead, and the `deep` best
  // of those and the one played two rolls ahead. Against GNU Backgammon's 2-ply marks
  // (bench/review/gnubg_review.sh) the two rolls find more of its very bad moves than one, at
  // some 40 ms a move on one core.
  // With `gammons` the equity counts gammons (RankPlaysAhead): Of sets it for a match record.
  struct Look {
    int keep{8};
    int deep{3};
    bool gammons{false};
  };

  enum class Mark { None, Doubtful, Bad, VeryBad };

  struct Alternative {
    std::vector<MatchRecord::Move> moves;
    double winChance{0};  // the mover's after the play
    double equity{0};
  };
  struct Move {
    int turn{0};  // the turn's index in the game's record
    int side{0};
    int die1{0}, die2{0};
    BoardPosition before;                 // where the move was chosen
    std::vector<MatchRecord::Move> played;
    double playedChance{0}, playedEquity{0};
    std::vector<Alternative> best;        // the best plays, up to three, best first
    int choices{0};                       // distinct plays of the roll
    double equityLost{0};
    Mark mark{Mark::None};
    bool forced() const { return choices <= 1; }
  };
  struct Side {
    int moves{0};       // reviewed turns
    int unforced{0};    // of them, with a choice
    double equityLost{0};
    int doubtful{0}, bad{0}, veryBad{0};
    // Milli-equity lost per unforced move; 0 without one.
    double ErrorRate() const { return unforced ? 1000.0 * equityLost / unforced : 0.0; }
  };
  struct Game {
    int number{0};   // 1 for the file's first
    int winner{-1};  // as recorded
    std::vector<Move> moves;            // the reviewed sides' turns, in order
    std::vector<double> sideOneChance;  // after each turn played (every side's)
    Side sides[2];
    std::string stopped;  // why the review ended before the record did; empty when it did not
  };

  std::vector<Game> games;
  Side total[2];

  // Reviews every game of `record`; `sides[s]` says whether side s's turns are listed and
  // counted (the chances are always followed).
  static GameReview Of(const MatchRecord& record, Rules rules, const bool sides[2], const Look& look);
  static GameReview Of(const MatchRecord& record, Rules rules, const bool sides[2]);
  // The last turn of `game` (its record so far: a turn under way holds the moves made), judged as
  // Of judges each turn; none when the game has no turn, or its record cannot have been played.
  static std::optional<Move> LastTurn(const MatchRecord::Game& game, Rules rules, const Look& look);
  // Whether a record's review counts gammons: it is of a match longer than one point (in a
  // one-point match, as in single games, a gammon wins no more than a game).
  static bool CountsGammons(const MatchRecord& record) { return record.matchLength > 1; }
  // The rules a record was played under: its "Rules" comment names the standard rules, or not.
  static Rules RulesOf(const MatchRecord& record);
  static Mark MarkFor(double equityLost);
  static const char* MarkWord(Mark mark);  // "", "doubtful", "bad", "very bad"
  static const char* RatingWord(double milliPerMove);
};

}  // namespace bg
