#pragma once
// The promotion feed fetcher. Created once per process (its node survives scene changes), it
// downloads three property-list documents one after the other, in the background of whatever
// the player does: the main feed (mainPlistUrl), which names the banner feed and the
// interstitial feed. From each it keeps the entries of the configured category whose game is
// not installed, stores a few settings in the preferences store and fills the manager's five
// shared lists. Nothing waits for it; a feed that cannot be fetched or read leaves its
// promotions out. There is no retry while the process runs.
//
// The chain: main feed -> banner feed -> interstitial feed -> the interstitial walk, which
// downloads the full-screen pictures of the taken entries one at a time in feed order. Each
// step is a task around one web request; a failure ends the chain where the feed's rules say.
// Addresses taken from a feed are only requested when they are http or https; any other
// counts as a failed request. Nothing of the reading holds up a frame: each document is read
// on the picture worker and its result taken in a later frame, and the entries of a document
// are examined a few hundred a frame (a count, so that the frames things land in do not depend
// on the machine). Pictures are decoded off the frame loop (ImageDecoder); a body
// that is no picture gives the placeholder, and the entry is still added. The full-screen
// pictures are kept pictures: compressed, and decoded again only while one is in use (the
// manager prepares the one it loads to show next); only the next few in showing order hold
// their bytes, the others are fetched again from their addresses when their turn comes near
// (CP_AdsManager::KeepPicturesInShowingOrder).

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/time/task.h"

namespace bg {

class FetchAdsData : public eng::Component {
 public:
  enum class gameCategories {
    kids = 0,
    board = 1,
    puzzle = 2,
    hypercasual = 3,
    racing = 4,
    simulator = 5,
    doctor = 6,
    dressUp = 7,
    coloring = 8,
    maker = 9,
    shooting = 10,
    card = 11,
  };
  static const char* categoryName(gameCategories c);
  static std::optional<gameCategories> categoryFromName(const std::string& name);

  std::string CPF{"CPF"};
  std::string NOIG{"NumberOfInterstitialGamesVar"};
  std::string NOBG{"NumberOfBannerGamesVar"};
  std::string Repeat{"Repeat"};
  std::string Category{"Category"};
  std::string BgColor{"BgColor"};
  std::string IntCrossPromoFirst{"IntCrossPromoFirst"};
  std::string NumberOfGames{"NumberOfGames"};
  std::string PortIntImage{"PortIntImage"};
  std::string landIntImage{"landIntImage"};
  std::string BannerRefreshTime{"BannerRefreshTime"};
  std::string PortBannerImage{"PortBannerImage"};
  std::string landBannerImage{"landBannerImage"};
  std::string BannerLinks{"BannerLinks"};
  std::string InterstitialLinks{"InterstitialLinks"};
  std::string mainPlistUrl;
  gameCategories GameCategoriesList{gameCategories::board};

  // The parser (see PlistCutParser): the document's map, or empty when it does not parse.
  static std::optional<std::map<std::string, std::string>> manipulateXMLString(const std::string& xmlFile);

  // Whether the chain has ended (done, or stopped by a failure). For tests and tools.
  bool finished() const { return finished_; }

 protected:
  void awake() override;

 private:
  eng::Task portLandCheck(std::string url);
  eng::Task GetBannerUrl(std::string url);
  eng::Task GetInterstitialUrl(std::string url);
  eng::Task ReadAds();
  eng::Task GetImage(std::string url);
  // The indices i for which the document has a "Game<i>" key, in increasing order. The banner
  // step skips every other index, so it walks only these: a feed's count can be as large as
  // 2147483647 however few entries it holds.
  static std::vector<int> gameIndicesOf(const std::map<std::string, std::string>& doc);
  struct ReadDocument;
  static std::shared_ptr<ReadDocument> readOffFrame(std::string body);
  bool passesCategory(const std::string& category) const;
  // The chain ends here (with a line for the log, if any).
  void ended(const std::string& logLine = {});
  // Takes the document just read as the one the step works on; false (and the chain ended)
  // when it did not parse.
  bool takeDocument(ReadDocument& read);
  // The walk's step past entry n to the next: false once the walk has ended there.
  bool advanceWalk(int n);
  static bool colourConverts(const std::string& text);
  bool portrait() const;
  bool has(const std::string& key) const { return ratingDictionary.count(key) > 0; }

  std::map<std::string, std::string> ratingDictionary;
  std::int32_t myLocalCounter{0};
  bool finished_{false};
};

}  // namespace bg
