// The linear feed reader against the reader it replaced (kept in reference/ for this only): the
// same keys, values, map, diagnosis and failure on every document of the fuzz corpora and on
// many generated ones built from the pieces the reader reacts to.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "promo/plist_cut_parser.h"
#include "promo/reference/quadratic_cut_parser.h"

namespace {

namespace fs = std::filesystem;
using Linear = bg::PlistCutParser;
using Reference = promo_test::QuadraticCutParser;

// Empty when both readers agree; otherwise what differs first.
std::string difference(const std::string& text) {
  const Linear::Result a = Linear::parse(text);
  const Reference::Result b = Reference::parse(text);
  if (a.ok != b.ok) return "ok";
  if (a.entries != b.entries) return "entries";
  if (a.keys != b.keys) return "keys";
  if (a.values != b.values) return "values";
  if (a.error != b.error) return "error: " + a.error + " | " + b.error;
  if (a.errorKey != b.errorKey) return "errorKey";
  if (a.keyInfo.size() != b.keyInfo.size()) return "keyInfo size";
  for (std::size_t i = 0; i < a.keyInfo.size(); ++i) {
    const auto &x = a.keyInfo[i], &y = b.keyInfo[i];
    if (x.key != y.key || x.written != y.written || x.hasOwnValue != y.hasOwnValue || x.after != y.after)
      return "keyInfo " + std::to_string(i);
  }
  if (Linear::decodeReferences(text) != Reference::decodeReferences(text)) return "decodeReferences";
  if (Linear::trim(text) != Reference::trim(text)) return "trim";
  return {};
}

TEST(LinearFeedReader, ReadsEveryFuzzSeedExactlyAsTheReaderItReplaced) {
  int files = 0;
  for (const char* corpus : {"feed_parser", "feed_chain", "hex_to_color", "feed_int"}) {
    const fs::path dir = fs::path(BG_SOURCE_DIR) / "fuzz" / "corpus" / corpus;
    if (!fs::is_directory(dir)) continue;
    for (const auto& f : fs::directory_iterator(dir)) {
      std::ifstream in(f.path(), std::ios::binary);
      std::ostringstream ss;
      ss << in.rdbuf();
      EXPECT_EQ(difference(ss.str()), "") << f.path();
      ++files;
    }
  }
  EXPECT_GT(files, 10);
}

TEST(LinearFeedReader, ReadsGeneratedDocumentsExactlyAsTheReaderItReplaced) {
  // The pieces the reader cuts at, looks for or trims, with plain text, references, white
  // space of several kinds and the shapes of the hostile documents (runs of closing tags, of
  // '&', of "0x" and '#').
  const std::vector<std::string> pieces{
      "<key>", "</key>", "<string>", "</string>", "<integer>", "</integer>", "</dict>", "<dict>", "</", "<",
      "/", ">", "<true/>", "<string/>", "key", "Game0", "Game", "0", "12", "-3", "board", " ", "\t", "\n",
      "\r\n", "\xC2\xA0", "\xE2\x80\x83", "\xE3\x80\x80", "\xC2", "\x80", "&", ";", "&amp;", "&lt;", "&#65;",
      "&#x41;", "&#x110000;", "&#0;", "&bogus;", "&amp", "&#;", "#", "0x", "#204060", "</key></key></key>",
      "&&&&&&&&&&&&&&", "</string></string>", "<</key>/key>", "x", std::string("\0", 1)};
  std::mt19937 rng(20);
  int disagreements = 0;
  for (int doc = 0; doc < 20000 && disagreements < 5; ++doc) {
    std::string text;
    const int n = 1 + int(rng() % 40);
    for (int i = 0; i < n; ++i) text += pieces[rng() % pieces.size()];
    const std::string d = difference(text);
    if (!d.empty()) {
      ++disagreements;
      ADD_FAILURE() << d << " on: " << testing::PrintToString(text);
    }
  }
  // Well-formed documents of many entries, some values spread over runs of closing tags.
  for (int doc = 0; doc < 200; ++doc) {
    std::string text = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict>\n";
    const int n = int(rng() % 60);
    for (int i = 0; i < n; ++i) {
      text += "\t<key>" + pieces[rng() % 20] + std::to_string(i) + "</key>\n";
      text += rng() % 2 ? "\t<string>" : "\t<integer>";
      for (int k = int(rng() % 4); k > 0; --k) text += pieces[rng() % pieces.size()];
      text += rng() % 2 ? "</string>\n" : "</integer>\n";
    }
    text += "</dict>\n</plist>\n";
    EXPECT_EQ(difference(text), "") << text;
  }
}

TEST(LinearFeedReader, LeavesOutOccurrencesFoundInTheTextAsGiven) {
  EXPECT_EQ(Linear::withoutAll("<</b>/b>", "</b>"), "</b>");
  EXPECT_EQ(Linear::withoutAll("a</b></b>c</b>", "</b>"), "ac");
  EXPECT_EQ(Linear::withoutAll("0x0x#", "0x"), "#");
  EXPECT_EQ(Linear::withoutAll("", "x"), "");
}

}  // namespace
