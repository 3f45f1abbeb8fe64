/*
 * Turns a game under way into a short text file for its play mode and back into a State. Saving
 * formats the state and hands it to the private file writer; loading checks the file itself first,
 * then each line, then the position and match as a whole, and returns a state only when all of it
 * passes. Failed saves and refused files are reported by an empty or false result and a log line.
 * The static directory governs everything: while it is empty no file name is formed and saving,
 * loading and discarding do nothing.
 */
#include "game/kept_game.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/statics.h"
#include "platform/log/log.h"
#include "platform/runtime/private_files.h"

namespace bg {

namespace {

// Parse compares the whole first line with these texts, so changing one makes the files already
// written with it unreadable.
constexpr std::string_view kFirstLine = "backgammon kept game 1";
// A game of a match: the same lines and the match's two after them.
constexpr std::string_view kMatchFirstLine = "backgammon kept game 2";
// Far more than any valid file: a larger one is not read at all.
constexpr std::uintmax_t kMaxBytes = 4096;

// The value is not used; initialising it is what registers the reset.
[[maybe_unused]] const bool kResetRegistered = registerStaticsReset(&KeptGame::ResetStatics);

// Runs of spaces separate words once, and leading or trailing ones add none. A tab or carriage
// return stays inside its word and so fails the later comparisons. The words are views, valid only
// while the line's text lives.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const std::size_t j = line.find(' ', i);
    const std::size_t end = j == std::string_view::npos ? line.size() : j;
    if (end > i) out.push_back(line.substr(i, end - i));
    i = end;
  }
  return out;
}

// The whole word must be the number: "12x" leaves characters unread and fails, as does a value too
// large for int. The output is written only on success.
bool number(std::string_view w, int lo, int hi, int& out) {
  int v = 0;
  const auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
  if (ec != std::errc() || ptr != w.data() + w.size() || v < lo || v > hi) return false;
  out = v;
  return true;
}

}  // namespace

// Only the settings are reset; kept files stay on disk.
void KeptGame::ResetStatics() {
  directory.clear();
  resumeRequested = false;
}

std::string KeptGame::Text(const State& s) {
  std::ostringstream out;
  out << (s.match ? kMatchFirstLine : kFirstLine) << '\n' << "mode " << ToString(s.mode) << '\n' << "turn " << ToString(s.turn) << '\n';
  if (!s.rolled) {
    out << "roll\n";
  } else {
    out << "dice";
    for (int v : s.dice) out << ' ' << v;
    out << '\n';
  }
  for (int side = 0; side < 2; ++side) {
    out << "side" << side + 1;
    // The counts are 8-bit integers, which a stream would print as characters, so each is widened
    // to int first.
    for (int p = 0; p < 26; ++p) out << ' ' << int{s.position.count[static_cast<std::size_t>(side)][static_cast<std::size_t>(p)]};
    out << '\n';
  }
  if (const auto& m = s.match) {
    out << "match " << m->length << ' ' << m->score[0] << ' ' << m->score[1] << ' ' << m->games << ' '
        << int{m->crawford} << ' ' << int{m->crawfordPlayed} << '\n';
    out << "cube " << m->cube << ' ' << (m->owner < 0 ? "middle" : m->owner == 0 ? "side1" : "side2") << '\n';
  }
  return out.str();
}

