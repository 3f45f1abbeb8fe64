// The feed reader as it was before it was made linear, kept only so that a test can hold the
// linear reader to the very same results on the fuzz corpus and on generated documents. Its
// work grows with the square of the document (it erases closing tags one at a time and looks
// for a reference's ';' to the end of the text): never use it outside that comparison.
#include "promo/reference/quadratic_cut_parser.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <set>

namespace promo_test {

namespace {

// Length of the UTF-8 white-space character starting at s[i] (0 when there is none). The set
// is the one a managed runtime's Trim uses: ASCII controls 9-13 and space, U+0085, U+00A0,
// U+1680, U+2000-U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
std::size_t spaceAt(std::string_view s, std::size_t i) {
  const auto u = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = u(i);
  if (c == ' ' || (c >= 9 && c <= 13)) return 1;
  if (c == 0xC2 && i + 1 < s.size() && (u(i + 1) == 0x85 || u(i + 1) == 0xA0)) return 2;
  if (i + 2 >= s.size()) return 0;
  const unsigned char c1 = u(i + 1), c2 = u(i + 2);
  if (c == 0xE1 && c1 == 0x9A && c2 == 0x80) return 3;                              // U+1680
  if (c == 0xE2 && c1 == 0x80 && (c2 <= 0x8A || c2 == 0xA8 || c2 == 0xA9 || c2 == 0xAF)) return 3;
  if (c == 0xE2 && c1 == 0x81 && c2 == 0x9F) return 3;                              // U+205F
  if (c == 0xE3 && c1 == 0x80 && c2 == 0x80) return 3;                              // U+3000
  return 0;
}

// Length of a white-space character ending just before `end`.
std::size_t spaceBefore(std::string_view s, std::size_t end) {
  for (std::size_t len = 1; len <= 3 && len <= end; ++len) {
    const std::size_t start = end - len;
    // Only start at a lead byte (or an ASCII byte).
    if ((static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) continue;
    return spaceAt(s, start) == len ? len : 0;
  }
  return 0;
}

void eraseAll(std::string& s, std::string_view what) {
  for (std::size_t p = s.find(what); p != std::string::npos; p = s.find(what, p)) s.erase(p, what.size());
}

void appendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(char(cp));
  } else if (cp < 0x800) {
    out.push_back(char(0xC0 | (cp >> 6)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(char(0xE0 | (cp >> 12)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(char(0xF0 | (cp >> 18)));
    out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  }
}

// A character XML allows: #x9 | #xA | #xD | [#x20-#xD7FF] | [#xE000-#xFFFD] | [#x10000-#x10FFFF].
bool isXmlChar(std::uint32_t cp) {
  return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
         (cp >= 0x10000 && cp <= 0x10FFFF);
}

constexpr std::array<std::string_view, 3> kOpening{"<key>", "<string>", "<integer>"};

}  // namespace

std::string QuadraticCutParser::trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e) {
    const std::size_t n = spaceAt(s, b);
    if (n == 0) break;
    b += n;
  }
  while (e > b) {
    const std::size_t n = spaceBefore(s, e);
    if (n == 0 || e - n < b) break;
    e -= n;
  }
  return std::string(s.substr(b, e - b));
}

std::string QuadraticCutParser::decodeReferences(std::string_view s) {
  static constexpr std::array<std::pair<std::string_view, char>, 5> kNamed{
      {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}}};
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] != '&') {
      out.push_back(s[i++]);
      continue;
    }
    const std::size_t semi = s.find(';', i + 1);
    // References are short; a far-away ';' belongs to other text.
    if (semi == std::string_view::npos || semi - i > 12) {
      out.push_back(s[i++]);
      continue;
    }
    const std::string_view body = s.substr(i + 1, semi - i - 1);
    bool done = false;
    for (const auto& [name, ch] : kNamed)
      if (body == name) {
        out.push_back(ch);
        done = true;
        break;
      }
    if (!done && body.size() >= 2 && body[0] == '#') {
      const bool hex = body[1] == 'x';
      const std::string_view digits = body.substr(hex ? 2 : 1);
      std::uint32_t cp = 0;
      if (!digits.empty() && digits.front() != '+' && digits.front() != '-') {
        const auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
        if (ec == std::errc() && p == digits.data() + digits.size() && isXmlChar(cp)) {
          appendUtf8(out, cp);
          done = true;
        }
      }
    }
    if (done) {
      i = semi + 1;
    } else {
      out.push_back(s[i++]);
    }
  }
  return out;
}

