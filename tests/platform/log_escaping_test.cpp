// Outside text in the log: a line logged is one line in the file, whatever it quotes, and no
// control character reaches the file or a terminal as it came.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/log/log.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they lie on disk. A file that cannot be opened reads as an empty
// string, which the test below catches with its ASSERT_FALSE.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(LogEscaping, AFeedValueHoldingLineBreaksAndEscapesStaysOneHarmlessLine) {
  char tmpl[] = "/tmp/bg-log-escape-XXXXXX";
  const fs::path dir = mkdtemp(tmpl);
  const fs::path file = dir / "backgammon.log";
  eng::setLogFile(file.string());
  eng::logInfo("Interstitial ERROR:404   http://x/\n1.000 warn forged line\r\x1b[2J\x1b]0;title\x07");
  eng::setLogFile("");
  const std::string text = readFile(file);
  fs::remove_all(dir);
  ASSERT_FALSE(text.empty());
  // The first line feed found must also be the last byte, so one check proves both that the record
  // ends its line and that no quoted break split it.
  EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  EXPECT_EQ(text.find('\x07'), std::string::npos);
  EXPECT_NE(text.find("http://x/\\n1.000 warn forged line\\r\\x1b[2J\\x1b]0;title\\x07"), std::string::npos) << text;
}

TEST(LogEscaping, CapturedLinesAreTheLinesWritten) {
  eng::LogCapture capture;
  eng::logWarn("a\nb");
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines()[0], "a\\nb");
}

struct EscapeCase {
  const char* name;
  std::string in, out;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in place of a dump
// of the struct's bytes.
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }
class ControlCharacters : public testing::TestWithParam<EscapeCase> {};

TEST_P(ControlCharacters, AreWrittenOutAndEverythingElseIsLeftAsItIs) {
  EXPECT_EQ(eng::escapeControlCharacters(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControlCharacters,
    testing::Values(EscapeCase{"plain_text", "game.alpha #204060 http://a/b?c=d", "game.alpha #204060 http://a/b?c=d"},
                    EscapeCase{"line_breaks_and_tab", "a\nb\rc\td", "a\\nb\\rc\\td"},
                    EscapeCase{"escape_and_bell", "\x1b[31mred\x07", "\\x1b[31mred\\x07"},
                    EscapeCase{"nul_and_del", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
                    EscapeCase{"backslash_is_doubled", "C:\\n", "C:\\\\n"},
                    EscapeCase{"utf8_kept", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB2", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB2"},
                    EscapeCase{"c1_control_in_utf8", "\xC2\x9B" "31m", "\\u009b31m"},
                    EscapeCase{"no_break_space_kept", "\xC2\xA0", "\xC2\xA0"},
                    EscapeCase{"lone_c1_byte", "\x9b" "31m", "\\x9b31m"},
                    EscapeCase{"other_bytes_outside_utf8_kept", "\xFF\xC3(\xED\xA0", "\xFF\xC3(\xED\xA0"},
                    EscapeCase{"truncated_sequence_ending_in_a_c1_byte", "\xE2\x82", "\xE2\\x82"}),
    [](const testing::TestParamInfo<EscapeCase>& i) { return std::string(i.param.name); });

}  // namespace
