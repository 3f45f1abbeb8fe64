#include "app/records_list.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include "app/application.h"
#include "game/match_record.h"
#include "game/records_folder.h"

namespace app {

namespace {

// Names, players and comments come from files anyone could have written: every control
// character (C0, DEL, and C1 as UTF-8 writes it) is shown as \xHH, so that nothing in a record
// can move the cursor, retitle the terminal or forge a line of the listing.
std::string printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  auto escaped = [&](unsigned char c) {
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 15];
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) {
      escaped(c);
    } else if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
      escaped(c);
      escaped(static_cast<unsigned char>(text[++i]));
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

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
    auto count = [&] {
      for (const auto& g : file.Records().TakeGames()) {
        ++games;
        if (g.winner == 0 || g.winner == 1) ++wins[g.winner];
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
    out << ": " << games << (games == 1 ? " game, " : " games, ") << printable(record.players[0]) << " " << wins[0]
        << " - " << wins[1] << " " << printable(record.players[1]) << ", mode " << (mode.empty() ? "?" : printable(mode))
        << ", seed " << (seed.empty() ? "?" : printable(seed));
    if (file.Cut()) out << " (only its first " << (bg::RecordsFolder::kMaxFileBytes >> 20) << " MiB were read)";
    out << "\n";
  }
  return 0;
}

}  // namespace app
