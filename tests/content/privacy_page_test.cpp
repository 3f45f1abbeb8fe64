/*
 * Checks the privacy text in its Markdown and HTML forms, and the link that opens the page. Both
 * forms are reduced to plain words with single spaces and must then be equal, so a change to one
 * needs the same change in the other. The remaining tests look for required terms in the Markdown,
 * compare the built copy with its source, and check how paths become file URLs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "content/privacy_page.h"

namespace {

// A file that can't be opened gives an empty string, not a failure.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The words of a text, with markup gone and white space collapsed.
std::string words(std::string t) {
  t = std::regex_replace(t, std::regex("\\s+"), " ");
  if (!t.empty() && t.front() == ' ') t.erase(0, 1);
  if (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}
std::string markdownText(const std::string& md) {
  // "$1" puts back the line break before the marker, so words on either side stay apart.
  std::string t = std::regex_replace(md, std::regex("(^|\\n)#+ "), "$1");  // headings
  t = std::regex_replace(t, std::regex("(^|\\n)- "), "$1");                  // list items
  t = std::regex_replace(t, std::regex("\\*\\*|`"), "");                     // bold, code
  return words(t);
}
std::string htmlText(const std::string& html) {
  const auto from = html.find("<body>"), to = html.find("</body>");
  // 6 is the length of "<body>"; the head, with any title, is left out of the comparison.
  std::string t = html.substr(from + 6, to - from - 6);
  t = std::regex_replace(t, std::regex("<[^>]*>"), " ");
  t = std::regex_replace(t, std::regex("&#8217;"), "\u2019");
  // Decoded after the apostrophe, so "&amp;#8217;" ends as the literal "&#8217;".
  t = std::regex_replace(t, std::regex("&amp;"), "&");
  t = std::regex_replace(t, std::regex(" +([,.:;)])"), "$1");  // a tag closed before punctuation
  t = std::regex_replace(t, std::regex("\\( +"), "(");
  return words(t);
}

TEST(PrivacyPage, TheHtmlPageSaysExactlyWhatPrivacyMdSays) {
  const std::string md = markdownText(slurp(BG_SOURCE_DIR "/PRIVACY.md"));
  const std::string html = htmlText(slurp(BG_SOURCE_DIR "/data/privacy.html"));
  // Without this, two empty texts would compare equal.
  ASSERT_FALSE(md.empty());
  EXPECT_EQ(html, md);
}

TEST(PrivacyPage, NamesEverythingTheGameStoresAndFetches) {
  const std::string md = slurp(BG_SOURCE_DIR "/PRIVACY.md");
  for (const char* thing : {"prefs.sqlite3", "analytics.jsonl", "backgammon.log", "art-cache/", "--feed",
                            "--data-dir", "statistics", "rating and consent", "fetches nothing"})
    EXPECT_NE(md.find(thing), std::string::npos) << thing;
}

TEST(PrivacyPage, RunFromTheBuildTreeTheLinkOpensTheBuildTreesCopyOfThePage) {
  // The tests run from build/tests/; the build copies the page to build/share/backgammon/.
  const std::string copy = std::filesystem::path(BG_BINARY).parent_path().string() + "/share/backgammon/privacy.html";
  EXPECT_EQ(content::privacyPageUrl(), content::fileUrl(copy));
  EXPECT_EQ(slurp(copy), slurp(BG_SOURCE_DIR "/data/privacy.html"));
}

TEST(PrivacyPage, FileUrlsEscapeWhatAUrlCannotCarry) {
  EXPECT_EQ(content::fileUrl("/usr/share/backgammon/privacy.html"),
            "file:///usr/share/backgammon/privacy.html");
  // Escaping goes byte by byte: the é is two UTF-8 bytes and becomes %C3%A9, while slashes stay.
  EXPECT_EQ(content::fileUrl("/home/a b/50%/caf\xC3\xA9#1?.html"),
            "file:///home/a%20b/50%25/caf%C3%A9%231%3F.html");
}

}  // namespace
