/*
 * Turns a match file into a printed review of its games. The text goes from a size-capped read
 * through the record parser to the reviewer, and the finished review is then written either as
 * lines for people or as one JSON object. Both printers only format what the review already holds,
 * so judgements and thresholds come from GameReview and cannot differ between the two forms. The
 * printing entry point takes a ready record and review, so it can be called without reading a
 * file.
 */
#include "app/analyse.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <ostream>

#include "app/regular_file.h"
#include "game/game_review.h"
#include "game/match_record.h"
#include "platform/core/json_writer.h"

namespace app {

namespace {

using bg::GameReview;
using bg::MatchRecord;

// A regular file of at most the cap, opened without blocking so that a FIFO with no writer
// cannot hang the command.
bool readMatchFile(const std::string& path, std::string& body, std::string& why) {
  // The callback words the refusal from the file's mode, so a folder gets its own message and
  // other kinds share one. The shift by 20 turns the byte cap into MiB for the message: 2 << 20
  // bytes reads as 2.
  return readRegularFileUpTo(
      path, kMaxMatchFileBytes,
      [](mode_t mode) -> std::string {
        return S_ISDIR(mode) ? "it is a folder, not a file" : "it is not a regular file";
      },
      "it is larger than the " + std::to_string(kMaxMatchFileBytes >> 20) + " MiB a match file may hold", body, why);
}

// Names from a file go to a terminal: control bytes are shown as '?'.
std::string printable(const std::string& s) {
  std::string out = s;
  // The cast matters where char is signed: a byte such as 0xC3 would be negative, compare below
  // 0x20 and be replaced. With it, bytes from 0x80 up pass unchanged, so UTF-8 names stay
  // readable.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

std::string fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// What the equity of a record's review counts.
const char* equityWords(const MatchRecord& record) {
  return GameReview::CountsGammons(record) ? "cubeless money equity, a gammon 2 and a backgammon 3"
                                           : "cubeless, single wins only";
}

// An empty list is a turn on which nothing was played; the words keep the text line from ending at
// the dice.
std::string movesOrNone(const std::vector<MatchRecord::Move>& m) {
  return m.empty() ? "(no move)" : MatchRecord::MovesText(m);
}

// Side one's chance after each turn as rows of a small chart: a column per turn, five rows of
// 20 % each, the top row first.
void chart(std::ostream& out, const std::vector<double>& chances) {
  if (chances.empty()) return;
  out << "  side one's chance of winning after each turn:\n";
  for (int row = 4; row >= 0; --row) {
    // Only the top and bottom rows are labelled; each label is four characters wide so that the
    // bars line up.
    out << "  " << (row == 4 ? "100%" : row == 0 ? "  0%" : "    ") << " |";
    // A row is filled when the chance is strictly above its lower edge. A chance of 0.5 gives 2.5,
    // which fills rows 0, 1 and 2; a chance of 0 leaves its column blank.
    for (double c : chances) out << (c * 5.0 > row ? '#' : ' ');
    out << "\n";
  }
}

void sideLine(std::ostream& out, const std::string& name, const GameReview::Side& s) {
  // The rating word is taken from the unrounded rate, so near a boundary it may seem not to match
  // the one decimal printed.
  out << "  " << name << ": " << s.moves << " moves, " << s.unforced << " with a choice, error rate "
      << fixed(s.ErrorRate(), 1) << " mEq/move (" << GameReview::RatingWord(s.ErrorRate()) << "), " << s.doubtful
      << " doubtful, " << s.bad << " bad, " << s.veryBad << " very bad\n";
}

void printText(std::ostream& out, const MatchRecord& record, const GameReview& review, const bool sides[2]) {
  const std::string names[2] = {printable(record.players[0]), printable(record.players[1])};
  out << "equity: " << equityWords(record) << "; win: the mover's chance after the move; marks from "
      << GameReview::kDoubtful << " (doubtful), "
      << GameReview::kBad << " (bad), " << GameReview::kVeryBad << " (very bad) lost\n";
  for (const auto& g : review.games) {
    out << "\nGame " << g.number << ": " << names[0] << " - " << names[1];
    // Any winner other than 0 or 1 means there is none to name; the test also keeps the index
    // within the two names.
    if (g.winner == 0 || g.winner == 1) out << ", won by " << names[g.winner];
    out << "\n";
    for (const auto& m : g.moves) {
      out << "  " << (m.turn + 1) << ") " << names[m.side] << " " << m.die1 << m.die2 << ": " << movesOrNone(m.played);
      // A forced move has no choice to judge, so its line ends here without loss, mark or chance.
      if (m.forced()) {
        out << "  (forced)\n";
        continue;
      }
      out << "  lost " << fixed(m.equityLost, 3);
      if (m.mark != GameReview::Mark::None) out << "  " << GameReview::MarkWord(m.mark);
      // The best play is named only when something was lost. This relies on the review giving at
      // least one entry in best for such a move, since front() on an empty list is undefined.
      if (m.equityLost > 0) out << "  best " << movesOrNone(m.best.front().moves);
      out << "  (win " << fixed(100.0 * m.playedChance, 1) << "%)\n";
    }
    if (!g.stopped.empty()) out << "  review stopped at " << printable(g.stopped) << "\n";
    chart(out, g.sideOneChance);
    // Sides that were not reviewed get no summary line, here and in the totals.
    for (int s = 0; s < 2; ++s)
      if (sides[s]) sideLine(out, names[s], g.sides[s]);
  }
  out << "\nAll games:\n";
  for (int s = 0; s < 2; ++s)
    if (sides[s]) sideLine(out, names[s], review.total[s]);
}

void sideJson(eng::JsonWriter& j, const GameReview::Side& s) {
  j.beginObject();
  j.key("moves").integer(s.moves);
  j.key("unforced").integer(s.unforced);
  j.key("equityLost").fixed(s.equityLost, 4);
  j.key("errorRate").fixed(s.ErrorRate(), 2);
  j.key("rating").string(GameReview::RatingWord(s.ErrorRate()));
  j.key("doubtful").integer(s.doubtful);
  j.key("bad").integer(s.bad);
  j.key("veryBad").integer(s.veryBad);
  j.endObject();
}

// Unlike the text form, an empty play gets no "(no move)" here; the string is whatever MovesText
// gives for an empty list.
void movesJson(eng::JsonWriter& j, const std::vector<MatchRecord::Move>& m) { j.string(MatchRecord::MovesText(m)); }

void printJson(std::ostream& out, const MatchRecord& record, const GameReview& review, const bool sides[2],
               const std::string& file) {
  eng::JsonWriter j;
  j.beginObject();
  j.key("file").string(file);
  j.key("players").beginArray().string(record.players[0]).string(record.players[1]).endArray();
  j.key("equity").string(equityWords(record));
  // Both sides' figures are written below whatever these flags say, so a reader needs them to tell
  // which side was reviewed.
  j.key("reviewed").beginArray().boolean(sides[0]).boolean(sides[1]).endArray();
  j.key("thresholds").beginObject();
  j.key("doubtful").number(GameReview::kDoubtful);
  j.key("bad").number(GameReview::kBad);
  j.key("veryBad").number(GameReview::kVeryBad);
  j.endObject();
  j.key("games").beginArray();
  for (const auto& g : review.games) {
    j.beginObject();
    j.key("number").integer(g.number);
    j.key("winner");
    // The key is written in either case, with null for no winner, so each game object has the same
    // shape; mark and stopped do likewise.
    if (g.winner == 0 || g.winner == 1) j.integer(g.winner); else j.null();
    j.key("moves").beginArray();
    for (const auto& m : g.moves) {
      j.beginObject();
      // Turns count from zero in the review and from one in the output, as in the text form; side
      // stays 0 or 1.
      j.key("turn").integer(m.turn + 1);
      j.key("side").integer(m.side);
      j.key("dice").beginArray().integer(m.die1).integer(m.die2).endArray();
      j.key("played");
      movesJson(j, m.played);
      j.key("forced").boolean(m.forced());
      j.key("choices").integer(m.choices);
      j.key("equityLost").fixed(m.equityLost, 4);
      j.key("mark");
      if (m.mark == GameReview::Mark::None) j.null(); else j.string(GameReview::MarkWord(m.mark));
      j.key("winChance").fixed(m.playedChance, 4);
      j.key("best").beginArray();
      // The whole list of best plays is written, where the text form shows only the first.
      for (const auto& a : m.best) {
        j.beginObject();
        j.key("moves");
        movesJson(j, a.moves);
        j.key("winChance").fixed(a.winChance, 4);
        j.key("equity").fixed(a.equity, 4);
        j.endObject();
      }
      j.endArray();
      j.endObject();
    }
    j.endArray();
    j.key("sideOneChance").beginArray();
    for (double c : g.sideOneChance) j.fixed(c, 4);
    j.endArray();
    j.key("sides").beginArray();
    sideJson(j, g.sides[0]);
    sideJson(j, g.sides[1]);
    j.endArray();
    j.key("stopped");
    if (g.stopped.empty()) j.null(); else j.string(g.stopped);
    j.endObject();
  }
  j.endArray();
  j.key("total").beginArray();
  sideJson(j, review.total[0]);
  sideJson(j, review.total[1]);
  j.endArray();
  j.endObject();
  out << j.text() << "\n";
}

}  // namespace

// Both failures return 1 before anything reaches out, so a caller reading the JSON never gets part
// of an object from them. The rules come from the record itself through RulesOf, not from the
// player's stored option.
int runAnalyse(const AnalyseOptions& options, std::ostream& out, std::ostream& err) {
  std::string body, why;
  if (!readMatchFile(options.file, body, why)) {
    err << "backgammon analyse: " << printable(options.file) << ": " << why << "\n";
    return 1;
  }
  const auto record = MatchRecord::Parse(body);
  if (!record) {
    err << "backgammon analyse: " << printable(options.file) << ": not a match record\n";
    return 1;
  }
  const bool both[2] = {true, true};
  const GameReview review = GameReview::Of(*record, GameReview::RulesOf(*record), both);
  printReview(out, *record, review, both, options.json, options.file);
  return 0;
}

void printReview(std::ostream& out, const MatchRecord& record, const GameReview& review, const bool sides[2], bool json,
                 const std::string& file) {
  if (json)
    printJson(out, record, review, sides, file);
  else
    printText(out, record, review, sides);
}

}  // namespace app
