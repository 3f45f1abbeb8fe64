// The art cache on disk: what is stored comes back bit for bit, and anything that is not
// exactly what this program stored is a miss.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <filesystem>
#include <fstream>

#include "platform/render/bitmap_cache.h"

namespace {

// Gives each test a fresh temporary folder and removes it afterwards. The cache folder inside it
// is only named, not created, so the first store has to make it.
struct BitmapCacheTest : ::testing::Test {
  std::filesystem::path dir;
  BitmapCacheTest() {
    char tmpl[] = "/tmp/bg-bmcache-XXXXXX";
    dir = std::filesystem::path(mkdtemp(tmpl)) / "cache";
  }
  ~BitmapCacheTest() override { std::filesystem::remove_all(dir.parent_path()); }
  static eng::Bitmap sample() {
    eng::Bitmap b(7, 3);
    // The bytes wrap at 256 (7 * 37 = 259 is stored as 3). As 37 is odd, no value repeats within
    // 256 bytes, so shifted or swapped bytes would show up.
    for (std::size_t i = 0; i < b.rgba.size(); ++i) b.rgba[i] = static_cast<std::uint8_t>(i * 37);
    return b;
  }
  // Meaningful only after exactly one store: with several files it would return whichever is
  // listed last.
  std::filesystem::path onlyFile() const {
    std::filesystem::path f;
    for (auto& e : std::filesystem::directory_iterator(dir)) f = e.path();
    return f;
  }
};

TEST_F(BitmapCacheTest, StoredBitmapsComeBackExactlyForTheSameProgram) {
  auto cache = eng::makeFileBitmapCache(dir.string(), "v1/100/5");
  EXPECT_FALSE(cache->load("board0@1000")) << "nothing stored yet";
  cache->store("board0@1000", sample());
  // A second cache object is used so that the bitmap has to come from disk and not from the first
  // object's memory.
  auto again = eng::makeFileBitmapCache(dir.string(), "v1/100/5")->load("board0@1000");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->width, 7);
  EXPECT_EQ(again->rgba, sample().rgba);
  EXPECT_FALSE(cache->load("board1@1000")) << "another key";
  EXPECT_FALSE(eng::makeFileBitmapCache(dir.string(), "v1/101/5")->load("board0@1000")) << "a rebuilt program";
}

TEST_F(BitmapCacheTest, TruncatedOrPaddedFilesAreMissesAndAreRewritten) {
  auto cache = eng::makeFileBitmapCache(dir.string(), "s");
  cache->store("k", sample());
  const auto file = onlyFile();
  const auto size = std::filesystem::file_size(file);
  std::filesystem::resize_file(file, size - 1);
  EXPECT_FALSE(cache->load("k"));
  // The lost last byte is not restored; growing the file fills it with zeros. A miss must also
  // leave the file in place, since resize_file throws when there is none.
  std::filesystem::resize_file(file, size + 1);
  EXPECT_FALSE(cache->load("k"));
  std::ofstream(file, std::ios::binary) << "garbage";
  EXPECT_FALSE(cache->load("k"));
  cache->store("k", sample());
  EXPECT_TRUE(cache->load("k"));
}

TEST_F(BitmapCacheTest, AnUnwritableFolderOnlyMeansNoCache) {
  // A regular file stands where a parent folder would be needed, so creating the folder fails
  // whatever rights the test runs with.
  std::ofstream(dir.parent_path() / "file") << "x";
  auto cache = eng::makeFileBitmapCache((dir.parent_path() / "file" / "sub").string(), "s");
  cache->store("k", sample());
  EXPECT_FALSE(cache->load("k"));
}

TEST(ExecutableStamp, NamesTheVersionAndTheExecutable) {
  const std::string s = eng::executableStamp("1.2.3");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(s.rfind("1.2.3/", 0), 0u) << s;
  EXPECT_EQ(s, eng::executableStamp("1.2.3")) << "stable within a run";
}

// The cache folder is the game's own: a link in its place (to a folder someone else reads, say)
// is neither written through nor read from.
TEST_F(BitmapCacheTest, AFolderThatIsALinkIsNeitherWrittenThroughNorRead) {
  const auto elsewhere = dir.parent_path() / "elsewhere";
  std::filesystem::create_directory(elsewhere);
  eng::makeFileBitmapCache(elsewhere.string(), "s")->store("k", sample());  // a valid entry there
  const auto planted = std::filesystem::directory_iterator(elsewhere)->path();
  std::filesystem::create_directory_symlink(elsewhere, dir);
  auto cache = eng::makeFileBitmapCache(dir.string(), "s");
  EXPECT_FALSE(cache->load("k")) << "read through the link";
  std::filesystem::remove(planted);
  cache->store("k", sample());
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere)) << "written through the link";
}

// An entry that is a link or a FIFO is a miss, at once: opening a FIFO to read it would wait for
// a writer for ever, at every start.
TEST_F(BitmapCacheTest, AnEntryThatIsALinkOrAFifoIsAMissAtOnce) {
  auto cache = eng::makeFileBitmapCache(dir.string(), "s");
  cache->store("k", sample());
  const auto entry = onlyFile();
  const auto real = dir.parent_path() / "real";
  std::filesystem::rename(entry, real);
  std::filesystem::create_symlink(real, entry);
  EXPECT_FALSE(cache->load("k")) << "read through a link";
  std::filesystem::remove(entry);
  ASSERT_EQ(mkfifo(entry.c_str(), 0600), 0);
  auto loading = std::async(std::launch::async, [&] { return cache->load("k").has_value(); });
  if (loading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    const int writer = open(entry.c_str(), O_WRONLY);  // lets the stuck reader go
    ADD_FAILURE() << "load waited on the FIFO";
    close(writer);
  }
  EXPECT_FALSE(loading.get());
}

}  // namespace
