/*
 * Builds a small promotion feed of three property lists and three pictures, spoils one part and
 * registers the replies with a FeedServer. The constructor settles the addresses first, because
 * the documents contain the addresses of the parts below them. It then makes a good reply for each
 * part and swaps in a broken one just before serving. A fault lies either in the address (a
 * refusing or raw port) or in the reply itself (status, body, Location or cut). The list of cases
 * pairs parts with the faults that suit them and gives each pair a readable name.
 */
#include "support/faulty_feed.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "platform/render/sdl_renderer.h"

namespace testing_support {

namespace {

using Fault = FeedFault;
using Part = FeedPart;
using Reply = FeedServer::Reply;

// Without a default label a compiler can warn when a new part has no name. The return after the
// switch is reached only by a value outside the enumerators.
const char* partName(Part p) {
  switch (p) {
    case Part::MainFeed: return "TheMainFeed";
    case Part::BannerFeed: return "TheBannerFeed";
    case Part::InterstitialFeed: return "TheInterstitialFeed";
    case Part::BannerPicture: return "TheBannerPicture";
    case Part::InterstitialPicture: return "TheFullScreenPicture";
  }
  return "";
}

const char* faultName(Fault f) {
  switch (f) {
    case Fault::Refused: return "RefusesTheConnection";
    case Fault::ResetMidBody: return "ResetsTheConnectionMidBody";
    case Fault::NotFound: return "Answers404";
    case Fault::ServerError: return "Answers500";
    case Fault::SlowerThanTheTimeouts: return "IsSlowerThanTheTimeouts";
    case Fault::OverCapWithLength: return "IsOverTheSizeCapWithALength";
    case Fault::OverCapChunked: return "IsOverTheSizeCapChunked";
    case Fault::RedirectLoop: return "RedirectsInALoop";
    case Fault::RedirectToFile: return "RedirectsToALocalFile";
    case Fault::TruncatedPicture: return "IsTruncated";
    case Fault::GarbagePicture: return "IsGarbage";
    case Fault::HugeDeclaredPicture: return "DeclaresAHugeSize";
  }
  return "";
}

bool isPicture(Part p) { return p == Part::BannerPicture || p == Part::InterstitialPicture; }
// cases() relies on this to keep picture faults away from documents. A new picture fault left out
// here would be paired with the three feeds as well.
bool pictureOnly(Fault f) {
  return f == Fault::TruncatedPicture || f == Fault::GarbagePicture || f == Fault::HugeDeclaredPicture;
}

// Most significant byte first, the order PNG uses: 100000 is 0x000186a0 and gives 00 01 86 a0. The
// braces build a string of four characters, zero bytes included.
std::string be32(std::uint32_t v) {
  return {char(v >> 24), char((v >> 16) & 0xff), char((v >> 8) & 0xff), char(v & 0xff)};
}

// A PNG signature and header chunk declaring w x h RGBA pixels, then some bytes of "data".
std::string pngDeclaring(std::uint32_t w, std::uint32_t h) {
  std::string b = "\x89PNG\r\n\x1a\n";
  // A chunk's length counts its data only: 4 bytes of width, 4 of height and 5 more make 13. Those
  // last five contain zero bytes, so their count is passed explicitly; otherwise the string would
  // end at the first zero.
  b += be32(13) + "IHDR" + be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5) + be32(0);
  b += be32(64) + "IDAT" + std::string(64, '\x78') + be32(0);
  return b;
}

std::string randomBytes(std::size_t n, unsigned seed) {
  // A fixed seed yields the same bytes on each run, so a failing case can be repeated.
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = char(rng() & 0xff);
  return s;
}

// Each part needs a path of its own, since routes are keyed by path. Picture B has no entry
// because it is never the broken part.
const char* pathOf(Part p) {
  switch (p) {
    case Part::MainFeed: return "/main.plist";
    case Part::BannerFeed: return "/banner.plist";
    case Part::InterstitialFeed: return "/int.plist";
    case Part::BannerPicture: return "/A.png";
    case Part::InterstitialPicture: return "/C.png";
  }
  return "/";
}

}  // namespace

