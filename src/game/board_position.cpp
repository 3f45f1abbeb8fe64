/*
 * Counts, checks and converts checker positions, with a text form made of tokens such as "0:6x5"
 * (side 0, point 6, five checkers). Each side numbers the points from its own end, so one side's
 * point p is the other's 25 - p. FromText checks only the side and the point range; Valid tests
 * the counts.
 */
#include "game/board_position.h"

#include <sstream>
#include <stdexcept>

namespace bg {

int BoardPosition::homeCount(int side) const {
  int n = 0;
  for (int p = 0; p <= 6; ++p) n += count[side][p];
  return n;
}

int BoardPosition::checkers(int side) const {
  int n = 0;
  for (int p = 0; p <= 25; ++p) n += count[side][p];
  return n;
}

bool BoardPosition::Valid() const {
  for (int s = 0; s < 2; ++s) {
    int n = 0;
    for (int p = 0; p <= 25; ++p) {
      if (count[s][p] < 0) return false;
      n += count[s][p];
    }
    if (n > 15) return false;
  }
  // Both sides may not hold the same point: side 0's 24 is side 1's 1. Indexes 0 and 25 are not
  // compared.
  for (int p = 1; p <= 24; ++p)
    if (count[0][p] > 0 && count[1][25 - p] > 0) return false;
  return true;
}

BoardPosition BoardPosition::Opening() {
  BoardPosition b;
  for (int s = 0; s < 2; ++s) {
    b.count[s][24] = 2;
    b.count[s][13] = 5;
    b.count[s][8] = 3;
    b.count[s][6] = 5;
  }
  return b;
}

BoardPosition BoardPosition::FromText(const std::string& text) {
  BoardPosition b;
  std::istringstream in(text);
  std::string tok;
  while (in >> tok) {
    const auto colon = tok.find(':');
    // A missing colon gives npos, which fails this test too.
    if (colon != 1 || (tok[0] != '0' && tok[0] != '1')) throw std::invalid_argument("bad token " + tok);
    const int side = tok[0] - '0';
    std::string where = tok.substr(2);
    int n = 1;
    if (const auto x = where.find('x'); x != std::string::npos) {
      n = std::stoi(where.substr(x + 1));
      where = where.substr(0, x);
    }
    int point = where == "bar" ? kBar : where == "off" ? kOff : std::stoi(where);
    if (point < 0 || point > 25) throw std::invalid_argument("bad point " + tok);
    // Adds to what is there, so "0:6 0:6x2" puts three checkers on point 6.
    b.count[side][point] = static_cast<std::int8_t>(b.count[side][point] + n);
  }
  return b;
}

std::string BoardPosition::ToText() const {
  std::ostringstream out;
  bool first = true;
  for (int s = 0; s < 2; ++s)
    for (int p = 25; p >= 0; --p) {
      if (!count[s][p]) continue;
      out << (first ? "" : " ") << s << ':' << (p == kBar ? std::string("bar") : p == kOff ? std::string("off") : std::to_string(p));
      // The cast makes the stream write a number; a std::int8_t would come out as a character.
      if (count[s][p] > 1) out << 'x' << int(count[s][p]);
      first = false;
    }
  return out.str();
}

}  // namespace bg
