#include "app/records_list.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include "app/analyse.h"
#include "app/application.h"
#include "game/game_review.h"
#include "game/match_record.h"
#include "game/records_folder.h"
#include "platform/log/log.h"

namespace app {

namespace {

// Names, players and comments come from files anyone could have written: every control
// character is shown escaped, so that nothing in a record can move the cursor, retitle the
// terminal or forge a line of the listing.
std::string printable(std::string_view text) { return eng::escapeControlCharacters(text); }

}  // namespace

int printRecords(const std::string& dir, std::ostream& out) {
  namespace fs = std::filesystem;
  const std::string records = (fs::path(dataDirFor(dir)) / "records").string();
  const std::vector<std::string> names = bg::RecordsFolder::MatchFileNames(records);
  if (names.empty()) {
    out << "no records in " << printable(records) << "\n";
    return 0;
  }
  for (const std::string& name : names) {
    out << printable(name);
    bg::RecordsFolder::File file;
    if (!file.Open(records, name)) {
      out << ": not read: " << printable(file.Why()) << "\n";
      continue;
    }
    // Counted as read: a file of any size costs no more than its longest game.
    int wins[2] = {0, 0};
    std::size_t games = 0;
    int points[2] = {0, 0};  // a match's points won by each side
    auto count = [&] {
      for (const auto& g : file.Records().TakeGames()) {
        ++games;
        if (g.winner == 0 || g.winner == 1) {
          ++wins[g.winner];
          points[g.winner] += g.points;
        }
      }
    };
    while (!file.Read(std::size_t{1} << 20)) count();
    count();
    const bg::MatchRecord& record = file.Records().Header();
    if (!file.Records().IsRecord()) {
      out << ": not a match record" << (file.Cut() ? " (in its first 64 MiB)" : "") << "\n";
      continue;
    }
    const std::string mode = record.Comment("PlayMode"), seed = record.Comment("Seed");
    // A match: its length, and after the wins the points each side won.
    out << ": ";
    if (record.matchLength > 0) out << record.matchLength << "-point match, ";
    out << games << (games == 1 ? " game, " : " games, ") << printable(record.players[0]) << " " << wins[0]
        << " - " << wins[1] << " " << printable(record.players[1]);
    if (record.matchLength > 0) out << " (points " << points[0] << " - " << points[1] << ")";
    out << ", mode " << (mode.empty() ? "?" : printable(mode))
        << ", seed " << (seed.empty() ? "?" : printable(seed));
    if (file.Cut()) out << " (only its first " << (bg::RecordsFolder::kMaxFileBytes >> 20) << " MiB were read)";
    out << "\n";
  }
  return 0;
}

int reviewRecord(const std::string& dir, const RecordsOptions& options, std::ostream& out, std::ostream& err) {
  namespace fs = std::filesystem;
  const std::string records = (fs::path(dataDirFor(dir)) / "records").string();
  // Only a name of the folder's listing: a path given here never reaches the file system.
  const std::vector<std::string> names = bg::RecordsFolder::MatchFileNames(records);
  if (std::find(names.begin(), names.end(), options.review) == names.end()) {
    err << "backgammon records: " << printable(options.review) << ": no such record in " << printable(records)
        << " (`backgammon records` lists them)\n";
    return 1;
  }
  bg::RecordsFolder::File file;
  if (!file.Open(records, options.review)) {
    err << "backgammon records: " << printable(options.review) << ": not read: " << printable(file.Why()) << "\n";
    return 1;
  }
  bg::MatchRecord record;
  auto take = [&] {
    for (auto& g : file.Records().TakeGames()) record.games.push_back(std::move(g));
  };
  while (!file.Read(std::size_t{1} << 20)) take();
  take();
  if (!file.Records().IsRecord()) {
    err << "backgammon records: " << printable(options.review) << ": not a match record\n";
    return 1;
  }
  const bg::MatchRecord& header = file.Records().Header();
  record.players[0] = header.players[0];
  record.players[1] = header.players[1];
  record.matchLength = header.matchLength;
  record.comments = header.comments;
  if (options.game != 0) {
    if (options.game < 1 || static_cast<std::size_t>(options.game) > record.games.size()) {
      err << "backgammon records: " << printable(options.review) << " holds " << record.games.size()
          << (record.games.size() == 1 ? " game" : " games") << ", not a game " << options.game << "\n";
      return 1;
    }
    bg::MatchRecord::Game one = std::move(record.games[static_cast<std::size_t>(options.game - 1)]);
    record.games.clear();
    record.games.push_back(std::move(one));
  }
  // Against the computer the person's moves (side one's); a game of two, both sides'.
  const bool sides[2] = {true, header.Comment("PlayMode") != "AI"};
  bg::GameReview review = bg::GameReview::Of(record, bg::GameReview::RulesOf(header), sides);
  if (options.game != 0)
    for (auto& g : review.games) g.number = options.game;
  printReview(out, record, review, sides, options.json, options.review);
  return 0;
}

}  // namespace app
