/*
 * Reads one promotion feed, from a file or over http, and reports what the game would make of it.
 * The body first goes through the game's own parser, and a failure there ends the run with status
 * 1. Otherwise a checker for the feed's kind walks the entries and collects warnings. The same
 * body then goes through libplist, and differences in keys or values join the list. The result is
 * printed as text or as one JSON object; warnings leave the status at 0.
 */
#include "app/feed_check.h"

#include <fcntl.h>
#include <plist/plist.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cerrno>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/core/json_writer.h"
#include "platform/device/package_query.h"
#include "platform/log/log.h"
#include "platform/net/web_client.h"
#include "promo/cp_ads_manager.h"
#include "promo/fetch_ads_data.h"
#include "promo/plist_cut_parser.h"
#include "promo/promo_picture.h"

namespace app {

namespace {

using Entries = std::map<std::string, std::string>;

// An empty key marks a warning about the document as a whole; the plain report then prints the
// message without a "key: " prefix.
struct Warning {
  std::string key, message;
};

// Reads a file the way the game reads a feed: a regular file, no larger than the body cap of
// the game's web client. Anything else (a folder, a FIFO, a device such as /dev/zero) is refused
// at once: it is opened without blocking, so a FIFO with no writer does not hang the tool.
bool readRegularFile(const std::string& path, std::string& body, std::string& why) {
  // Taken from the web client's default settings, so a local file and a downloaded feed meet the
  // same limit.
  const std::size_t cap = eng::WebSettings{}.maxBodyBytes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    why = std::string("cannot open the file (") + std::strerror(errno) + ")";
    return false;
  }
  // Closes the descriptor on every return below, early or late.
  struct FdGuard {
    int fd;
    ~FdGuard() { ::close(fd); }
  } guard{fd};
  struct stat st {};
  // Examines the open descriptor rather than the path, so the file checked is the very one that is
  // read, even if the path is replaced meanwhile.
  if (::fstat(fd, &st) != 0) {
    why = std::string("cannot examine the file (") + std::strerror(errno) + ")";
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    why = "it is a folder, not a file";
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    why = S_ISFIFO(st.st_mode) ? "it is a FIFO, not a regular file"
          : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "it is a device, not a regular file"
                                                       : "it is not a regular file";
    return false;
  }
  // Shifting right by 20 turns bytes into MiB: 8388608 bytes would print as 8.
  const std::string tooLarge = "it is larger than the " + std::to_string(cap >> 20) + " MiB the game reads of a feed";
  // The size known beforehand refuses a large file before the buffer is allocated; the check after
  // the loop catches one that grew since.
  if (static_cast<std::uint64_t>(st.st_size) > cap) {
    why = tooLarge;
    return false;
  }
  body.clear();
  body.resize(cap + 1);  // one byte more than the cap: a file that grew while read is seen
  std::size_t got = 0;
  // A read may return fewer bytes than asked for, so the loop goes on until the end of the file or
  // a full buffer.
  while (got < body.size()) {
    const ssize_t n = ::read(fd, body.data() + got, body.size() - got);
    // A signal interrupted the read before any byte came: this is no failure, so try again. It
    // must be tested before the general error below.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::string("cannot read the file (") + std::strerror(errno) + ")";
      return false;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  // Only a buffer filled to its extra last byte gets here, so a file of exactly the cap is still
  // accepted.
  if (got > cap) {
    why = tooLarge;
    return false;
  }
  body.resize(got);
  body.shrink_to_fit();
  return true;
}

// Reads the source: a file, or an http(s) address through the game's own web client (same
// limits: http and https only, TLS verified, timeouts, the body cap).
bool readSource(const std::string& source, std::string& body, std::string& why) {
  if (source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0) {
    auto web = eng::makeCurlWebClient();
    bool done = false;
    eng::WebResponse got;
    // The callback writes to locals by reference, so this function must not return before it has
    // run.
    web->get(source, eng::WebKind::Text, [&](const eng::WebResponse& r) {
      got = r;
      done = true;
    });
    // The client makes progress only while it is pumped. The loop has no limit of its own: it
    // relies on the client to call back on failure and timeout too.
    while (!done) {
      web->pump();
      // Tested again because the pump may just have delivered the answer; the wait keeps the loop
      // from spinning.
      if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!got.ok) {
      why = got.error;
      return false;
    }
    body = std::move(got.body);
    return true;
  }
  return readRegularFile(source, body, why);
}

// Whether some key is the stem followed directly by a digit: for "BgColor", the key "BgColor0"
// counts, while "BgColor" and "BgColorX" do not.
bool hasStem(const Entries& e, const std::string& stem) {
  for (const auto& [k, v] : e)
    if (k.rfind(stem, 0) == 0 && k.size() > stem.size() && std::isdigit(static_cast<unsigned char>(k[stem.size()])))
      return true;
  return false;
}

// Tests for keys typical of each kind, and the first match wins: a document with both
// "BannerLinks" and "BgColor0" is "main". Empty means that nothing matched, and the caller then
// warns instead of checking.
std::string guessKind(const Entries& e) {
  if (e.count("InterstitialLinks") || e.count("BannerLinks")) return "main";
  if (e.count("IntCrossPromoFirst") || hasStem(e, "BgColor") || hasStem(e, "landIntImage") || hasStem(e, "PortIntImage"))
    return "interstitial";
  if (e.count("BannerRefreshTime") || hasStem(e, "landBannerImage") || hasStem(e, "PortBannerImage")) return "banner";
  return "";
}

// The casts matter: tolower is undefined for a negative char, which a byte above 127 can be.
bool equalsNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Walks the entries of one feed kind and appends a warning wherever the game would skip, stop or
// fall back. It keeps a reference to the entries, so the map must outlive it.
class Checker {
 public:
  Checker(const Entries& e, std::string category) : e_(e), category_(std::move(category)) {}
  std::vector<Warning> warnings;

