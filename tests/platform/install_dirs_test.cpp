/*
 * Builds small folder trees under a temporary root and checks where a shared file is found for a
 * given program folder. The share folder inside the program folder is tried first, then the one
 * beside it, and nullopt means that neither gave a file. The last test works without the fixture
 * and checks the real folder of the running program.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/runtime/install_dirs.h"

namespace {

namespace fs = std::filesystem;

class InstallDirs : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time apart, and SetUp clears what an
    // earlier run with the same id left.
    root_ = fs::temp_directory_path() / ("bg-install-dirs-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  void touch(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
  }
  // Adds the trailing slash that executableDir also returns, so lookups get the same form of path.
  std::string dir(const fs::path& p) { return p.string() + "/"; }
  fs::path root_;
};

TEST_F(InstallDirs, FindsAFileInTheBuildTreeBesideTheProgram) {
  touch(root_ / "build/share/backgammon/menu-music.wav");
  fs::create_directories(root_ / "build");
  EXPECT_EQ(eng::findSharedFile("backgammon/menu-music.wav", dir(root_ / "build")),
            (root_ / "build/share/backgammon/menu-music.wav").string());
}

TEST_F(InstallDirs, FindsAFileUnderTheInstallPrefix) {
  touch(root_ / "prefix/share/doc/backgammon/privacy.html");
  fs::create_directories(root_ / "prefix/bin");
  // Normalised: no "bin/.." left in the path handed to a browser or the log.
  EXPECT_EQ(eng::findSharedFile("doc/backgammon/privacy.html", dir(root_ / "prefix/bin")),
            (root_ / "prefix/share/doc/backgammon/privacy.html").string());
}

TEST_F(InstallDirs, PrefersTheBuildTreeAndIgnoresFoldersAndMissingFiles) {
  // With root_/bin as the program folder both candidates exist, so the result shows their order.
  touch(root_ / "bin/share/a/file");
  touch(root_ / "share/a/file");
  EXPECT_EQ(eng::findSharedFile("a/file", dir(root_ / "bin")), (root_ / "bin/share/a/file").string());
  fs::create_directories(root_ / "bin/share/a/folder");
  EXPECT_EQ(eng::findSharedFile("a/folder", dir(root_ / "bin")), std::nullopt);
  EXPECT_EQ(eng::findSharedFile("a/missing", dir(root_ / "bin")), std::nullopt);
  EXPECT_EQ(eng::findSharedFile("a/file", ""), std::nullopt);
}

TEST(ExecutableDir, IsTheFolderOfTheRunningProgram) {
  const std::string d = eng::executableDir();
  ASSERT_FALSE(d.empty());
  EXPECT_EQ(d.back(), '/');
  EXPECT_TRUE(fs::is_directory(d));
  EXPECT_TRUE(fs::exists(fs::path(d) / "test_platform"));
}

}  // namespace
