#include "app/records_list.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <vector>

#include "app/application.h"
#include "game/match_record.h"

namespace app {

int printRecords(const std::string& dir, std::ostream& out) {
  namespace fs = std::filesystem;
  const fs::path records = fs::path(dataDirFor(dir)) / "records";
  std::vector<fs::path> files;
  std::error_code ec;
  if (fs::is_directory(records, ec))
    for (const auto& entry : fs::directory_iterator(records, ec))
      if (entry.is_regular_file() && entry.path().extension() == ".mat") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    out << "no records in " << records.string() << "\n";
    return 0;
  }
  for (const fs::path& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const auto record = bg::MatchRecord::Parse(text.str());
    out << f.filename().string();
    if (!record) {
      out << ": not a match record\n";
      continue;
    }
    int wins[2] = {0, 0};
    for (const auto& g : record->games)
      if (g.winner == 0 || g.winner == 1) ++wins[g.winner];
    out << ": ";
    // A match: its length and the points each side won, after the count of games.
    int points[2] = {0, 0};
    for (const auto& g : record->games)
      if (g.winner == 0 || g.winner == 1) points[g.winner] += g.points;
    if (record->matchLength > 0) out << record->matchLength << "-point match, ";
    out << record->games.size() << (record->games.size() == 1 ? " game, " : " games, ") << record->players[0]
        << " " << wins[0] << " - " << wins[1] << " " << record->players[1];
    if (record->matchLength > 0) out << " (points " << points[0] << " - " << points[1] << ")";
    out << ", mode "
        << (record->Comment("PlayMode").empty() ? "?" : record->Comment("PlayMode")) << ", seed "
        << (record->Comment("Seed").empty() ? "?" : record->Comment("Seed")) << "\n";
  }
  return 0;
}

}  // namespace app
