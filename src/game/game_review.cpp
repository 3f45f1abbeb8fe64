/*
 * Replays a game's recorded turns on one board from the opening layout and grades them against the
 * ranked plays of each roll. For each turn, playTurn checks the moves against the move generator
 * and advances the board, then Judge looks the resulting position up among the ranked plays. The
 * board is carried from turn to turn, so turns must be taken in order and a turn that cannot be
 * followed ends that game's replay. Whole records are tallied per game and in total, while a
 * single last turn goes through the same two steps with the earlier turns only replayed.
 */
#include "game/game_review.h"

#include <algorithm>
#include <optional>

#include "game/play_ranking.h"

namespace bg {

namespace {

// A double gives four equal values, so 3 and 3 become 3, 3, 3, 3 and up to four moves can be
// matched against them.
MoveGenerator::Dice diceOf(int d1, int d2) {
  return d1 == d2 ? MoveGenerator::Dice::Of({d1, d1, d1, d1}) : MoveGenerator::Dice::Of({d1, d2});
}

bool gameOver(const BoardPosition& b) {
  return b.at(0, BoardPosition::kOff) >= 15 || b.at(1, BoardPosition::kOff) >= 15;
}

// Plays the recorded moves of one turn; false, with the reason, when one of them is not legal.
bool playTurn(BoardPosition& b, const MatchRecord::Turn& t, Rules rules, std::vector<MoveGenerator::Move>& played,
              std::string& why) {
  // On failure the board and the played list keep the moves already applied, so callers stop
  // following the game there.
  MoveGenerator::Dice dice = diceOf(t.die1, t.die2);
  for (std::size_t i = 0; i < t.moves.size(); ++i) {
    const MatchRecord::Move& m = t.moves[i];
    // Listed afresh for each move, because the move before it changed both the board and the
    // values left.
    const auto legal = MoveGenerator::LegalMoves(b, t.side, dice, rules);
    const MoveGenerator::Move* pick = nullptr;
    // With a checker on point 4 borne off and both 4 and 6 listed, the 4 is picked whichever comes
    // first, which leaves the 6 for the next move.
    for (const auto& l : legal) {
      if (l.from != m.from || l.to != m.to) continue;
      // The value that covers the distance exactly, else (a bear-off with a higher one) the
      // last that reaches, as a press on the tray uses.
      if (!pick || l.die == m.from - m.to) pick = &l;
    }
    if (!pick) {
      why = MatchRecord::MovesText({m}) + " is not a legal move there";
      return false;
    }
    played.push_back(*pick);
    MoveGenerator::Apply(b, t.side, *pick);
    dice = dice.without(pick->die);
    // Catches only moves recorded past the turn's end. A turn that stops too early passes here and
    // is turned down by Judge.
    if (i + 1 < t.moves.size() && !MoveGenerator::TurnContinues(b, t.side, dice, rules)) {
      why = "the turn goes on after it has ended";
      return false;
    }
  }
  return true;
}

// The review of one turn played from `before` to `after` with `played`; none when `after` is
// not a whole play of the roll.
std::optional<GameReview::Move> Judge(const BoardPosition& before, const MatchRecord::Turn& t, const BoardPosition& after,
                                      const std::vector<MoveGenerator::Move>& played, Rules rules,
                                      const GameReview::Look& look) {
  const auto plays =
      RankPlaysAhead(before, t.side, diceOf(t.die1, t.die2), rules, look.keep, &after, look.deep, look.gammons);
  // Plays are compared by the position they reach, so the same dice played in another order count
  // as the same play.
  const auto it = std::find_if(plays.begin(), plays.end(), [&](const RankedPlay& p) { return p.result == after; });
  if (it == plays.end()) return std::nullopt;
  GameReview::Move m;
  m.side = t.side;
  m.die1 = t.die1;
  m.die2 = t.die2;
  m.before = before;
  m.played = PlayMoves(before, t.side, played);
  m.playedChance = it->winChance;
  m.playedEquity = it->equity;
  for (std::size_t k = 0; k < plays.size() && k < 3; ++k)
    m.best.push_back({PlayMoves(before, t.side, plays[k].moves), plays[k].winChance, plays[k].equity});
  m.choices = static_cast<int>(plays.size());
  // The list is best first, so its front is the yardstick: 0.30 against a played 0.21 loses 0.09,
  // which marks the move bad.
  m.equityLost = std::max(0.0, plays.front().equity - it->equity);
  m.mark = m.forced() ? GameReview::Mark::None : GameReview::MarkFor(m.equityLost);
  return m;
}

}  // namespace

// Earlier turns are replayed without being judged. A record whose last entry is a cube action
// gives none, since the loop then runs out without reaching a final checker turn.
std::optional<GameReview::Move> GameReview::LastTurn(const MatchRecord::Game& game, Rules rules, const Look& look) {
  BoardPosition b = BoardPosition::Opening();
  for (std::size_t ti = 0; ti < game.turns.size(); ++ti) {
    const MatchRecord::Turn& t = game.turns[ti];
    if (t.cube != MatchRecord::Cube::kNone) continue;
    if (gameOver(b) || (t.side != 0 && t.side != 1)) return std::nullopt;
    const BoardPosition before = b;
    std::vector<MoveGenerator::Move> played;
    std::string why;
    if (!playTurn(b, t, rules, played, why)) return std::nullopt;
    if (ti + 1 < game.turns.size()) continue;
    std::optional<Move> m = Judge(before, t, b, played, rules, look);
    if (m) m->turn = static_cast<int>(ti);
    return m;
  }
  return std::nullopt;
}

// Searching backwards from position 0 tests the start of the text only. Text that starts
// otherwise, or is empty, means the simplified rules.
Rules GameReview::RulesOf(const MatchRecord& record) {
  return record.Comment("Rules").rfind("standard", 0) == 0 ? Rules::kStandard : Rules::kSimplified;
}

// Tested from the worst down with inclusive bounds, so a loss of exactly 0.08 is already bad.
GameReview::Mark GameReview::MarkFor(double lost) {
  return lost >= kVeryBad ? Mark::VeryBad : lost >= kBad ? Mark::Bad : lost >= kDoubtful ? Mark::Doubtful : Mark::None;
}

const char* GameReview::MarkWord(Mark mark) {
  switch (mark) {
    case Mark::Doubtful: return "doubtful";
    case Mark::Bad: return "bad";
    case Mark::VeryBad: return "very bad";
    case Mark::None: break;
  }
  return "";
}

// Each bound belongs to the next word, so 5.0 is "Expert". A side without an unforced move has the
// rate 0 and so reads "Supernatural" too.
const char* GameReview::RatingWord(double r) {
  return r < 2 ? "Supernatural" : r < 5 ? "World class" : r < 8 ? "Expert" : r < 12 ? "Advanced"
       : r < 18 ? "Intermediate" : r < 26 ? "Casual player" : r < 35 ? "Beginner" : "Awful";
}

GameReview GameReview::Of(const MatchRecord& record, Rules rules, const bool sides[2]) {
  return Of(record, rules, sides, Look{});
}

GameReview GameReview::Of(const MatchRecord& record, Rules rules, const bool sides[2], const Look& asked) {
  Look look = asked;
  // Only ever switches gammons on: a caller that asked for them keeps them for single games as
  // well.
  look.gammons = look.gammons || CountsGammons(record);
  GameReview review;
  for (std::size_t g = 0; g < record.games.size(); ++g) {
    const MatchRecord::Game& recorded = record.games[g];
    Game game;
    game.number = static_cast<int>(g) + 1;
    game.winner = recorded.winner;
    BoardPosition b = BoardPosition::Opening();
    for (std::size_t ti = 0; ti < recorded.turns.size(); ++ti) {
      const MatchRecord::Turn& t = recorded.turns[ti];
      // A match's cube actions move no checker: nothing to review.
      if (t.cube != MatchRecord::Cube::kNone) continue;
      // Counts from 1 and includes cube actions, whereas the stored turn index counts from 0: the
      // fifth entry is "turn 5" here and 4 there.
      const std::string where = "turn " + std::to_string(ti + 1) + ": ";
      if (gameOver(b)) {
        game.stopped = where + "the game was already over";
        break;
      }
      if (t.side != 0 && t.side != 1) {
        game.stopped = where + "no side";
        break;
      }
      const BoardPosition before = b;
      std::vector<MoveGenerator::Move> played;
      std::string why;
      if (!playTurn(b, t, rules, played, why)) {
        game.stopped = where + why;
        break;
      }
      // A side not reviewed is followed for the chart only: its played move alone is looked at.
      std::optional<Move> judged = Judge(before, t, b, played, rules, sides[t.side] ? look : Look{0, 0, look.gammons});
      if (!judged) {
        game.stopped = where + "\"" + MatchRecord::MovesText(t.moves) + "\" is not a whole play of " +
                       std::to_string(t.die1) + std::to_string(t.die2);
        break;
      }
      Move& m = *judged;
      m.turn = static_cast<int>(ti);
      // The judged chance is the mover's, so side two at 0.7 is stored as 0.3. It is added before
      // the skip below, or the chart would miss the turns of a side not reviewed.
      game.sideOneChance.push_back(t.side == 0 ? m.playedChance : 1.0 - m.playedChance);
      if (!sides[t.side]) continue;
      // The game's figures and the record's totals are updated together. A forced turn counts as a
      // move but leaves the rest alone, and a very bad move is not also counted as bad.
      for (Side* s : {&game.sides[t.side], &review.total[t.side]}) {
        ++s->moves;
        if (m.forced()) continue;
        ++s->unforced;
        s->equityLost += m.equityLost;
        s->doubtful += m.mark == Mark::Doubtful;
        s->bad += m.mark == Mark::Bad;
        s->veryBad += m.mark == Mark::VeryBad;
      }
      // Must stay last, because m refers to the object moved from here.
      game.moves.push_back(std::move(*judged));
    }
    // Also reached after a break, so a stopped game keeps its place and games line up with those
    // of the record.
    review.games.push_back(std::move(game));
  }
  return review;
}

}  // namespace bg