  void main() {
    for (const char* k : {"InterstitialLinks", "BannerLinks"}) {
      if (!e_.count(k)) {
        warn(k, "missing: the game uses the address stored by an earlier run, or none");
      } else {
        address(k);
      }
    }
  }

  void banner() {
    // The missing count is reported at once, but the return waits until the refresh time has been
    // checked too, so one run shows both problems.
    const std::optional<int> n = count("NumberOfGames", "the game reads no banner entry and fetches no further feed");
    if (!e_.count("BannerRefreshTime")) {
      warn("BannerRefreshTime", "missing: the banner rotates with the period stored by an earlier run, if any");
    } else if (!cut::toInt(e_.at("BannerRefreshTime"))) {
      warn("BannerRefreshTime", "not an integer: the first banner stays up and never rotates");
    }
    if (!n) return;
    // With NumberOfGames 3 and the keys Game0, Category0 and Game2, this visits 0 and 2. Entry 2
    // gets a warning for Category2; index 1, which no key names, gets none.
    for (int i : indicesBelow(*n)) {
      if (!entryTaken(i, "banner")) continue;
      // Each orientation needs its own image, and a missing one stops the game only in that
      // orientation. Both are therefore checked, and the walk goes on to later entries.
      for (const char* stem : {"landBannerImage", "PortBannerImage"}) {
        const std::string k = stem + std::to_string(i);
        if (!e_.count(k)) {
          // The first letter tells the stems apart: "land..." starts with a small l, "Port..."
          // does not.
          warn(k, std::string("missing: in ") + (stem[0] == 'l' ? "landscape" : "portrait") +
                      " the game stops reading the banner feed here and fetches no interstitial feed");
        } else {
          address(k);
        }
      }
    }
  }

