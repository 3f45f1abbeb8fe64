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
#include <vector>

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

// Where each occurrence of `what` starts in `text`.
std::vector<std::size_t> positionsOf(const std::string& text, const std::string& what) {
  std::vector<std::size_t> out;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) out.push_back(at);
  return out;
}

TEST(FeedRun, AutoplayClosesTheFullScreenPromotionAfterEachGameAndPlaysOn) {
  DemoFeedServer feed;
  ASSERT_TRUE(feed.made());
  // The feed and its pictures come over the network while play goes on, as fast as the CPU
  // allows: the first games may end before there is a promotion to show, and which game ends
  // show one depends on when each picture arrives. Enough games are played that several end
  // with one, however fast the games are.
  const int games = 12;
  const auto r = testproc::run({"--headless", "--fast", "--autoplay", std::to_string(games), "--seed", "5", "--feed",
                                feed.mainFeed(), "--data-dir", feed.sub("d")});
  ASSERT_EQ(r.status, 0) << r.err;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.out, m, std::regex("\\{\"games\":([0-9]+)"))) << r.out;
  EXPECT_EQ(m[1], std::to_string(games));
  const std::string log = readFile(feed.sub("d/backgammon.log"));
  const auto wins = positionsOf(log, "debug game won");
  const auto closes = positionsOf(log, "autoplay: closed a full-screen promotion");
  ASSERT_EQ(wins.size(), static_cast<std::size_t>(games)) << log;
  EXPECT_GE(closes.size(), 2u) << log;
  // Each promotion is closed after a game ended, and the player goes on to finish another.
  for (std::size_t c : closes) {
    EXPECT_LT(wins.front(), c) << log;
    EXPECT_LT(c, wins.back()) << "no game was played after a promotion was closed\n" << log;
  }
}

}  // namespace
