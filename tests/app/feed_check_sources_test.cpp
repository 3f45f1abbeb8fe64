// `backgammon feed-check` on sources that are no feed file, or feed files that are hostile to a
// terminal or to the reference reader: each refusal is one line and a non-zero status, nothing
// hangs or aborts, and nothing of the document reaches the terminal as control characters.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A folder that lives as long as the object. Pass it by reference, as feedCheck does: the
// destructor of a copy would delete the folder while the test still uses it.
struct Scratch {
  fs::path dir;
  Scratch() {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/bg-feed-check-XXXXXX";
    dir = mkdtemp(tmpl);
  }
  ~Scratch() { fs::remove_all(dir); }
};

struct CheckRun {
  // Stays -1 until feedCheck stores the exit status, or 128 plus the signal's number if a signal
  // ended the command.
  int status{-1};
  std::string out, err;
};

// Reads the bytes unchanged, control characters included, which the terminal tests depend on. A
// file that cannot be opened gives an empty string.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The real binary, so that an abort or a hang shows as what it is (a hang ends after 20 s).
CheckRun feedCheck(const Scratch& s, const std::string& source, const std::string& extra = "") {
  // The two streams go to separate files, because the cases expect a refusal on one and the report
  // on the other. They share the folder with the source, so a case must not name its own file
  // "stdout" or "stderr".
  const fs::path out = s.dir / "stdout", err = s.dir / "stderr";
  // The source stands in single quotes, so escape bytes in it reach the binary as they are, but it
  // may not hold a single quote itself. A run that is killed or aborts ends with a status above
  // 128, which no case expects.
  const std::string cmd = "SDL_VIDEODRIVER=dummy timeout -s KILL 20 '" + std::string(BG_BINARY) + "' feed-check '" +
                          source + "' " + extra + " > '" + out.string() + "' 2> '" + err.string() + "' < /dev/null";
  // system returns a wait status and not an exit code: an exit with 2 is not the number 2 here
  // until the macros below unpack it.
  const int raw = std::system(cmd.c_str());
  CheckRun r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  r.out = slurp(out);
  r.err = slurp(err);
  return r;
}

// The frame around a feed's entries; a case writes its keys and strings between this and kDocEnd.
const std::string kDocStart = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
const std::string kDocEnd = "</dict>\n</plist>\n";

struct SourceCase {
  const char* name;
  // A function and not a ready path, because the cases are listed before any test has its folder.
  // The test calls it with that folder, and it creates whatever file the case needs.
  std::function<std::string(const fs::path& dir)> make;  // the source to check
  int status;
  std::string errSays;  // empty: nothing on standard error
  // Empty means that standard output is not checked, unlike errSays, where empty demands silence.
  std::string outSays;
};
void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }
class FeedCheckSources : public testing::TestWithParam<SourceCase> {};

