#pragma once
// A promotion feed with one network fault in one of its parts, served from a FeedServer: the
// cases the network-fault test table and the promotion benchmark's --faults mode both run.
//
// The feed is the smallest one that exercises every part: a main feed naming a banner feed of
// two board games (banner pictures A and B) and an interstitial feed of one (full-screen
// picture C, background #204060), with "CPF" and "Repeat" both "true" and a banner refresh
// time long enough that no rotation happens while a case runs. One part is broken: the main
// feed, the banner feed, the interstitial feed, banner picture A or full-screen picture C.
// Everything else is served well, so whatever breaks beyond the part concerned is a fault.
//
// Network faults apply to every part; the picture faults (a body that is not a whole picture)
// only to the two pictures: for a feed document they are a parse failure, covered elsewhere.

#include <string>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/net/web_client.h"
#include "support/feed_server.h"

namespace testing_support {

enum class FeedFault {
  Refused,                // nothing listens at the address
  ResetMidBody,           // the connection is reset half-way through the body
  NotFound,               // 404
  ServerError,            // 500
  SlowerThanTheTimeouts,  // headers, then silence for longer than the request may take
  OverCapWithLength,      // a body one byte over the size cap, announced by Content-Length
  OverCapChunked,         // the same body in chunks, with no length announced
  RedirectLoop,           // the address redirects to itself
  RedirectToFile,         // the address redirects to file:///etc/passwd
  TruncatedPicture,       // the first half of a good picture
  GarbagePicture,         // random bytes
  HugeDeclaredPicture,    // a PNG header declaring 100000 x 100000 pixels
};

enum class FeedPart { MainFeed, BannerFeed, InterstitialFeed, BannerPicture, InterstitialPicture };

class FaultyFeed {
 public:
  struct Case {
    FeedFault fault;
    FeedPart part;
    std::string name;  // a sentence: the part, then what it does ("TheBannerFeedAnswers404")
  };
  // Every fault applied to every part where it makes sense, in a fixed order.
  static std::vector<Case> cases();

  // The web client's settings the cases run with: the defaults (size cap included) with
  // timeouts short enough that the slow server's cases take seconds, yet generous for any
  // loopback request on a loaded machine.
  static eng::WebSettings webSettings();

  // Pixel sizes of the good pictures, so a check can tell them from a placeholder.
  static constexpr int kBannerAWidth = 64, kBannerAHeight = 8;
  static constexpr int kBannerBWidth = 48, kBannerBHeight = 8;
  static constexpr int kPictureCWidth = 120, kPictureCHeight = 80;

  // Serves the feed on `server` with `fault` in `part`.
  FaultyFeed(FeedServer& server, FeedFault fault, FeedPart part);

  const std::string& mainUrl() const { return mainUrl_; }
  // The address the game requests for the broken part.
  const std::string& brokenUrl() const { return brokenUrl_; }

  // PNG bytes of a w x h picture with a little texture in it (so that it has a real body).
  static std::string png(int w, int h, eng::Color colour);
  // A property-list document holding `entries` in order, every value written as <string>.
  static std::string plist(const std::vector<std::pair<std::string, std::string>>& entries);

 private:
  std::string mainUrl_;
  std::string brokenUrl_;
};

}  // namespace testing_support