std::vector<FaultyFeed::Case> FaultyFeed::cases() {
  std::vector<Case> out;
  for (Part p : {Part::MainFeed, Part::BannerFeed, Part::InterstitialFeed, Part::BannerPicture, Part::InterstitialPicture})
    for (Fault f : {Fault::Refused, Fault::ResetMidBody, Fault::NotFound, Fault::ServerError, Fault::SlowerThanTheTimeouts,
                    Fault::OverCapWithLength, Fault::OverCapChunked, Fault::RedirectLoop, Fault::RedirectToFile,
                    Fault::TruncatedPicture, Fault::GarbagePicture, Fault::HugeDeclaredPicture}) {
      // Of 5 parts times 12 faults, 60 pairs, this drops 3 picture faults for each of the 3
      // documents and leaves 51.
      if (pictureOnly(f) && !isPicture(p)) continue;
      out.push_back(Case{f, p, std::string(partName(p)) + faultName(f)});
    }
  return out;
}

eng::WebSettings FaultyFeed::webSettings() {
  eng::WebSettings s;
  // The size cap keeps its default. The constructor reads the cap from these same settings, so the
  // oversized bodies follow it if it changes.
  s.connectTimeoutMs = 2000;
  s.totalTimeoutMs = 2500;
  return s;
}

