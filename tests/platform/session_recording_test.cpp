// Recorded runs at the engine's level: the file format reads back exactly what was written and
// refuses, with a message saying which, every file that is not a whole recording of its version;
// what the recorder sees (input pushed into the engine's input, web replies and package answers
// as the game received them) the player hands back in the same frames and the same order.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <future>


#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/net/scripted_web_client.h"
#include "platform/runtime/session_player.h"
#include "platform/runtime/session_recorder.h"
#include "platform/runtime/program_name.h"
#include "platform/runtime/session_recording.h"

namespace fs = std::filesystem;
using eng::InputEvent;
using eng::SessionRecording;

namespace {

// The recordings below are the game's, and the tables of them are written while the tests are
// registered, before main names the program.
[[maybe_unused]] const bool kNamed = (eng::setProgramName("backgammon"), true);

// A unique file under /tmp for one test. mkstemp creates the file itself, so the path already
// exists when a test starts: one that needs the name free has to remove it first, and one that
// creates a recording there has to ask for replacement.
struct TempFile {
  fs::path path;
  TempFile() {
    // mkstemp writes the chosen name over the six X's, so this has to be a writable array and not
    // a pointer to a literal.
    char tmpl[] = "/tmp/bg-rec-XXXXXX";
    const int fd = mkstemp(tmpl);
    if (fd >= 0) close(fd);
    path = tmpl;
  }
  ~TempFile() {
    std::error_code ec;
    // The overload with an error code does not throw, which a destructor must not do, and a file
    // that is already gone is no error.
    fs::remove(path, ec);
  }
};

// A reply body that holds what looks like records of its own.
const std::string kFeedBody = "<plist>\n r 1 1 200 0 0 0\nend 1\n</plist>";

// A recording with every kind of record, and texts that need escaping.
SessionRecording everyKindOfRecord() {
  // The refusal cases further down look for exact pieces of this recording's text, such as 'd 715
  // 297', 's 640 480' and 'f 1 0.0731'. Changing a value here means changing the matching piece
  // there.
  SessionRecording r;
  // The seed is 2^64 - 1, the largest unsigned 64-bit number. An empty value has to stay distinct
  // from a missing option, and the last pair puts spaces, a percent sign and a line break where a
  // plain line-based format would split or misread them.
  r.options = {{"seed", "18446744073709551615"}, {"feed", ""}, {"odd key %-", "two words\nand a line"}};
  r.prefs = {{"Accepted", 1}, {"Negative", -7}, {"CPF", std::string("a b%c")}, {"Empty", std::string()}};
  SessionRecording::Frame f0;
  f0.dt = 1.0f / 60.0f;
  f0.size = std::pair{1280, 720};
  f0.input = {{InputEvent::Kind::Move, {0.1f, 719.99f}},
              {InputEvent::Kind::Down, {715, 297}},
              {InputEvent::Kind::Up, {715.5f, 297.25f}},
              {InputEvent::Kind::Cancel},
              {InputEvent::Kind::Wheel, {0, -1.5f}},
              {InputEvent::Kind::FingerDown, {10, 20}, 3},
              {InputEvent::Kind::FingerMove, {11, 21}, 3},
              {InputEvent::Kind::FingerUp, {12, 22}, -1},
              {InputEvent::Kind::Back, {}, 0, true},
              {InputEvent::Kind::Back, {}, 0, false},
              {InputEvent::Kind::KeyPress, {}, 0, true, eng::Key::Tab},
              {InputEvent::Kind::KeyPress, {}, 0, false, eng::Key::H}};
  f0.packages = {{"com.example.game", true}, {"org.other", false}};
  SessionRecording::Frame f1;
  f1.dt = 0.0731f;
  f1.pointerInside = false;
  f1.visible = false;
  f1.size = std::pair{640, 480};
  f1.replies.push_back({1, "http://127.0.0.1:8000/main.plist", true, 200, "", kFeedBody});
  // The length is given because the body starts with a zero byte: taken as a C string it would be
  // empty instead of 7 bytes long.
  f1.replies.push_back({2, "http://127.0.0.1:8000/pic.png", false, 404, "HTTP 404", std::string("\0\x89PNG\r\n", 7)});
  SessionRecording::Frame f2;  // a frame with nothing but its duration
  // Zero is a valid duration, and this frame has to stay last and empty: a case below relies on 'f
  // 2 0' standing directly before 'end 3'.
  f2.dt = 0;
  r.frames = {f0, f1, f2};
  return r;
}

// Compares preferences one by one so that a failure names the key, and frames so that it names the
// index. The sizes are asserted first because the loops index both sides by the length of a; a
// failed assertion leaves only this helper, not the test that called it.
void expectSame(const SessionRecording& a, const SessionRecording& b) {
  EXPECT_EQ(a.options, b.options);
  ASSERT_EQ(a.prefs.size(), b.prefs.size());
  for (std::size_t i = 0; i < a.prefs.size(); ++i) {
    EXPECT_EQ(a.prefs[i].key, b.prefs[i].key);
    EXPECT_EQ(a.prefs[i].value, b.prefs[i].value) << a.prefs[i].key;
  }
  ASSERT_EQ(a.frames.size(), b.frames.size());
  for (std::size_t i = 0; i < a.frames.size(); ++i) EXPECT_TRUE(a.frames[i] == b.frames[i]) << "frame " << i;
}

TEST(SessionRecordingFormat, ReadsBackEveryRecordExactlyAsWritten) {
  const SessionRecording written = everyKindOfRecord();
  std::string error;
  const auto read = SessionRecording::parse(written.toText(), error);
  ASSERT_TRUE(read) << error;
  expectSame(written, *read);
  // An option recorded with an empty value reads back as an empty string, while one never written
  // reads back as nothing.
  EXPECT_EQ(read->option("feed"), std::string());
  EXPECT_FALSE(read->option("missing"));
}

// The engine names no program of its own: a recording is named after the one that hands its
// name in, and another program's recording is not taken for one.
TEST(SessionRecordingFormat, IsNamedAfterTheProgramThatHandsItsNameIn) {
  // The program name is shared by the whole process, so it has to be set back before the test
  // ends. The check in between is an EXPECT, which carries on after a failure, so the restoring
  // call is still reached.
  eng::setProgramName("othergame");
  const std::string theirs = SessionRecording{}.toText();
  std::string error;
  EXPECT_TRUE(SessionRecording::parse(theirs, error)) << error;
  eng::setProgramName("backgammon");
  // Searching backwards from position 0 can only match at the very start, so this asks whether the
  // text begins with that line.
  EXPECT_EQ(theirs.rfind("othergame-recording 1\n", 0), 0u) << theirs;
  // The same text was accepted above; only the current program name has changed since.
  EXPECT_FALSE(SessionRecording::parse(theirs, error));
  EXPECT_NE(error.find("it does not start with 'backgammon-recording'"), std::string::npos) << error;
}

TEST(SessionRecordingFormat, FrameDurationsKeepEveryBitOfTheirValue) {
  SessionRecording r;
  // Values that careless printing would damage: with six decimals 1e-7 becomes 0.000000, and with
  // six significant digits 1/60 becomes 0.0166667, which is a different float.
  for (float dt : {1.0f / 60.0f, 0.1f, 1e-7f, 0.016666668f, 0.0999999f}) r.frames.emplace_back().dt = dt;
  std::string error;
  const auto read = SessionRecording::parse(r.toText(), error);
  ASSERT_TRUE(read) << error;
  // Compared with EXPECT_EQ rather than EXPECT_FLOAT_EQ, which would let a difference of a few
  // units in the last place pass.
  for (std::size_t i = 0; i < r.frames.size(); ++i) EXPECT_EQ(read->frames[i].dt, r.frames[i].dt);
}

struct BadFile {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  // A std::string with its own length, since one of the cases contains zero bytes.
  std::string bytes;
  // A fragment the error has to contain, not the whole message.
  const char* message;
};

std::string valid() { return everyKindOfRecord().toText(); }
// The text ends in 'end 3' and a line break, 6 bytes: cutting 6 removes the whole end line,
// cutting 1 only its line break. n must not exceed the length of the text, or the subtraction
// wraps round.
std::string withoutLast(std::size_t n) {
  std::string s = valid();
  return s.substr(0, s.size() - n);
}
// Changes the first occurrence only. The piece has to be present: otherwise find gives npos and
// replace throws std::out_of_range while the table is being built.
std::string replacing(const std::string& from, const std::string& to) {
  std::string s = valid();
  s.replace(s.find(from), from.size(), to);
  return s;
}

class SessionRecordingRefuses : public ::testing::TestWithParam<BadFile> {};

TEST_P(SessionRecordingRefuses, SayingWhyAndReadingNothing) {
  std::string error;
  EXPECT_FALSE(SessionRecording::parse(GetParam().bytes, error));
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// Many cases damage one spot of the valid text, so that the expected message can only come from
// that spot. In the reply case the header 'r 1 1 200 32 0 39' gives the lengths of address, error
// and body: the address has 32 characters, the error none and the body 39. Writing 38 leaves one
// byte of the body over, which has to be reported as wrong lengths. Pieces such as the lone 'c'
// are matched with their line breaks so that they hit a whole record.
INSTANTIATE_TEST_SUITE_P(
    Files, SessionRecordingRefuses,
    ::testing::Values(
        BadFile{"AnEmptyFile", "", "not a recording"}, BadFile{"AnotherText", "hello\nworld\n", "not a recording"},
        BadFile{"APicture", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "not a recording"},
        BadFile{"AnotherVersion", replacing("backgammon-recording 1", "backgammon-recording 2"), "version 2"},
        BadFile{"AVersionThatIsNoNumber", replacing("backgammon-recording 1", "backgammon-recording x"), "not a recording"},
        BadFile{"OnlyTheFirstLineCut", "backgammon-recording 1", "truncated"},
        BadFile{"NoEndLine", withoutLast(6), "truncated"},
        BadFile{"TheEndLineCutShort", withoutLast(1), "truncated"},
        BadFile{"CutInsideAReplysBytes", valid().substr(0, valid().find("<plist>") + 3), "truncated"},
        BadFile{"CutBeforeTheFrames", valid().substr(0, valid().find("begin")), "truncated"},
        BadFile{"AReplyLongerThanItsLengthSays",
                replacing("r 1 1 200 32 0 " + std::to_string(kFeedBody.size()),
                          "r 1 1 200 32 0 " + std::to_string(kFeedBody.size() - 1)),
                "lengths"},
        BadFile{"AnUnknownRecord", replacing("\nc\n", "\nz 1\n"), "unknown record"},
        BadFile{"APositionThatIsNoNumber", replacing("d 715 297", "d 715 nan"), "not a position"},
        BadFile{"AnEndlessDuration", replacing("f 1 0.0731", "f 1 inf"), "duration"},
        BadFile{"ANegativeDuration", replacing("f 1 0.0731", "f 1 -0.5"), "duration"},
        BadFile{"AKeyOutOfRange", replacing("k 7 0", "k 10 0"), "'k'"},
        BadFile{"ASizeOfNothing", replacing("s 640 480", "s 0 480"), "'s'"},
        BadFile{"AWindowWiderThanTheCommandLineAllows", replacing("s 640 480", "s 8193 480"), "from 64 to 8192"},
        BadFile{"AWindowSmallerThanTheCommandLineAllows", replacing("s 640 480", "s 640 63"), "from 64 to 8192"},
        BadFile{"AFrameWithMoreInputThanAnyFrameReceives",
                replacing("\nc\n", "\n" + [] {
                  std::string many;
                  // Counting from 0 up to and including 65536 gives 65537 cancel records, so this
                  // line alone exceeds the limit of 65536.
                  for (int i = 0; i <= 65536; ++i) many += "c\n";
                  return many;
                }()),
                "more than 65536 input records in one frame"},
        BadFile{"ABadEscape", replacing("o seed", "o se%Zd"), "option"},
        BadFile{"AFrameOutOfItsPlace", replacing("f 1 0.0731", "f 2 0.0731"), "frame 2 where frame 1 belongs"},
        BadFile{"TheEndCountingOtherFrames", replacing("end 3", "end 4"), "counts 4 frames"},
        BadFile{"BytesAfterTheEnd", valid() + "d 1 1\n", "after the end"},
        BadFile{"RecordsAfterTheLastFrame", replacing("f 2 0\nend 3", "f 2 0\nc\nend 3"), "after the last frame"}),
    [](const ::testing::TestParamInfo<BadFile>& i) { return std::string(i.param.name); });

TEST(SessionRecordingFile, AMissingOrOversizedFileIsRefused) {
  std::string error;
  EXPECT_FALSE(SessionRecording::load("/nonexistent/recording", error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;

  // Larger than a recording may be, without taking the room: a hole after the first line.
  TempFile big;
  {
    // The inner block closes the stream, so the file has its full size on disk before load looks
    // at it.
    std::ofstream out(big.path, std::ios::binary);
    out << "backgammon-recording 1\n";
    // The byte written at offset kMaxFileBytes makes the file kMaxFileBytes + 1 long, the smallest
    // size over the limit.
    out.seekp(static_cast<std::streamoff>(SessionRecording::kMaxFileBytes));
    out.put('\n');
  }
  EXPECT_FALSE(SessionRecording::load(big.path.string(), error));
  EXPECT_NE(error.find("too large for a recording"), std::string::npos) << error;
}

// A FIFO (or a folder) under the recording's name is refused at once: opening a FIFO for
// reading would wait for a writer for ever.
TEST(SessionRecordingFile, AFifoIsRefusedWithoutWaitingForAWriter) {
  TempFile spot;
  // mkfifo fails if the name exists, and TempFile has just created a regular file there.
  fs::remove(spot.path);
  ASSERT_EQ(mkfifo(spot.path.c_str(), 0600), 0);
  // Loading runs on a thread of its own so that a blocked open fails the test instead of hanging
  // it. The async policy is needed: a deferred task would not start until get, and wait_for would
  // never report it ready.
  auto loading = std::async(std::launch::async, [&] {
    std::string error;
    const bool loaded = SessionRecording::load(spot.path.string(), error).has_value();
    return std::pair{loaded, error};
  });
  if (loading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    // A reader blocked in opening a FIFO goes on once a writer opens it, and closing the writer
    // then gives it the end of the file. Without this, get below would wait for ever.
    const int writer = open(spot.path.c_str(), O_WRONLY);  // lets the stuck reader go
    ADD_FAILURE() << "load waited on the FIFO";
    close(writer);
  }
  const auto [loaded, error] = loading.get();
  EXPECT_FALSE(loaded);
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

// What the recorder receives through the engine-facing seams, and what the player gives back.
TEST(SessionRecorderAndPlayer, InputRepliesAndPackageAnswersComeBackInTheirFrames) {
  TempFile file;
  eng::ScriptedWebClient scripted;
  scripted.reply("http://h/main", "main body");
  scripted.fail("http://h/missing", "HTTP 404", 404);
  eng::FakePackageQuery installed;
  installed.installed = {"com.installed"};

  std::vector<std::string> recordedLog;  // what the game saw while recording
  {
    std::string error;
    auto rec = eng::SessionRecorder::create(file.path.string(), error, /*replace=*/true);  // mkstemp made it
    ASSERT_TRUE(rec) << error;
    // Options and starting preferences are handed over before begin, ahead of the first frame.
    rec->option("seed", "5");
    rec->initialPrefs({{"Accepted", 1}});
    eng::InputState input;
    // The size given here is the one the player later reports as its initial size.
    rec->begin(input, 800, 600);
    // Both wrappers pass calls on to the scripted objects and note the answers, so the game side
    // has to use the wrappers: a call made directly on the scripted ones would not be recorded.
    auto web = rec->recordingWebClient(scripted);
    auto packages = rec->recordingPackageQuery(installed);
    auto log = [&](const eng::WebResponse& r) {
      recordedLog.push_back(r.url + " " + (r.ok ? "ok " : "failed ") + std::to_string(r.status) + " " + r.body + r.error);
    };
    // Frame 0: a press, a request, a package query.
    input.pushDown({10, 20});
    web->get("http://h/main", eng::WebKind::Text, log);
    EXPECT_TRUE(packages->hasLaunchIntent("com.installed"));
    rec->frameState(800, 600, true, true);
    // Pumped before endFrame, so that the reply delivered here belongs to frame 0.
    web->pump();
    rec->endFrame(0.02f);
    // Moves the live input on only after the recorded frame has been closed.
    input.beginFrame();
    // Frame 1: a release and a key, a request that fails and one that is cancelled.
    input.pushUp({11, 21});
    input.pushKey(eng::Key::Enter, true);
    web->get("http://h/missing", eng::WebKind::Text, log);
    // This address has a scripted reply, so only the cancellation keeps it out of the log.
    const auto cancelled = web->get("http://h/main", eng::WebKind::Text, log);
    web->cancel(cancelled);
    EXPECT_FALSE(packages->hasLaunchIntent("com.other"));
    rec->frameState(1024, 600, false, true);
    web->pump();
    rec->endFrame(0.05f);
    ASSERT_TRUE(rec->finish(error)) << error;
    EXPECT_EQ(rec->frames(), 2u);
  }
  // One success and one failure; the cancelled request adds no entry.
  ASSERT_EQ(recordedLog.size(), 2u);

  std::string error;
  auto recording = SessionRecording::load(file.path.string(), error);
  ASSERT_TRUE(recording) << error;
  EXPECT_EQ(recording->option("seed"), "5");
  ASSERT_EQ(recording->prefs.size(), 1u);
  eng::SessionPlayer player(std::move(*recording));
  EXPECT_EQ(player.initialSize(), (std::pair{800, 600}));

  std::vector<std::string> replayedLog;
  // Has to build its lines exactly as the recording log does, because the two logs are compared
  // whole at the end.
  auto log = [&](const eng::WebResponse& r) {
    replayedLog.push_back(r.url + " " + (r.ok ? "ok " : "failed ") + std::to_string(r.status) + " " + r.body + r.error);
  };
  eng::InputState input;
  // Puts the recorded input of the frame into the given state and returns the rest of the frame,
  // such as duration and size.
  auto f0 = player.next(input);
  ASSERT_TRUE(f0);
  EXPECT_FLOAT_EQ(f0->dt, 0.02f);
  EXPECT_TRUE(input.pointerHeld);
  EXPECT_EQ(input.pointer, (eng::Vec2{10, 20}));
  // The replay makes the same requests and package queries in the same order as the recording; a
  // departure would show up among the divergences.
  player.web().get("http://h/main", eng::WebKind::Text, log);
  EXPECT_TRUE(player.packages().hasLaunchIntent("com.installed"));
  player.web().pump();
  EXPECT_EQ(replayedLog.size(), 1u) << "the first reply arrives in the first frame, as recorded";
  input.beginFrame();

  auto f1 = player.next(input);
  ASSERT_TRUE(f1);
  EXPECT_FLOAT_EQ(f1->dt, 0.05f);
  // The width went from 800 to 1024 between the two frames.
  EXPECT_TRUE(f1->sizeChanged);
  EXPECT_EQ(f1->size, (std::pair{1024, 600}));
  EXPECT_FALSE(f1->pointerInside);
  EXPECT_FALSE(input.pointerHeld);
  ASSERT_EQ(input.keys.size(), 1u);
  EXPECT_EQ(input.keys[0].key, eng::Key::Enter);
  EXPECT_TRUE(input.keys[0].shift);
  player.web().get("http://h/missing", eng::WebKind::Text, log);
  // Repeats the request that was cancelled while recording, and cancels it again, so that the run
  // matches the recorded one.
  player.web().cancel(player.web().get("http://h/main", eng::WebKind::Text, log));
  EXPECT_FALSE(player.packages().hasLaunchIntent("com.other"));
  player.web().pump();
  EXPECT_FALSE(player.next(input)) << "two frames were recorded";

  EXPECT_EQ(replayedLog, recordedLog);
  // The message after << is evaluated only when the check fails, so front is not called on an
  // empty list.
  EXPECT_TRUE(player.divergences().empty()) << player.divergences().front();
}

TEST(SessionPlayer, ARunThatLeavesTheRecordingSaysSoAndGetsNoRecordedReply) {
  SessionRecording r;
  SessionRecording::Frame f;
  f.dt = 0.1f;
  // Numbered as the first request, but the run below asks for another address first, so it must
  // get a failure instead of this body.
  f.replies.push_back({1, "http://h/recorded", true, 200, "", "body"});
  // Answers a second request, which the run does not make.
  f.replies.push_back({2, "http://h/never-asked", true, 200, "", "body"});
  r.frames = {f};
  eng::SessionPlayer player(r);
  eng::InputState input;
  ASSERT_TRUE(player.next(input));
  eng::WebResponse got;
  player.web().get("http://h/other", eng::WebKind::Text, [&](const eng::WebResponse& w) { got = w; });
  player.web().pump();
  EXPECT_FALSE(got.ok);
  EXPECT_FALSE(player.packages().hasLaunchIntent("com.unknown"));
  // One entry each, in this order: the request for a different address, the recorded reply without
  // a request, and the package query that was not recorded.
  ASSERT_EQ(player.divergences().size(), 3u);
  EXPECT_NE(player.divergences()[0].find("http://h/other"), std::string::npos) << player.divergences()[0];
  EXPECT_NE(player.divergences()[1].find("did not make"), std::string::npos) << player.divergences()[1];
  EXPECT_NE(player.divergences()[2].find("com.unknown"), std::string::npos) << player.divergences()[2];
}

TEST(SessionRecorder, AFileThatCannotBeCreatedIsSaidSo) {
  std::string error;
  EXPECT_FALSE(eng::SessionRecorder::create("/nonexistent-folder/run.bgrec", error));
  // Only the presence of a message is checked, not its wording.
  EXPECT_FALSE(error.empty());
}

}  // namespace
