// The feed reader: how the game cuts a property-list document into keys and values, what makes
// a document fail, the character references, the integer texts and the colour texts.

#include <gtest/gtest.h>

#include <ostream>

#include <map>
#include <optional>
#include <string>

#include "promo/cp_ads_manager.h"
#include "promo/fetch_ads_data.h"
#include "promo/plist_cut_parser.h"

namespace {

using Map = std::map<std::string, std::string>;

// The body lands between "<dict>" and "</dict>" unchanged, and the closing tag follows it without
// a line break of its own. Cases that depend on exactly what stands next to the last value write
// out the whole document instead.
std::string doc(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body + "</dict>\n</plist>\n";
}

// One document and the complete map it must give. The maps are compared whole, so a surplus key
// fails a case just as a missing one does.
struct ParseCase {
  const char* name;
  std::string text;
  // An empty optional is not the same as an empty map: the "" document succeeds and gives Map{},
  // while a key without a value gives std::nullopt.
  std::optional<Map> expected;  // empty: the document fails
};
// Cases print as their names, so test names stay the same from build to build.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class FeedParser : public testing::TestWithParam<ParseCase> {};

TEST_P(FeedParser, ReadsTheDocumentAsTheGameDoes) {
  const ParseCase& c = GetParam();
  const auto got = bg::FetchAdsData::manipulateXMLString(c.text);
  // This has to be an ASSERT: it stops the test when only one side has a map, so that once got is
  // set, c.expected can be dereferenced below.
  ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.text;
  if (got) {
    EXPECT_EQ(*got, *c.expected);
  }
}

// A value reaches to the next key, less its closing tag: "one</string> two" gives "one two",
// whereas the last value stops at its first closing tag and loses "junk". Trimming comes before
// decoding, so the spaces written as &#32; survive, and decoding runs once, so "&amp;lt;" ends as
// "&lt;", not "<". The escaped bytes are UTF-8: C2 A0, E2 80 83 and E3 80 80 are white space, E2
// 82 AC is U+20AC. A \x escape swallows every hexadecimal digit after it, so take care which
// letter follows one.
INSTANTIATE_TEST_SUITE_P(
    Cases, FeedParser,
    testing::Values(
        ParseCase{"StringAndIntegerGiveTheSameText",
                  doc("<key>A</key><string>3</string>\n<key>B</key><integer>3</integer>\n"),
                  Map{{"A", "3"}, {"B", "3"}}},
        ParseCase{"WhiteSpaceAroundKeysAndValuesIsTrimmed",
                  doc("<key>\n  Game0 \t</key>\n<string>\n game.alpha \n</string>\n"), Map{{"Game0", "game.alpha"}}},
        ParseCase{"UnicodeWhiteSpaceIsTrimmedToo",
                  doc("<key>\xC2\xA0Key\xE3\x80\x80</key><string>\xE2\x80\x83v\xC2\xA0</string>\n"), Map{{"Key", "v"}}},
        ParseCase{"ATrueValueMakesTheDocumentFail",
                  doc("<key>A</key><true/>\n<key>B</key><string>b</string>\n"), std::nullopt},
        ParseCase{"AnEmptyStringTagMakesTheDocumentFail",
                  doc("<key>A</key><string/>\n<key>B</key><string>b</string>\n"), std::nullopt},
        ParseCase{"AnArrayValueShiftsTheLaterKeysAndFails",
                  doc("<key>A</key><array><string>x</string></array>\n<key>B</key><string>b</string>\n"
                      "<key>C</key><real>1.5</real>\n"),
                  std::nullopt},
        ParseCase{"ADuplicateKeyMakesTheDocumentFail",
                  doc("<key>A</key><string>1</string><key>A</key><string>2</string>"), std::nullopt},
        ParseCase{"AStrayValueAtTheEndIsIgnored",
                  doc("<key>A</key><string>1</string><string>extra</string>"), Map{{"A", "1"}}},
        ParseCase{"TextAfterAClosingTagBecomesPartOfTheValue",
                  doc("<key>A</key><string>one</string> two\n<key>B</key><string>b</string>\n"),
                  Map{{"A", "one two"}, {"B", "b"}}},
        ParseCase{"TheLastValueIsCutAtItsFirstClosingTag",
                  "<plist><dict><key>A</key><string>last</string>junk</dict></plist>", Map{{"A", "last"}}},
        ParseCase{"AnEmptyLastValueBeforeTheDictEndGivesNoValue",
                  "<plist><dict><key>A</key><string></string></dict></plist>", std::nullopt},
        ParseCase{"AKeyWithoutAnyValueFails", doc("<key>A</key>\n"), std::nullopt},
        ParseCase{"AnEmptyDocumentIsAnEmptyMap", "", Map{}},
        ParseCase{"PredefinedReferencesAreDecoded",
                  doc("<key>T&amp;C</key><string>&lt;b&gt; &quot;q&quot; &apos;a&apos;</string>"),
                  Map{{"T&C", "<b> \"q\" 'a'"}}},
        ParseCase{"ReferencesAreDecodedInOnePass", doc("<key>K</key><string>&amp;lt;</string>"), Map{{"K", "&lt;"}}},
        ParseCase{"NumericReferencesAreDecoded",
                  doc("<key>K</key><string>&#65;&#x42;&#x20AC;</string>"), Map{{"K", "AB\xE2\x82\xAC"}}},
        ParseCase{"BareMalformedAndOutOfRangeReferencesStayAsWritten",
                  doc("<key>K</key><string>a & b &bogus; &#xZZ; &#0; &#x110000; &#xD800;</string>"),
                  Map{{"K", "a & b &bogus; &#xZZ; &#0; &#x110000; &#xD800;"}}},
        ParseCase{"ReferencesAreDecodedAfterTrimming", doc("<key>K</key><string>&#32;x&#32;</string>"),
                  Map{{"K", " x "}}}),
    [](const testing::TestParamInfo<ParseCase>& i) { return std::string(i.param.name); });

// Calls the parser itself, because the optional map checked above carries no reason for a failure.
// The bad value stands between two good entries, so naming A or B instead of Flag would show.
TEST(FeedParserDiagnosis, NamesTheKeyWhoseValueHasAnUnsupportedForm) {
  const auto r = bg::PlistCutParser::parse(doc("<key>A</key><string>a</string><key>Flag</key><true/>\n"
                                               "<key>B</key><string>b</string>"));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.errorKey, "Flag");
  // Looks just for the offending tag, which leaves the rest of the message free to be reworded.
  EXPECT_NE(r.error.find("<true/>"), std::string::npos) << r.error;
}

