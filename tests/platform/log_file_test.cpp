// The engine log's file: rotated past its size, and never opened through a link or a FIFO.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/log/log.h"

namespace fs = std::filesystem;

namespace {

struct LogDir {
  fs::path path;
  LogDir() {
    char tmpl[] = "/tmp/bg-log-XXXXXX";
    path = mkdtemp(tmpl);
  }
  // The log's file and size limit outlive a test, so both are reset here. The file is closed
  // before its folder is removed.
  ~LogDir() {
    eng::setLogFile("");
    eng::setLogRotateBytes(eng::kLogRotateBytes);
    fs::remove_all(path);
  }
};

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(LogFile, IsRotatedOnceItPassesItsSizeKeepingOneOldFile) {
  LogDir dir;
  const fs::path file = dir.path / "backgammon.log";
  // A line is about 40 bytes, so 100 lines make about 4000 and pass the limit more than once. That
  // is what gives the check for a ".2" file its meaning.
  eng::setLogRotateBytes(1000);
  eng::setLogFile(file.string());
  for (int i = 0; i < 100; ++i) eng::logInfo("line " + std::to_string(i) + " of the log, long enough to add up");
  eng::setLogFile("");
  ASSERT_TRUE(fs::exists(file.string() + ".1"));
  // The 100 bytes above the limit leave room for the line that crosses it.
  EXPECT_LE(fs::file_size(file), 1100u);
  EXPECT_LE(fs::file_size(file.string() + ".1"), 1100u);
  EXPECT_NE(readFile(file).find("line 99 "), std::string::npos) << "the newest lines are in the current file";
  EXPECT_FALSE(fs::exists(file.string() + ".2")) << "only one old file is kept";
}

TEST(LogFile, AFileAlreadyPastItsSizeIsRotatedWhenOpened) {
  LogDir dir;
  const fs::path file = dir.path / "backgammon.log";
  { std::ofstream(file) << std::string(3000, 'x'); }
  eng::setLogRotateBytes(1000);
  eng::setLogFile(file.string());
  eng::logInfo("fresh");
  eng::setLogFile("");
  // Exactly 3000 bytes means that the old content was moved whole and "fresh" was not appended to
  // it first.
  EXPECT_EQ(fs::file_size(file.string() + ".1"), 3000u);
  EXPECT_NE(readFile(file).find("fresh"), std::string::npos);
}

struct Planted {
  const char* name;
  // Puts something other than a regular file at the log's path. The symbolic link case is the one
  // that uses the victim, as its target.
  void (*plant)(const fs::path& file, const fs::path& victim);
};
class LogFileRefuses : public testing::TestWithParam<Planted> {};

// Neither blocks nor writes anywhere but standard error; one line says why.
TEST_P(LogFileRefuses, WhatIsNotARegularFileOfTheUser) {
  LogDir dir;
  const fs::path file = dir.path / "backgammon.log", victim = dir.path / "victim";
  { std::ofstream(victim) << "untouched"; }
  GetParam().plant(file, victim);
  // Capture starts before the file is set, so the message is caught whether it comes at opening or
  // at the first line. For the FIFO nobody reads the other end, so a plain blocking open for
  // writing would hang the test here.
  testing::internal::CaptureStderr();
  eng::setLogFile(file.string());
  eng::logWarn("a warning");
  eng::setLogFile("");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("not writing the log to '" + file.string() + "'"), std::string::npos) << err;
  EXPECT_EQ(readFile(victim), "untouched");
}

INSTANTIATE_TEST_SUITE_P(
    Log, LogFileRefuses,
    testing::Values(Planted{"Fifo", [](const fs::path& f, const fs::path&) { mkfifo(f.c_str(), 0600); }},
                    Planted{"SymbolicLink", [](const fs::path& f, const fs::path& v) { fs::create_symlink(v, f); }},
                    Planted{"Folder", [](const fs::path& f, const fs::path&) { fs::create_directory(f); }}),
    [](const testing::TestParamInfo<Planted>& i) { return std::string(i.param.name); });

}  // namespace
