// The game binary with --feed against a loopback server serving the demo feed: the banner is
// in the screenshot's bottom strip, and autoplay meets the full-screen promotion at the end of
// each game, closes it with the panel's close control and plays on.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "app/demo_feed_server.h"
#include "app/process.h"
#include "platform/net/web_client.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// How many pixels of the row at `y` differ clearly between two pictures of one size.
int differingPixels(const eng::Image& a, const eng::Image& b, int y) {
  int n = 0;
  for (int x = 0; x < a.pixels().width; ++x) {
    const std::uint8_t* p = a.pixels().pixel(x, y);
    const std::uint8_t* q = b.pixels().pixel(x, y);
    if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30) ++n;
  }
  return n;
}

TEST(FeedRun, TheBannerIsInTheScreenshotsBottomStripAndNothingElseChanges) {
  DemoFeedServer feed;
  ASSERT_TRUE(feed.made());
  const std::vector<std::string> common = {"--headless", "--scene", "3", "--run-for", "2", "--seed", "3",
                                           "--window", "1280x720"};
  auto with = common, without = common;
  with.insert(with.end(), {"--feed", feed.mainFeed(), "--data-dir", feed.sub("a"), "--screenshot", feed.sub("a.png")});
  without.insert(without.end(), {"--data-dir", feed.sub("b"), "--screenshot", feed.sub("b.png")});
  ASSERT_EQ(testproc::run(with).status, 0);
  ASSERT_EQ(testproc::run(without).status, 0);
  const auto a = eng::decodeImage(readFile(feed.sub("a.png")), "a");
  const auto b = eng::decodeImage(readFile(feed.sub("b.png")), "b");
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->pixels().width, 1280);
  ASSERT_EQ(a->pixels().height, 720);
  // The strip is the bottom eighth (90 px): the banner fills a good part of its middle row,
  // while the screen above it is the same with or without a feed.
  EXPECT_GT(differingPixels(*a, *b, 720 - 45), 400) << "no banner in the bottom strip";
  EXPECT_EQ(differingPixels(*a, *b, 720 - 110), 0) << "the banner reaches above its strip";
  EXPECT_EQ(differingPixels(*a, *b, 360), 0);
}

TEST(FeedRun, AutoplayClosesTheFullScreenPromotionAfterEachGameAndPlaysOn) {
  DemoFeedServer feed;
  ASSERT_TRUE(feed.made());
  const auto r = testproc::run({"--headless", "--fast", "--autoplay", "3", "--seed", "5", "--feed", feed.mainFeed(),
                                "--data-dir", feed.sub("d")});
  ASSERT_EQ(r.status, 0) << r.err;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.out, m, std::regex("\\{\"games\":([0-9]+)"))) << r.out;
  EXPECT_EQ(m[1], "3");
  const std::string log = readFile(feed.sub("d/backgammon.log"));
  std::size_t closed = 0;
  for (std::size_t at = log.find("autoplay: closed a full-screen promotion"); at != std::string::npos;
       at = log.find("autoplay: closed a full-screen promotion", at + 1))
    ++closed;
  // Each of the first two games ends with a promotion the player has to close to go on; the
  // run stops as the third game is recorded.
  EXPECT_GE(closed, 2u) << log;
}

}  // namespace
