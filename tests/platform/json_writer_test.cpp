// The one JSON writer: every text it is given comes out as a document a standard parser
// (nlohmann::json) reads back, bytes that are not UTF-8 as U+FFFD; numbers as a stream prints
// them, so the lines other programs parse keep their bytes.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/json_writer.h"

namespace {

using eng::JsonWriter;

// The writer call appends to the string it is handed, so starting from an empty one leaves just
// the literal, with its surrounding quotes.
std::string asJsonString(const std::string& text) {
  std::string out;
  eng::appendJsonString(out, text);
  return out;
}

struct TextCase {
  const char* name;
  std::string in;
  std::string written;  // the literal, quotes included
  std::string readBack;  // what a parser makes of it
};

const std::string kFffd = "\xef\xbf\xbd";

TEST(JsonWriterText, EveryTextIsWrittenAsAStringAParserReadsBack) {
  const std::vector<TextCase> cases{
      {"Plain", "plain", R"("plain")", "plain"},
      {"Empty", "", R"("")", ""},
      {"QuoteAndBackslash", R"(a "b" \c)", R"("a \"b\" \\c")", R"(a "b" \c)"},
      {"ControlCharacters", std::string("n\nt\tnul\0\x1f", 9), R"("n\u000at\u0009nul\u0000\u001f")",
       std::string("n\nt\tnul\0\x1f", 9)},
      {"DeleteIsNotAControlInJson", "\x7f", "\"\x7f\"", "\x7f"},
      {"WellFormedUtf8", "Zoë · 🎲", "\"Zoë · 🎲\"", "Zoë · 🎲"},
      {"ByteFF", "bad\xff" "byte", R"("bad\ufffdbyte")", "bad" + kFffd + "byte"},
      {"LoneContinuationByte", "\x80", R"("\ufffd")", kFffd},
      {"SequenceCutShort", "cut\xe2\x82", R"("cut\ufffd\ufffd")", "cut" + kFffd + kFffd},
      {"Surrogate", "\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")", kFffd + kFffd + kFffd},
      {"Overlong", "\xc0\xaf", R"("\ufffd\ufffd")", kFffd + kFffd},
      {"PastU10FFFF", "\xf4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")", kFffd + kFffd + kFffd + kFffd},
      {"LargestCodePoint", "\xf4\x8f\xbf\xbf", "\"\xf4\x8f\xbf\xbf\"", "\xf4\x8f\xbf\xbf"},
  };
  for (const TextCase& c : cases) {
    const std::string written = asJsonString(c.in);
    EXPECT_EQ(written, c.written) << c.name;
    nlohmann::json parsed;
    // A text that does not parse ends the test here, since the comparison below would have no
    // string to read; a mismatch in the written bytes above lets the loop go on.
    ASSERT_NO_THROW(parsed = nlohmann::json::parse(written)) << c.name << ": " << written;
    EXPECT_EQ(parsed.get<std::string>(), c.readBack) << c.name;
  }
}

TEST(JsonWriterText, KeysFollowTheSameRules) {
  JsonWriter json;
  json.beginObject().key("bad\xff").integer(1).key("\"").integer(2).endObject();
  EXPECT_EQ(json.text(), R"({"bad\ufffd":1,"\"":2})");
  const auto parsed = nlohmann::json::parse(json.text());
  EXPECT_EQ(parsed.at("bad" + kFffd), 1);
  EXPECT_EQ(parsed.at("\""), 2);
}

TEST(JsonWriterShape, NestsObjectsAndArraysInEitherSpacing) {
  // The same calls run under both spacings, so the two results may differ only in the blanks after
  // colons and commas.
  const auto write = [](JsonWriter::Spacing spacing) {
    JsonWriter json(spacing);
    json.beginObject().key("ok").boolean(true).key("none").null().key("list").beginArray();
    // The empty object and array sit between other elements to show that a closed container still
    // counts as one, so a comma follows it.
    json.integer(1).beginObject().endObject().beginArray().endArray().string("x");
    json.endArray().key("inner").beginObject().key("n").integer(-7).endObject().endObject();
    return json.text();
  };
  EXPECT_EQ(write(JsonWriter::Spacing::Compact), R"({"ok":true,"none":null,"list":[1,{},[],"x"],"inner":{"n":-7}})");
  EXPECT_EQ(write(JsonWriter::Spacing::Spaced),
            R"({"ok": true, "none": null, "list": [1, {}, [], "x"], "inner": {"n": -7}})");
  EXPECT_EQ(nlohmann::json::parse(write(JsonWriter::Spacing::Compact)),
            nlohmann::json::parse(write(JsonWriter::Spacing::Spaced)));
}

TEST(JsonWriterNumbers, ADoubleIsWrittenAsAStreamPrintsIt) {
  // Autoplay's lines were printed through a stream before the writer existed; tools that parse
  // them (and compare runs) see the same bytes.
  const std::vector<double> values{0.0,      -0.0,    1.0,         589.0,  288.25, 1.0 / 60.0, 452.01666666,
                                   1e6,      123456.5, 1234567.0,  1e-5,   -3.25,  69.71864,   1e300,
                                   5e-324,   0.1 + 0.2, 999999.5,  100.0};
  for (const double v : values) {
    // A fresh stream has the default six significant digits: 452.01666666 prints as 452.017 and
    // 1234567.0 as 1.23457e+06.
    std::ostringstream stream;
    stream << v;
    JsonWriter json;
    json.number(v);
    EXPECT_EQ(json.text(), stream.str()) << v;
    EXPECT_TRUE(nlohmann::json::accept(json.text())) << json.text();
  }
}

TEST(JsonWriterNumbers, IntegersAreWholeAndNonFiniteValuesAreNull) {
  JsonWriter json;
  json.beginArray().integer(std::numeric_limits<std::int64_t>::min()).integer(std::numeric_limits<std::int64_t>::max());
  // JSON has no literal for NaN or the infinities, so both number and fixed must write null for
  // them.
  json.number(std::nan("")).number(std::numeric_limits<double>::infinity()).fixed(-HUGE_VAL, 3);
  // Fixed notation keeps the digits that six significant ones would lose in 1767225600.5. The
  // double nearest 0.0005 lies slightly above it and rounds up to 0.001, while 2.5 is an exact tie
  // and goes to the even 2.
  json.fixed(1767225600.5, 3).fixed(0.0005, 3).fixed(2.5, 0).endArray();
  EXPECT_EQ(json.text(), "[-9223372036854775808,9223372036854775807,null,null,null,1767225600.500,0.001,2]");
  EXPECT_TRUE(nlohmann::json::accept(json.text()));
}

}  // namespace