  void interstitial() {
    if (!e_.count("IntCrossPromoFirst")) warn("IntCrossPromoFirst", "missing: the order stored by an earlier run stays");
    if (!e_.count("Repeat")) warn("Repeat", "missing: the value stored by an earlier run stays");
    const std::optional<int> n = count("NumberOfGames", "the game shows no full-screen promotion");
    if (!n) return;
    // Every category below the count must exist before any entry matters. Stopping at the first
    // gap also bounds the work by the entries present, even for a count of 2147483647.
    for (int i = 0; i < *n; ++i)
      if (!e_.count("Category" + std::to_string(i))) {
        warn("Category" + std::to_string(i), "missing below NumberOfGames: the game shows no full-screen promotion");
        return;
      }
    // Entry 0 is examined even when the count is 0 or negative. For a positive count the loop
    // above has already proved the categories present, so only a missing Game key can stop it
    // here.
    for (int i = 0; i < std::max(1, *n); ++i) {
      if (!e_.count("Game" + std::to_string(i)) || !e_.count("Category" + std::to_string(i))) {
        warn("Game" + std::to_string(i), "missing: the game stops reading entries here");
        return;
      }
      // Both keys are known to exist here, so a false answer means another category.
      if (!entryTaken(i, "full-screen")) continue;
      const std::string colour = "BgColor" + std::to_string(i);
      if (!e_.count(colour)) {
        warn(colour, "missing: the game stops reading entries here, without this one");
        return;
      }
      // The conversion is called only to see whether it throws; the colour itself is dropped. An
      // entry that fails is skipped whole, so its images are not checked.
      try {
        (void)bg::CP_AdsManager::hexToColor(e_.at(colour));
      } catch (const std::exception& ex) {
        warn(colour, std::string("does not convert (") + ex.what() + "): the game skips this entry");
        continue;
      }
      for (const char* stem : {"landIntImage", "PortIntImage"}) {
        const std::string k = stem + std::to_string(i);
        if (!e_.count(k)) {
          warn(k, std::string("missing: in ") + (stem[0] == 'l' ? "landscape" : "portrait") +
                      " the game stops reading entries here, without this one");
        } else {
          address(k);
        }
      }
    }
  }

 private:
  using cut = bg::PlistCutParser;
  void warn(std::string key, std::string message) { warnings.push_back({std::move(key), std::move(message)}); }