TEST_P(FeedCheckSources, AnswerInOneLineWithAStatusAndNeverHangOrAbort) {
  const SourceCase& c = GetParam();
  Scratch s;
  const CheckRun r = feedCheck(s, c.make(s.dir));
  EXPECT_EQ(r.status, c.status) << r.out << r.err;
  if (c.errSays.empty()) {
    EXPECT_EQ(r.err, "");
  } else {
    EXPECT_NE(r.err.find(c.errSays), std::string::npos) << r.err;
    // The first line break must also be the last character. With empty output both sides would
    // come to npos and agree, so it is the check above that catches a missing message.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
  }
  if (!c.outSays.empty()) {
    EXPECT_NE(r.out.find(c.outSays), std::string::npos) << r.out;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FeedCheckSources,
    testing::Values(
        SourceCase{"AFolder", [](const fs::path& d) { return d.string(); }, 2, "it is a folder", ""},
        SourceCase{"AFifoWithoutAWriter",
                   [](const fs::path& d) {
                     // Opening a FIFO to read normally waits for a writer, and none ever comes
                     // here. The refusal must come from looking at what the path is, or the run
                     // ends in the 20 second kill.
                     const fs::path p = d / "feed.fifo";
                     ::mkfifo(p.c_str(), 0600);
                     return p.string();
                   },
                   2, "it is a FIFO", ""},
        SourceCase{"TheZeroDevice", [](const fs::path&) { return std::string("/dev/zero"); }, 2, "it is a device", ""},
        SourceCase{"AFileOneByteOverTheCap",
                   [](const fs::path& d) {
                     const fs::path p = d / "big.plist";
                     // The temporary stream creates the file and closes it at the end of the
                     // statement, so it is there for resize_file to grow.
                     std::ofstream(p) << "";
                     // 8u << 20 is 8388608 bytes, and one more makes 8388609. Growing the file
                     // this way spares the test from writing 8 MiB.
                     fs::resize_file(p, (8u << 20) + 1);
                     return p.string();
                   },
                   2, "larger than the 8 MiB", ""},
        SourceCase{"AFileThatIsNotThere", [](const fs::path& d) { return (d / "none.plist").string(); }, 2,
                   "cannot open the file", ""},
        SourceCase{"ANulByteInAStringIsReadByTheGameAndNotHandedToTheReferenceReader",
                   [](const fs::path& d) {
                     const fs::path p = d / "nul.plist";
                     // The NUL is added as a string of length one, since a literal would be cut
                     // off at it when joined. The document is accepted with status 0 and the
                     // remark about the byte belongs on standard output, so standard error must
                     // stay empty.
                     std::ofstream(p, std::ios::binary)
                         << kDocStart + "<key>BannerLinks</key><string>http://x/b" + std::string(1, '\0') +
                                ".plist</string>\n<key>InterstitialLinks</key><string>http://x/i.plist</string>\n" +
                                kDocEnd;
                     return p.string();
                   },
                   0, "", "holds a NUL byte"},
        SourceCase{"AnEmptyFileIsAnEmptyMap",
                   [](const fs::path& d) {
                     // An empty file is a valid feed with nothing in it, in contrast to a file
                     // that is not there, which is refused with 2.
                     const fs::path p = d / "empty.plist";
                     std::ofstream(p) << "";
                     return p.string();
                   },
                   0, "", "0 entries"},
        SourceCase{"ABannerCountOfTwoBillionIsCheckedAtOnce",
                   [](const fs::path& d) {
                     const fs::path p = d / "count.plist";
                     // 2147483647 is the largest 32-bit signed integer, while the document
                     // describes just game 0. Work that grew with the stated count instead of the
                     // entries present could run into the time limit.
                     std::ofstream(p) << kDocStart +
                                             "<key>NumberOfGames</key><string>2147483647</string>\n"
                                             "<key>BannerRefreshTime</key><string>3</string>\n"
                                             "<key>Game0</key><string>a.b</string><key>Category0</key><string>board</string>\n"
                                             "<key>landBannerImage0</key><string>http://a/b.png</string>\n"
                                             "<key>PortBannerImage0</key><string>http://a/c.png</string>\n" +
                                             kDocEnd;
                     return p.string();
                   },
                   0, "", "banner feed"}),
    [](const testing::TestParamInfo<SourceCase>& i) { return std::string(i.param.name); });

TEST(FeedCheckTerminal, PrintsAFeedsControlCharactersWrittenOut) {
  Scratch s;
  const fs::path p = s.dir / "escapes.plist";
  // A hex escape in a literal takes in every hex digit after it. The ones here are ended by a
  // bracket or a backslash; a letter from a to f or a digit put right behind one would change the
  // byte.
  std::ofstream(p, std::ios::binary) << kDocStart +
                                            "<key>BannerLinks</key><string>http://x/b\x1b]0;owned\x07\x1b[2J.plist</string>\n"
                                            "<key>InterstitialLinks</key><string>http://x/i.plist\n  forged = \"line\"</string>\n"
                                            "<key>Odd\rKey</key><string>v</string>\n" +
                                            kDocEnd;
  const CheckRun r = feedCheck(s, p.string());
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // The line break is not in this list because the report has line breaks of its own; the checks
  // on "forged" below cover it.
  for (char c : {'\x1b', '\x07', '\r'}) EXPECT_EQ(r.out.find(c), std::string::npos) << int(c) << "\n" << r.out;
  // The doubled backslashes stand for one in the output, where the escape byte appears as the four
  // characters \x1b.
  EXPECT_NE(r.out.find("BannerLinks = \"http://x/b\\x1b]0;owned\\x07\\x1b[2J.plist\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("i.plist\\n  forged"), std::string::npos) << r.out;
  // A raw line break inside the value would let its second half pass for an entry of the report.
  EXPECT_EQ(r.out.find("\n  forged"), std::string::npos) << "no line of the output is the feed's own" << r.out;
  EXPECT_NE(r.out.find("Odd\\rKey"), std::string::npos) << r.out;
}

TEST(FeedCheckTerminal, NamesASourceWithControlCharactersWrittenOut) {
  Scratch s;
  // No such file exists, so the refusal has to repeat the name, and with it the escape byte, on
  // standard error.
  const CheckRun r = feedCheck(s, (s.dir / "no\x1b[2Jfile").string());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("no\\x1b[2Jfile"), std::string::npos) << r.err;
}

}  // namespace
