#include "game/match_record.h"

#include <cctype>
#include <sstream>

namespace bg {

namespace {

constexpr int kColumn = 33;  // where the right column starts on a move line

std::string pointText(int p) { return p == 25 ? "bar" : p == 0 ? "off" : std::to_string(p); }

std::string turnText(const MatchRecord::Turn& t) {
  switch (t.cube) {
    case MatchRecord::Cube::kDouble: return "Doubles => " + std::to_string(t.cubeValue);
    case MatchRecord::Cube::kTake: return " Takes";
    case MatchRecord::Cube::kDrop: return " Drops";
    case MatchRecord::Cube::kNone: break;
  }
  std::string s = std::to_string(t.die1) + std::to_string(t.die2) + ":";
  if (!t.moves.empty()) s += " " + MatchRecord::MovesText(t.moves);
  return s;
}

std::string padTo(std::string s, std::size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  else s += ' ';
  return s;
}

// "13/8*" -> move; "bar" and "off" (or 25 and 0) accepted. Returns false for anything else.
bool parseMove(std::string_view tok, MatchRecord::Move& m) {
  const auto slash = tok.find('/');
  if (slash == std::string_view::npos) return false;
  std::string_view a = tok.substr(0, slash), b = tok.substr(slash + 1);
  m.hit = !b.empty() && b.back() == '*';
  if (m.hit) b.remove_suffix(1);
  auto point = [](std::string_view s, int& out) {
    if (s == "bar") return out = 25, true;
    if (s == "off") return out = 0, true;
    if (s.empty() || s.size() > 2) return false;
    out = 0;
    for (char c : s) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
      out = out * 10 + (c - '0');
    }
    return out >= 0 && out <= 25;
  };
  return point(a, m.from) && point(b, m.to);
}

// "64:" -> dice.
bool parseDice(std::string_view tok, int& d1, int& d2) {
  if (tok.size() != 3 || tok[2] != ':' || tok[0] < '1' || tok[0] > '6' || tok[1] < '1' || tok[1] > '6') return false;
  d1 = tok[0] - '0';
  d2 = tok[1] - '0';
  return true;
}

std::string trim(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  const auto b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// One column of a move line, as its words: a turn ("64:" "13/7" "8/7"), a win, or nothing.
void parseColumn(const std::vector<std::string_view>& words, int side, MatchRecord::Game& game) {
  if (words.empty()) return;
  if (words[0] == "Wins") {
    game.winner = side;
    if (words.size() > 1) {
      int points = 0;
      for (char ch : words[1]) {
        if (!std::isdigit(static_cast<unsigned char>(ch)) || points > 100000) return;
        points = points * 10 + (ch - '0');
      }
      if (points > 0) game.points = points;
    }
    return;
  }
  MatchRecord::Turn t;
  t.side = side;
  if (words[0] == "Doubles" || words[0] == "Takes" || words[0] == "Drops") {
    t.cube = words[0] == "Doubles" ? MatchRecord::Cube::kDouble
             : words[0] == "Takes" ? MatchRecord::Cube::kTake
                                   : MatchRecord::Cube::kDrop;
    // "Doubles => 4"
    if (t.cube == MatchRecord::Cube::kDouble && words.size() > 2)
      for (char ch : words[2]) {
        if (!std::isdigit(static_cast<unsigned char>(ch)) || t.cubeValue > 100000) break;
        t.cubeValue = t.cubeValue * 10 + (ch - '0');
      }
    game.turns.push_back(std::move(t));
    return;
  }
  if (!parseDice(words[0], t.die1, t.die2)) return;
  for (std::size_t i = 1; i < words.size(); ++i) {
    MatchRecord::Move m;
    if (parseMove(words[i], m)) t.moves.push_back(m);
  }
  game.turns.push_back(std::move(t));
}

// Appends the words of `tok`, split at any white space (a token of the line is split at spaces
// and tabs only).
void appendWords(std::string_view tok, std::vector<std::string_view>& out) {
  std::size_t k = 0;
  while (k < tok.size()) {
    while (k < tok.size() && std::isspace(static_cast<unsigned char>(tok[k]))) ++k;
    std::size_t e = k;
    while (e < tok.size() && !std::isspace(static_cast<unsigned char>(tok[e]))) ++e;
    if (e > k) out.push_back(tok.substr(k, e - k));
    k = e;
  }
}

}  // namespace

std::string MatchRecord::MovesText(const std::vector<Move>& moves) {
  std::string s;
  for (const Move& m : moves) {
    if (!s.empty()) s += ' ';
    s += pointText(m.from) + "/" + pointText(m.to) + (m.hit ? "*" : "");
  }
  return s;
}

std::string MatchRecord::Comment(const std::string& key) const {
  for (const auto& [k, v] : comments)
    if (k == key) return v;
  return "";
}

std::string MatchRecord::HeaderText() const {
  std::string s;
  for (const auto& [k, v] : comments) s += "; [" + k + " \"" + v + "\"]\n";
  s += "\n " + std::to_string(matchLength) + " point match\n";
  return s;
}

std::string MatchRecord::GameText(const Game& game, int number) const {
  std::string s = "\n Game " + std::to_string(number) + "\n";
  s += " " + padTo(players[0] + " : " + std::to_string(game.score[0]), kColumn - 1) + players[1] + " : " +
       std::to_string(game.score[1]) + "\n";
  // Lines pair a side-one turn with the side-two turn after it; when side two moves first (or
  // twice in a row, which never happens in play) its turn gets a line of its own.
  int line = 0;
  std::size_t i = 0;
  auto prefix = [&] {
    char buf[16];  // room for any int: the compiler cannot know a game has few lines
    std::snprintf(buf, sizeof buf, "%3d) ", ++line);
    return std::string(buf);
  };
  std::string last;
  int lastSide = -1;
  std::vector<std::string> rows;
  while (i < game.turns.size()) {
    std::string row = prefix();
    if (game.turns[i].side == 0) {
      row += turnText(game.turns[i]);
      lastSide = 0;
      ++i;
      if (i < game.turns.size() && game.turns[i].side == 1) {
        row = padTo(row, kColumn) + turnText(game.turns[i]);
        lastSide = 1;
        ++i;
      }
    } else {
      row = padTo(row, kColumn) + turnText(game.turns[i]);
      lastSide = 1;
      ++i;
    }
    last = row;
    rows.push_back(row);
  }
  const std::string wins = "Wins " + std::to_string(game.points) + (game.points == 1 ? " point" : " points");
  // Side one's pass of side two's double: the win stands on the pass's line, in side two's
  // column (the one place importers look for it after a pass in the left column).
  const bool passedLeft = game.winner == 1 && lastSide == 0 && !game.turns.empty() &&
                          game.turns.back().cube == Cube::kDrop && !rows.empty();
  if (passedLeft) rows.back() = padTo(rows.back(), kColumn) + wins;
  for (const std::string& row : rows) s += row + "\n";
  if (passedLeft) {
    // written above
  } else if (game.winner == 0) {
    // The win goes on the line after side one's last turn, in its column... unless that line
    // has no side-two entry, in which case the win stands on a line of its own.
    s += padTo("", 6) + wins + "\n";
  } else if (game.winner == 1) {
    s += padTo("", kColumn) + wins + "\n";
  }
  return s;
}

std::string MatchRecord::ToText() const {
  std::string s = HeaderText();
  for (std::size_t g = 0; g < games.size(); ++g) s += GameText(games[g], static_cast<int>(g) + 1);
  return s;
}

void MatchRecord::Reader::Line(std::string_view raw) {
  std::string line(raw);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const std::string t = trim(line);
  if (t.empty()) return;
  if (t[0] == ';') {
    // ; [Key "value"]
    const auto open = t.find('['), q1 = t.find('"');
    const auto q2 = t.rfind('"');
    if (open != std::string::npos && q1 != std::string::npos && q2 > q1)
      record_.comments.emplace_back(trim(t.substr(open + 1, q1 - open - 1)), t.substr(q1 + 1, q2 - q1 - 1));
    return;
  }
  if (const auto at = t.find("point match"); at != std::string::npos) {
    sawMatch_ = true;
    std::istringstream len(t.substr(0, at));
    int n = 0;
    if (len >> n && n > 0 && n <= 100000) record_.matchLength = n;
    return;
  }
  if (t.rfind("Game ", 0) == 0) {
    if (current_) finished_.push_back(std::move(*current_));
    current_.emplace();
    wantPlayers_ = true;
    return;
  }
  if (!current_) return;
  Game& game = *current_;
  if (wantPlayers_) {
    // "Name : 0      Name : 0": the names are the words before each " : ".
    wantPlayers_ = false;
    const auto c1 = t.find(" : ");
    const auto c2 = c1 == std::string::npos ? std::string::npos : t.find(" : ", c1 + 3);
    if (c1 != std::string::npos && c2 != std::string::npos) {
      record_.players[0] = trim(t.substr(0, c1));
      std::istringstream rest(t.substr(c1 + 3));
      std::string score, name, colon, score2;
      rest >> score >> name >> colon >> score2;
      record_.players[1] = name;
      // The match score before the game, after each name.
      auto number = [](const std::string& text) {
        int v = 0;
        for (char ch : text) {
          if (!std::isdigit(static_cast<unsigned char>(ch)) || v > 100000) return 0;
          v = v * 10 + (ch - '0');
        }
        return v;
      };
      game.score[0] = number(score);
      game.score[1] = number(score2);
    }
    return;
  }
  // A move line "NN) left  right", or a win line. A turn starts with its dice ("64:"); the
  // first one left of the right column is side one's, any other side two's.
  std::size_t from = 0;
  if (const auto paren = line.find(')'); paren != std::string::npos && paren < 6) from = paren + 1;
  // Each token is a run of characters other than spaces and tabs; its column decides its side.
  std::vector<std::string_view> columns[2];
  int side = -1;
  const std::string_view view(line);
  for (std::size_t k = from; k < view.size();) {
    if (view[k] == ' ' || view[k] == '\t') {
      ++k;
      continue;
    }
    std::size_t e = view.find_first_of(" \t", k);
    if (e == std::string_view::npos) e = view.size();
    const std::string_view tok = view.substr(k, e - k);
    int d1, d2;
    const bool starts = parseDice(tok, d1, d2) || tok == "Wins" || tok == "Doubles" || tok == "Takes" || tok == "Drops";
    if (starts) side = (side == -1 && k < static_cast<std::size_t>(kColumn) - 1) ? 0 : 1;
    if (side >= 0) appendWords(tok, columns[side]);
    k = e;
  }
  parseColumn(columns[0], 0, game);
  parseColumn(columns[1], 1, game);
}

void MatchRecord::Reader::Finish() {
  if (current_) finished_.push_back(std::move(*current_));
  current_.reset();
}

std::vector<MatchRecord::Game> MatchRecord::Reader::TakeGames() {
  std::vector<Game> out;
  out.swap(finished_);
  return out;
}

std::optional<MatchRecord> MatchRecord::Parse(const std::string& text) {
  Reader reader;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t nl = text.find('\n', at);
    const std::size_t end = nl == std::string::npos ? text.size() : nl;
    reader.Line(std::string_view(text).substr(at, end - at));
    at = end + 1;
  }
  reader.Finish();
  if (!reader.IsRecord()) return std::nullopt;
  MatchRecord r = reader.Header();
  r.games = reader.TakeGames();
  return r;
}

}  // namespace bg