// Here the repeated key is checked as the diagnosis; the table above checks that such a document
// fails.
TEST(FeedParserDiagnosis, NamesTheDuplicateKey) {
  const auto r = bg::PlistCutParser::parse(doc("<key>A</key><string>1</string><key>A</key><string>2</string>"));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.errorKey, "A");
}

// An empty expected value means that the text is not an integer, which keeps a failed conversion
// apart from a real 0.
struct IntCase {
  const char* name;
  const char* text;
  std::optional<int> expected;
};
// Cases print as their names, so test names stay the same from build to build.
void PrintTo(const IntCase& c, std::ostream* os) { *os << c.name; }
class FeedInteger : public testing::TestWithParam<IntCase> {};
TEST_P(FeedInteger, ConvertsCountsAndTimesAsDecimalIntegers) {
  // Compares two optionals: they are equal when both are empty or when both hold the same number.
  EXPECT_EQ(bg::PlistCutParser::toInt(GetParam().text), GetParam().expected);
}
// The whole text must be one decimal number once the outer white space is gone: "1.5" does not
// become 1, nor "0x10" 0 or 16. The last two cases sit on either side of the largest 32-bit int,
// and the one above it gives no value instead of wrapping.
INSTANTIATE_TEST_SUITE_P(Cases, FeedInteger,
                         testing::Values(IntCase{"Plain", "20", 20}, IntCase{"Signed", "-3", -3},
                                         IntCase{"PlusSign", "+7", 7}, IntCase{"SurroundingSpace", "  12\t", 12},
                                         IntCase{"Empty", "", std::nullopt}, IntCase{"Fraction", "1.5", std::nullopt},
                                         IntCase{"Hexadecimal", "0x10", std::nullopt},
                                         IntCase{"InnerSpace", "1 2", std::nullopt},
                                         IntCase{"Largest", "2147483647", 2147483647},
                                         IntCase{"TooLarge", "2147483648", std::nullopt}),
                         [](const testing::TestParamInfo<IntCase>& i) { return std::string(i.param.name); });

struct ColourCase {
  const char* name;
  const char* text;
  std::optional<bg::CP_AdsManager::Color32> expected;  // empty: does not convert
};
// Cases print as their names, so test names stay the same from build to build.
void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }
class HexToColor : public testing::TestWithParam<ColourCase> {};
// Unlike the integer conversion, this one reports a bad text by throwing, so each case takes one
// of two branches.
TEST_P(HexToColor, TurnsColourTextsIntoFourChannels) {
  const ColourCase& c = GetParam();
  if (c.expected) {
    EXPECT_EQ(bg::CP_AdsManager::hexToColor(c.text), *c.expected);
  } else {
    // Another exception type, or none, fails the case.
    EXPECT_THROW(bg::CP_AdsManager::hexToColor(c.text), std::invalid_argument);
  }
}
using C32 = bg::CP_AdsManager::Color32;
// Each pair of digits is one channel: 20, 40, 60 and 80 are 32, 64, 96 and 128. Without a fourth
// pair alpha is 255, and the lone 9 in "#2040609" is no pair, so alpha stays 255 there too. Five
// digits are too few for three channels.
INSTANTIATE_TEST_SUITE_P(
    Examples, HexToColor,
    testing::Values(ColourCase{"HashRgb", "#204060", C32{32, 64, 96, 255}},
                    ColourCase{"HashRgba", "#20406080", C32{32, 64, 96, 128}},
                    ColourCase{"ZeroXRgba", "0x20406080", C32{32, 64, 96, 128}},
                    ColourCase{"BareLowerAndUpperCase", "aBcDeF", C32{171, 205, 239, 255}},
                    ColourCase{"SevenCharactersIgnoreTheSeventh", "#2040609", C32{32, 64, 96, 255}},
                    ColourCase{"TooShort", "#20406", std::nullopt},
                    ColourCase{"NotHexadecimal", "#20G060", std::nullopt},
                    ColourCase{"Empty", "", std::nullopt}),
    [](const testing::TestParamInfo<ColourCase>& i) { return std::string(i.param.name); });

}  // namespace