std::optional<KeptGame::State> KeptGame::Parse(std::string_view text, std::string& why) {
  std::vector<std::string_view> lines;
  for (std::size_t i = 0; i < text.size();) {
    // Text ends every line with a newline, so a file cut off inside its last line is caught here.
    const std::size_t nl = text.find('\n', i);
    if (nl == std::string_view::npos) {
      why = "the last line is unfinished";
      return std::nullopt;
    }
    lines.push_back(text.substr(i, nl - i));
    i = nl + 1;
  }
  const bool ofMatch = !lines.empty() && lines[0] == kMatchFirstLine;
  if (lines.empty() || (lines[0] != kFirstLine && !ofMatch)) {
    why = "not a kept game of this version";
    return std::nullopt;
  }
  // The exact count is settled before any line is indexed, which keeps every later access to lines
  // in range.
  if (lines.size() != (ofMatch ? 8u : 6u)) {
    why = ofMatch ? "not eight lines" : "not six lines";
    return std::nullopt;
  }
  State s;
  const auto mode = words(lines[1]);
  if (mode.size() != 2 || mode[0] != "mode" || (mode[1] != "AI" && mode[1] != "MULTI_PLAYER")) {
    why = "no valid mode line";
    return std::nullopt;
  }
  s.mode = mode[1] == "AI" ? PlayMode::AI : PlayMode::MULTI_PLAYER;
  const auto turn = words(lines[2]);
  const bool ai = s.mode == PlayMode::AI;
  if (turn.size() != 2 || turn[0] != "turn" ||
      !(turn[1] == "PLAYER_1" || (ai ? turn[1] == "AI" : turn[1] == "PLAYER_2"))) {
    why = "no valid turn line for the mode";
    return std::nullopt;
  }
  s.turn = turn[1] == "PLAYER_1" ? PlayerTurn::PLAYER_1 : ai ? PlayerTurn::AI : PlayerTurn::PLAYER_2;
  // At most four values may follow the keyword, as many as an unplayed double has. The keyword
  // alone passes and leaves the list empty.
  const auto dice = words(lines[3]);
  if (dice.size() == 1 && dice[0] == "roll") {
    s.rolled = false;
  } else if (!dice.empty() && dice[0] == "dice" && dice.size() <= 5) {
    s.rolled = true;
    for (std::size_t i = 1; i < dice.size(); ++i) {
      int v = 0;
      if (!number(dice[i], 1, 6, v)) {
        why = "a die value out of 1..6";
        return std::nullopt;
      }
      s.dice.push_back(v);
    }
  } else {
    why = "no valid dice line";
    return std::nullopt;
  }
  for (int side = 0; side < 2; ++side) {
    // 27 words are the side's name and its 26 counts, hence the shift by one when reading them.
    const auto w = words(lines[static_cast<std::size_t>(4 + side)]);
    if (w.size() != 27 || w[0] != (side == 0 ? "side1" : "side2")) {
      why = "no valid line of side " + std::to_string(side + 1);
      return std::nullopt;
    }
    for (int p = 0; p < 26; ++p) {
      int n = 0;
      if (!number(w[static_cast<std::size_t>(p + 1)], 0, 15, n)) {
        why = "a count out of 0..15";
        return std::nullopt;
      }
      s.position.count[static_cast<std::size_t>(side)][static_cast<std::size_t>(p)] = static_cast<std::int8_t>(n);
    }
  }
  // The range of each count is not enough: two points of 15 would each pass, yet make 30 checkers.
  if (s.position.checkers(0) != 15 || s.position.checkers(1) != 15 || !s.position.Valid()) {
    why = "not fifteen checkers a side on points of their own";
    return std::nullopt;
  }
  // A count of 15 borne off is in range, but such a game has nothing left to resume.
  if (s.position.at(0, BoardPosition::kOff) == 15 || s.position.at(1, BoardPosition::kOff) == 15) {
    why = "a game that has ended";
    return std::nullopt;
  }
  if (ofMatch) {
    MatchState m;
    // The match is attached only after both lines pass, so a half-filled one never reaches the
    // state.
    if (std::string bad = ParseMatch(lines[6], lines[7], m); !bad.empty()) {
      why = bad;
      return std::nullopt;
    }
    s.match = m;
  }
  return s;
}

std::string KeptGame::ParseMatch(std::string_view matchLine, std::string_view cubeLine, MatchState& m) {
  const auto w = words(matchLine);
  int flags[2] = {0, 0};
  // The conditions run left to right, and the length must be read first because it bounds the
  // scores: a length of 5 allows 0 to 4. On failure the output may be partly filled.
  if (w.size() != 7 || w[0] != "match" || !number(w[1], 1, 99, m.length) || !MatchPlay::IsLength(m.length) ||
      !number(w[2], 0, m.length - 1, m.score[0]) || !number(w[3], 0, m.length - 1, m.score[1]) ||
      !number(w[4], 1, 9999, m.games) || !number(w[5], 0, 1, flags[0]) || !number(w[6], 0, 1, flags[1]))
    return "no valid match line";
  m.crawford = flags[0] == 1;
  m.crawfordPlayed = flags[1] == 1;
  // The Crawford game comes once, the first game after a side has come to one point short.
  const bool short1 = m.score[0] == m.length - 1 || m.score[1] == m.length - 1;
  // The second flag must be set exactly when a side is one point short, and the first needs the
  // second. At length 5, a score of 4-2 needs the second flag with the first either way, while 3-2
  // needs both at 0.
  if ((m.crawford && !m.crawfordPlayed) || (m.crawfordPlayed && !short1) || (short1 && !m.crawfordPlayed))
    return "a Crawford state the score cannot have";
  const auto c = words(cubeLine);
  // The bit test admits powers of two only: 8 & 7 is 0 and passes, 6 & 5 is 4 and fails. Zero
  // would pass it too, but the range starting at 1 has already refused it.
  if (c.size() != 3 || c[0] != "cube" || !number(c[1], 1, 64, m.cube) || (m.cube & (m.cube - 1)) != 0 ||
      (c[2] != "middle" && c[2] != "side1" && c[2] != "side2"))
    return "no valid cube line";
  // Minus one stands for the middle, matching Text, which writes any negative owner so. In the
  // last test below, a length of 5 gives a limit of 10, so a cube of 8 passes and 16 does not.
  m.owner = c[2] == "middle" ? -1 : c[2] == "side1" ? 0 : 1;
  // The cube leaves the middle only when a double is taken, never in the Crawford game, and is
  // never turned beyond what the match can use.
  if ((m.cube == 1) != (m.owner < 0) || (m.crawford && m.cube != 1) || m.cube > 2 * m.length)
    return "a cube the match cannot have";
  return {};
}