bg::PlistCutParser::Result QuadraticCutParser::parse(std::string_view text) {
  bg::PlistCutParser::Result r;
  // 1. Cut at every opening tag.
  std::vector<std::string_view> pieces;
  std::size_t start = 0, pos = 0;
  // Where each opening tag occurs next, searched again only once the cut has passed it: a tag
  // that is rare or absent is then not searched for to the end of the text at every cut.
  std::array<std::size_t, std::size(kOpening)> next{};
  std::array<bool, std::size(kOpening)> known{};
  while (pos < text.size()) {
    std::size_t best = std::string_view::npos, bestLen = 0;
    for (std::size_t t = 0; t < std::size(kOpening); ++t) {
      if (!known[t] || (next[t] != std::string_view::npos && next[t] < pos)) {
        next[t] = text.find(kOpening[t], pos);
        known[t] = true;
      }
      if (next[t] < best) {
        best = next[t];
        bestLen = kOpening[t].size();
      }
    }
    if (best == std::string_view::npos) break;
    pieces.push_back(text.substr(start, best - start));
    start = pos = best + bestLen;
  }
  pieces.push_back(text.substr(start));

  for (std::string_view piece : pieces) {
    // 2. Key.
    if (const std::size_t close = piece.find("</key>"); close != std::string_view::npos) {
      std::string k(piece);
      eraseAll(k, "</key>");
      r.keys.push_back(decodeReferences(trim(k)));
      std::string after = trim(piece.substr(close + 6));
      if (after.size() > 40) after = after.substr(0, 40) + "...";
      r.keyInfo.push_back({r.keys.back(), decodeReferences(trim(piece.substr(0, close))), false, std::move(after)});
    }
    // 3. Value, examined independently.
    std::string_view closing;
    if (piece.find("</string>") != std::string_view::npos) {
      closing = "</string>";
    } else if (piece.find("</integer>") != std::string_view::npos) {
      closing = "</integer>";
    }
    if (closing.empty()) continue;
    std::string value;
    if (piece.find("</dict>") != std::string_view::npos) {
      const std::size_t first = piece.find("</");
      if (first == 0) continue;
      value = trim(piece.substr(0, first));
    } else {
      std::string v(piece);
      eraseAll(v, closing);
      value = trim(v);
    }
    r.values.push_back(decodeReferences(value));
    if (!r.keyInfo.empty()) r.keyInfo.back().hasOwnValue = true;
  }

  // 4. Pair by position.
  if (r.values.size() < r.keys.size()) {
    r.error = "fewer values than keys (" + std::to_string(r.values.size()) + " values for " +
              std::to_string(r.keys.size()) + " keys)";
    for (const bg::PlistCutParser::KeyInfo& k : r.keyInfo)
      if (!k.hasOwnValue) {
        r.errorKey = k.written;
        r.error += k.after.empty() ? "; the first key without a value of its own is \"" + k.written + "\""
                                   : "; the first key without a string or integer value is \"" + k.written +
                                         "\" (its value is written " + k.after + ")";
        break;
      }
    return r;
  }
  for (std::size_t i = 0; i < r.keys.size(); ++i) {
    if (!r.entries.emplace(r.keys[i], r.values[i]).second) {
      r.entries.clear();
      r.errorKey = r.keys[i];
      r.error = "the key \"" + r.keys[i] + "\" occurs twice";
      return r;
    }
  }
  r.ok = true;
  return r;
}

}  // namespace promo_test
