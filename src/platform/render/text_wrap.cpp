/*
 * Splits the text into paragraphs, then fills lines greedily, asking the caller's widthOf about
 * each candidate. Nothing is kept between calls. Whole candidate strings are measured rather than
 * word widths summed, so the result follows whatever widthOf reports for the joined run.
 */
#include "platform/render/text_wrap.h"

namespace eng {
namespace {

// With keepEmpty, "a\n\nb" gives "a", "" and "b", and an empty text gives one empty part; without
// it, empty parts vanish, which is how runs of spaces collapse.
std::vector<std::string> splitAt(const std::string& text, char sep, bool keepEmpty) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(sep, start);
    std::string part = text.substr(start, at == std::string::npos ? std::string::npos : at - start);
    if (keepEmpty || !part.empty()) out.push_back(std::move(part));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return out;
}

// Length in bytes of the UTF-8 character starting at s[i] (1 for a stray byte).
std::size_t charLength(const std::string& s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  // A sequence cut off by the end of the string counts as one byte, so the caller's index never
  // passes the end.
  if (i + n > s.size()) n = 1;
  return n;
}

void wrapParagraph(const std::string& para, float maxWidth, const std::function<float(const std::string&)>& widthOf,
                   std::vector<std::string>& out) {
  std::string line;
  for (const std::string& word : splitAt(para, ' ', false)) {
    std::string candidate = line.empty() ? word : line + " " + word;
    if (widthOf(candidate) <= maxWidth) {
      line = std::move(candidate);
      continue;
    }
    if (!line.empty()) out.push_back(std::move(line));
    line.clear();
    if (widthOf(word) <= maxWidth) {
      line = word;
      continue;
    }
    // Too wide on its own: as many characters per line as fit; the rest starts the next line.
    std::string piece;
    for (std::size_t i = 0; i < word.size();) {
      const std::size_t n = charLength(word, i);
      std::string longer = piece + word.substr(i, n);
      // The check for an empty piece lets a character wider than maxWidth through, so every line
      // gets at least one.
      if (!piece.empty() && widthOf(longer) > maxWidth) {
        out.push_back(std::move(piece));
        piece = word.substr(i, n);
      } else {
        piece = std::move(longer);
      }
      i += n;
    }
    // The tail stays open for the next word: at one unit per character and width 5, "abcdefg hi"
    // gives "abcde" and "fg hi".
    line = std::move(piece);
  }
  // Pushed even when empty, so a paragraph without words still yields one line.
  out.push_back(std::move(line));
}

}  // namespace

std::vector<std::string> wrapText(const std::string& text, float maxWidth,
                                  const std::function<float(const std::string&)>& widthOf) {
  std::vector<std::string> paragraphs = splitAt(text, '\n', true);
  if (maxWidth <= 0) return paragraphs;
  std::vector<std::string> out;
  for (const std::string& p : paragraphs) wrapParagraph(p, maxWidth, widthOf, out);
  return out;
}

}  // namespace eng