// The mode's text is part of the name, so changing what ToString returns would leave existing kept
// games unfound.
std::string KeptGame::FileFor(PlayMode mode) {
  if (directory.empty()) return {};
  return (std::filesystem::path(directory) / ("kept-game-" + ToString(mode) + ".txt")).string();
}

bool KeptGame::Save(const State& state) {
  const std::string file = FileFor(state.mode);
  if (file.empty()) return false;
  // An empty string means success here; otherwise it holds the reason, which goes to the log.
  if (std::string why = eng::replacePrivateFile(file, Text(state)); !why.empty()) {
    eng::logWarn("kept game: " + why);
    return false;
  }
  eng::logInfo("kept game: " + ToString(state.mode) + " game kept for resuming");
  return true;
}

std::optional<KeptGame::State> KeptGame::Load(PlayMode mode) {
  const std::string file = FileFor(mode);
  // Having no kept game is ordinary and returns without a warning; the failures after this point
  // are logged.
  if (file.empty() || !Exists(mode)) return std::nullopt;
  auto damaged = [&](const std::string& why) -> std::optional<State> {
    eng::logWarn("kept game: '" + file + "' ignored: " + why);
    return std::nullopt;
  };
  // The kind of file and its size are checked before it is opened, so an unsuitable or oversized
  // one is never read into memory.
  if (std::string why = eng::checkOwnedRegularFile(file); !why.empty()) return damaged("it " + why);
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxBytes) return damaged(ec ? ec.message() : "too large");
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that could not be opened yields empty text, and this test reports that instead of
  // letting Parse blame the contents.
  if (!in.good() && !in.eof()) return damaged("cannot be read");
  std::string why;
  auto state = Parse(text, why);
  if (!state) return damaged(why);
  // The name and the contents can disagree, for instance after a file was renamed by hand.
  if (state->mode != mode) return damaged("a game of another mode");
  return state;
}

// Goes through Load, so the length comes from a fully checked file and a damaged one is logged
// here too.
std::optional<int> KeptGame::ResumeLength(PlayMode mode) {
  const auto kept = Load(mode);
  if (!kept) return std::nullopt;
  return kept->match ? kept->match->length : 0;
}

void KeptGame::ChooseMatchLength(const eng::PrefsStore& prefs, PlayMode mode) {
  MatchPlay::LoadChoice(prefs);
  // Runs after the stored choice is loaded so that it can replace it; if the kept game cannot be
  // read, the choice stands. The condition tests whether there is a length, not its value, so a
  // kept single game sets 0 over a chosen match. The request is left set.
  if (resumeRequested)
    if (const auto length = ResumeLength(mode)) MatchPlay::length = *length;
}

bool KeptGame::Exists(PlayMode mode) {
  const std::string file = FileFor(mode);
  std::error_code ec;
  // Looks at a link itself, not its target, so a dangling link counts as existing. An error other
  // than a missing file also counts as existing.
  return !file.empty() && std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found;
}

void KeptGame::Discard(PlayMode mode) {
  const std::string file = FileFor(mode);
  std::error_code ec;
  // The error code keeps this from throwing, and a missing file or failed removal passes silently.
  if (!file.empty()) std::filesystem::remove(file, ec);
}

}  // namespace bg