  // The indices below `n` that some "Game<i>" or "Category<i>" key names, in increasing order:
  // a count can be as large as 2147483647 however few entries the document holds.
  std::vector<int> indicesBelow(int n) const {
    std::vector<int> out;
    for (const auto& [k, v] : e_)
      for (const std::string stem : {"Game", "Category"}) {
        // Drops keys without the stem, and the bare stem, which has no index after it.
        if (k.size() <= stem.size() || k.compare(0, stem.size(), stem) != 0) continue;
        const std::string digits = k.substr(stem.size());
        const std::optional<int> i = cut::toInt(digits);
        // Writing the number back must give the same digits, because the lookups build their keys
        // with to_string. "Game01" reads as 1 but would be looked up as "Game1", so it is left
        // out.
        if (i && *i >= 0 && *i < n && std::to_string(*i) == digits) out.push_back(*i);
      }
    // Game1 and Category1 both yield 1; sorting brings equal indices together so that unique can
    // remove them.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  }

  // Returns the number as read, which may be zero or negative, or nothing after a warning that
  // ends with the given effect. Callers must handle all three.
  std::optional<int> count(const std::string& key, const std::string& effect) {
    if (!e_.count(key)) {
      warn(key, "missing: " + effect);
      return std::nullopt;
    }
    const std::optional<int> n = cut::toInt(e_.at(key));
    if (!n) warn(key, "not an integer: " + effect);
    return n;
  }

  // The key must be present, since at() throws otherwise; callers test for it first.
  void address(const std::string& key) {
    if (!bg::PromoPicture::isWebAddress(e_.at(key)))
      warn(key, "not an http or https address: the game never requests it");
  }

  // Whether entry i is one the game takes (given that the game is not installed).
  bool entryTaken(int i, const char* what) {
    const std::string g = "Game" + std::to_string(i), c = "Category" + std::to_string(i);
    if (!e_.count(g) || !e_.count(c)) {
      // Only the banner walk needs this warning: the full-screen walk reports missing keys itself
      // before calling.
      if (std::string(what) == "banner") warn(e_.count(g) ? c : g, "missing: the game skips this banner entry");
      return false;
    }
    // Spaces around the feed's category are trimmed before comparing, so " board " matches
    // "board".
    const std::string cat = cut::trim(e_.at(c));
    // An entry for another category is normal and passes silently. A difference in case alone gets
    // a warning, as it looks right to a reader yet never matches.
    if (cat != category_) {
      if (equalsNoCase(cat, category_))
        warn(c, "\"" + cat + "\" differs from \"" + category_ + "\" only in case: the game skips this entry");
      return false;
    }
    // A bad package name brings a warning but does not reject the entry, so its images are still
    // checked.
    if (!eng::isPlainPackageName(e_.at(g)))
      warn(g, "not a plain package name (letters, digits, '.', '_', '-'): the game never opens its store page");
    return true;
  }

  const Entries& e_;
  std::string category_;
};

// What a standard property-list reader makes of the document's top-level dictionary.
std::optional<std::map<std::string, std::string>> standardReading(const std::string& body, std::string& why) {
  // XML allows no NUL character anywhere, and libplist stops the whole process on one inside a
  // string (an assertion); such a document is not handed to it.
  if (body.find('\0') != std::string::npos) {
    why = "a standard property-list reader cannot read this document: it holds a NUL byte, which XML does not allow";
    return std::nullopt;
  }
  // Stays null when libplist cannot parse the text, which is how failure is recognised.
  plist_t root = nullptr;
  plist_from_xml(body.data(), static_cast<std::uint32_t>(body.size()), &root);
  if (!root) {
    why = "a standard property-list reader cannot read this document";
    return std::nullopt;
  }
  // Frees the whole tree on every return below; strings borrowed from it must be copied before
  // that.
  std::unique_ptr<void, void (*)(plist_t)> guard(root, plist_free);
  if (plist_get_node_type(root) != PLIST_DICT) {
    why = "the document's top level is not a dictionary";
    return std::nullopt;
  }
  std::map<std::string, std::string> out;
  plist_dict_iter it = nullptr;
  plist_dict_new_iter(root, &it);
  for (;;) {
    char* key = nullptr;
    plist_t val = nullptr;
    plist_dict_next_item(root, it, &key, &val);
    // A null value marks the end of the dictionary.
    if (!val) {
      std::free(key);
      break;
    }
    std::string text;
    switch (plist_get_node_type(val)) {
      case PLIST_STRING: {
        // With its length: a string value holding a NUL is then never cut short or fatal.
        std::uint64_t length = 0;
        const char* s = plist_get_string_ptr(val, &length);
        text = s ? std::string(s, static_cast<std::size_t>(length)) : std::string();
        break;
      }
      case PLIST_UINT: {
        std::uint64_t u = 0;
        plist_get_uint_val(val, &u);
        // Read as signed so that negative integers print as such: a stored 18446744073709551615
        // becomes "-1".
        text = std::to_string(static_cast<std::int64_t>(u));
        break;
      }
      // Kinds without a plain text form get a description, which then appears in the warning about
      // the differing value.
      case PLIST_BOOLEAN: text = "(a boolean)"; break;
      case PLIST_REAL: text = "(a real number)"; break;
      case PLIST_DATE: text = "(a date)"; break;
      case PLIST_DATA: text = "(data)"; break;
      case PLIST_ARRAY: text = "(an array)"; break;
      case PLIST_DICT: text = "(a dictionary)"; break;
      default: text = "(another kind of value)"; break;
    }
    out[key ? key : ""] = text;
    // libplist allocates a new key for each item, and the caller must free it.
    std::free(key);
  }
  std::free(it);
  return out;
}

// Text of the document (and the source's name) as printed for a terminal: control characters
// written out, so that a feed cannot move the cursor, retitle the window or forge lines.
std::string shown(const std::string& text) { return eng::escapeControlCharacters(text); }

}  // namespace

int runFeedCheck(const FeedCheckOptions& o, std::ostream& out, std::ostream& err) {
  if (!o.kind.empty() && o.kind != "main" && o.kind != "banner" && o.kind != "interstitial") {
    err << "backgammon feed-check: --kind must be main, banner or interstitial\n";
    return 2;
  }
  // Checked before the source is read, so a mistyped category costs no download.
  if (!bg::FetchAdsData::categoryFromName(o.category)) {
    err << "backgammon feed-check: --category: unknown category '" << o.category
        << "' (kids, board, puzzle, hypercasual, racing, simulator, doctor, dressUp, coloring, maker, shooting, card)\n";
    return 2;
  }
  std::string body, why;
  if (!readSource(o.source, body, why)) {
    err << "backgammon feed-check: cannot read " << shown(o.source) << ": " << why << "\n";
    return 2;
  }

  const bg::PlistCutParser::Result parsed = bg::PlistCutParser::parse(body);
  if (!parsed.ok) {
    if (o.json) {
      eng::JsonWriter json(eng::JsonWriter::Spacing::Spaced);
      json.beginObject().key("ok").boolean(false).key("error").string(parsed.error).endObject();
      out << json.text() << "\n";
    } else {
      out << "The game cannot read " << shown(o.source) << ": " << shown(parsed.error) << ".\n"
          << "Nothing of this document would be applied.\n";
    }
    return 1;
  }

  // A kind given by the user overrides the guess, even when the keys suggest another.
  const std::string kind = o.kind.empty() ? guessKind(parsed.entries) : o.kind;
  Checker check(parsed.entries, o.category);
  if (kind == "main") check.main();
  if (kind == "banner") check.banner();
  if (kind == "interstitial") check.interstitial();
  std::vector<Warning> warnings;
  // Without a kind no checker runs, but the comparison with libplist below still does.
  if (kind.empty()) warnings.push_back({"", "the kind of feed could not be guessed from its keys: give --kind"});
  warnings.insert(warnings.end(), check.warnings.begin(), check.warnings.end());

  std::string standardWhy;
  // Compared in both directions: first the game's keys that are absent or differ, then those only
  // libplist sees. If libplist cannot read the document, that becomes a single warning and the
  // status stays 0.
  if (auto standard = standardReading(body, standardWhy)) {
    for (const auto& [k, v] : parsed.entries) {
      auto it = standard->find(k);
      if (it == standard->end()) {
        warnings.push_back({k, "a standard property-list reader has no such key"});
      } else if (it->second != v) {
        warnings.push_back({k, "a standard property-list reader reads \"" + it->second + "\", the game \"" + v + "\""});
      }
    }
    for (const auto& [k, v] : *standard)
      if (!parsed.entries.count(k)) warnings.push_back({k, "a standard property-list reader sees this key, the game does not"});
  } else {
    warnings.push_back({"", standardWhy});
  }

  if (o.json) {
    eng::JsonWriter json(eng::JsonWriter::Spacing::Spaced);
    json.beginObject().key("ok").boolean(true).key("entries").beginObject();
    for (const auto& [k, v] : parsed.entries) json.key(k).string(v);
    json.endObject().key("warnings").beginArray();
    for (const Warning& w : warnings)
      json.beginObject().key("key").string(w.key).key("message").string(w.message).endObject();
    json.endArray().endObject();
    out << json.text() << "\n";
    return 0;
  }
  out << "The game reads " << shown(o.source) << " as " << (kind.empty() ? "a feed of unknown kind" : "the " + kind + " feed")
      << " (category " << o.category << "), " << parsed.entries.size() << " entries:\n";
  for (const auto& [k, v] : parsed.entries) out << "  " << shown(k) << " = \"" << shown(v) << "\"\n";
  if (warnings.empty()) {
    out << "No warnings.\n";
  } else {
    out << warnings.size() << (warnings.size() == 1 ? " warning:\n" : " warnings:\n");
    // Key and message are escaped together, since a message can quote values from the feed.
    for (const Warning& w : warnings) out << "  " << shown(w.key.empty() ? w.message : w.key + ": " + w.message) << "\n";
  }
  return 0;
}

}  // namespace app