std::string FaultyFeed::png(int w, int h, eng::Color c) {
  eng::Bitmap b(w, h);
  // Seeding from the size makes a picture repeatable: 64 x 8 always starts from 8392.
  std::mt19937 rng(static_cast<unsigned>(w * 131 + h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = b.pixel(x, y);
      // The remainder 0 to 8 becomes -4 to 4. One grain value goes to all three colour channels,
      // and the clamp stops 255 + 4 from wrapping round to 3.
      const int grain = int(rng() % 9) - 4;
      p[0] = std::uint8_t(std::clamp(int(c.r * 255) + grain, 0, 255));
      p[1] = std::uint8_t(std::clamp(int(c.g * 255) + grain, 0, 255));
      p[2] = std::uint8_t(std::clamp(int(c.b * 255) + grain, 0, 255));
      p[3] = std::uint8_t(c.a * 255);
    }
  // The process id separates test programs running at once, and the atomic counter separates calls
  // within one, so no two share a temporary file.
  static std::atomic<int> counter{0};
  const auto path = std::filesystem::temp_directory_path() /
                    ("faulty_feed_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + ".png");
  // A failed save gives an empty string, which the caller would then serve as an empty body.
  if (!eng::savePng(b, path.string())) return {};
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  in.close();
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing; the bytes are already in memory.
  std::filesystem::remove(path, ec);
  return ss.str();
}

std::string FaultyFeed::plist(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n<dict>\n";
  // Keys and values go in unescaped, so they must not contain characters such as & or <.
  for (const auto& [k, v] : entries) s += "\t<key>" + k + "</key>\n\t<string>" + v + "</string>\n";
  return s + "</dict>\n</plist>\n";
}

FaultyFeed::FaultyFeed(FeedServer& server, FeedFault fault, FeedPart part) {
  // The address of each part as the documents name it: the broken part's depends on the fault.
  auto address = [&](Part p) {
    const std::string path = pathOf(p);
    if (p != part) return server.url(path);
    switch (fault) {
      case Fault::Refused: return server.refusedUrl(path);
      case Fault::ResetMidBody:
      // Only the raw port honours Reply::cut, so these two faults must be addressed there. The
      // remaining faults work through the ordinary port.
      case Fault::SlowerThanTheTimeouts: return server.rawUrl(path);
      default: return server.url(path);
    }
  };
  mainUrl_ = address(Part::MainFeed);
  brokenUrl_ = address(part);

  std::map<Part, Reply> good;
  // A good document may still name a bad address: with BannerFeed refused, BannerLinks points to
  // the refusing port while the main feed itself is served well.
  good[Part::MainFeed] = {200, plist({{"InterstitialLinks", address(Part::InterstitialFeed)},
                                      {"BannerLinks", address(Part::BannerFeed)}})};
  // Both image keys of Game0 lead to picture A, so whichever one is read meets the fault. Game1
  // uses picture B, which stays good.
  good[Part::BannerFeed] = {200, plist({{"NumberOfGames", "2"},
                                        {"BannerRefreshTime", "3600"},
                                        {"Game0", "game.alpha"},
                                        {"Category0", "board"},
                                        {"PortBannerImage0", address(Part::BannerPicture)},
                                        {"landBannerImage0", address(Part::BannerPicture)},
                                        {"Game1", "game.gamma"},
                                        {"Category1", "board"},
                                        {"PortBannerImage1", server.url("/B.png")},
                                        {"landBannerImage1", server.url("/B.png")}})};
  good[Part::InterstitialFeed] = {200, plist({{"IntCrossPromoFirst", "true"},
                                              {"Repeat", "true"},
                                              {"NumberOfGames", "1"},
                                              {"Game0", "game.alpha"},
                                              {"Category0", "board"},
                                              {"BgColor0", "#204060"},
                                              {"PortIntImage0", address(Part::InterstitialPicture)},
                                              {"landIntImage0", address(Part::InterstitialPicture)}})};
  good[Part::BannerPicture] = {200, png(kBannerAWidth, kBannerAHeight, eng::Color::rgb8(200, 40, 40)), "image/png"};
  good[Part::InterstitialPicture] = {200, png(kPictureCWidth, kPictureCHeight, eng::Color::rgb8(20, 40, 230)),
                                     "image/png"};
  server.serve("/B.png", {200, png(kBannerBWidth, kBannerBHeight, eng::Color::rgb8(40, 200, 40)), "image/png"});

  // Worked on as a copy, so faults that alter only one field keep the rest of the good reply.
  Reply broken = good[part];
  const std::string path = pathOf(part);
  switch (fault) {
    case Fault::Refused: break;  // nothing listens at its address: the good reply is never asked for
    case Fault::ResetMidBody: broken.cut = Reply::Cut::ResetMidBody; break;
    case Fault::NotFound: broken = {404, "not here", "text/plain"}; break;
    case Fault::ServerError: broken = {500, "something broke", "text/plain"}; break;
    case Fault::SlowerThanTheTimeouts: broken.cut = Reply::Cut::StallAfterHeaders; break;
    case Fault::OverCapWithLength:
    case Fault::OverCapChunked: {
      // The good body padded past the cap: read whole, it would still work, so only the cap
      // keeps it out. Trailing white space ends a plist harmlessly; bytes after a PNG's end
      // chunk are ignored by its decoder.
      const std::size_t cap = webSettings().maxBodyBytes;
      // resize pads only while the good body is no longer than the cap; a longer one would be cut
      // instead.
      broken.body.resize(cap + 1, isPicture(part) ? '\0' : ' ');
      broken.chunked = fault == Fault::OverCapChunked;
      break;
    }
    // For this fault the part's own address is server.url(path) too, so following Location asks
    // for the same route again.
    case Fault::RedirectLoop: broken = {302, "", "text/plain", server.url(path)}; break;
    case Fault::RedirectToFile: broken = {302, "", "text/plain", "file:///etc/passwd"}; break;
    case Fault::TruncatedPicture: broken.body.resize(broken.body.size() / 2); break;
    case Fault::GarbagePicture: broken = {200, randomBytes(4096, 7), "image/png"}; break;
    // At 4 bytes a pixel this declares about 40 GB, while the body is only 109 bytes. The download
    // cap therefore cannot catch it.
    case Fault::HugeDeclaredPicture: broken = {200, pngDeclaring(100000, 100000), "image/png"}; break;
  }
  for (auto& [p, reply] : good) server.serve(pathOf(p), p == part ? broken : reply);
}

}  // namespace testing_support
