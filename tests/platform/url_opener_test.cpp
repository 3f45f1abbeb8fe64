/*
 * Checks the way a link takes from the game to the desktop. A table drives the plain function that
 * rewrites store links, then two tests follow links through the opener that applies it and hands
 * the result to another opener, here one that only notes addresses. The last test uses the real
 * SDL opener under a changed PATH and reads the outcome from the log, so it alters the environment
 * of the whole process while it runs.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/device/url_opener.h"
#include "platform/log/log.h"

namespace {

struct Mapping {
  const char* name;
  const char* url;
  // The expected result; equal to url where the link must pass through untouched.
  const char* desktop;
  // Printed as its name, so the test's name in CTest stays the same from build to build.
  friend void PrintTo(const Mapping& m, std::ostream* os) { *os << m.name; }
};

class DesktopUrlFor : public ::testing::TestWithParam<Mapping> {};

TEST_P(DesktopUrlFor, MapsStoreLinksToTheSoftwareCentreAndLeavesTheRest) {
  EXPECT_EQ(eng::desktopUrlFor(GetParam().url), GetParam().desktop);
}

INSTANTIATE_TEST_SUITE_P(
    Links, DesktopUrlFor,
    ::testing::Values(
        Mapping{"StorePage", "market://details?id=org.bgdesktop.Backgammon", "appstream://org.bgdesktop.Backgammon"},
        Mapping{"StorePageWithReferrer", "market://details?id=com.example.chess&referrer=banner",
                "appstream://com.example.chess"},
        Mapping{"WebPage", "https://example.org/privacy?x=1", "https://example.org/privacy?x=1"},
        Mapping{"LocalFile", "file:///usr/share/doc/backgammon/privacy.html",
                "file:///usr/share/doc/backgammon/privacy.html"},
        Mapping{"OtherStoreRequest", "market://search?q=backgammon", "market://search?q=backgammon"},
        Mapping{"EmptyId", "market://details?id=", "market://details?id="},
        Mapping{"IdThatIsNotAPackageName", "market://details?id=../../etc/passwd",
                "market://details?id=../../etc/passwd"},
        Mapping{"IdWithSpaces", "market://details?id=a b", "market://details?id=a b"},
        Mapping{"PrefixOnlyInTheMiddle", "https://x.org/?u=market://details?id=a.b",
                "https://x.org/?u=market://details?id=a.b"},
        Mapping{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<Mapping>& i) { return std::string(i.param.name); });

TEST(StoreLinkUrlOpener, HandsTheDesktopFormOnToTheNextOpener) {
  eng::RecordingUrlOpener recording;
  // Built on a reference here, so the recording opener is declared first and outlives it.
  eng::StoreLinkUrlOpener opener(recording);
  opener.open("market://details?id=com.example.chess");
  opener.open("https://example.org/");
  EXPECT_EQ(recording.opened, (std::vector<std::string>{"appstream://com.example.chess", "https://example.org/"}));
}

TEST(StoreLinkUrlOpener, CanOwnTheOpenerItHandsOnTo) {
  auto inner = std::make_unique<eng::RecordingUrlOpener>();
  // Taken before the move, which leaves inner empty; the pointer is good for as long as opener
  // lives.
  eng::RecordingUrlOpener* seen = inner.get();
  eng::StoreLinkUrlOpener opener(std::move(inner));
  opener.open("market://details?id=a.b");
  EXPECT_EQ(seen->opened, (std::vector<std::string>{"appstream://a.b"}));
}

}  // namespace

namespace {

// Without xdg-open the desktop cannot open anything: the press is logged as failed rather than
// reported as done (SDL's opener hands the address to a process of its own, which says nothing
// when the program is missing).
TEST(SdlUrlOpener, SaysSoWhenTheDesktopHasNoProgramToOpenLinks) {
  char tmpl[] = "/tmp/bg-nopath-XXXXXX";
  const std::string empty = mkdtemp(tmpl);
  const char* old = std::getenv("PATH");
  // Copied because the setenv below may invalidate the pointer getenv returned.
  const std::string saved = old ? old : "";
  // An empty folder as the only search path means xdg-open cannot be found, even where it is
  // installed.
  setenv("PATH", empty.c_str(), 1);
  eng::LogCapture log;
  eng::makeSdlUrlOpener()->open("https://example.com/page");
  setenv("PATH", saved.c_str(), 1);
  rmdir(empty.c_str());
  EXPECT_TRUE(log.contains("could not open URL https://example.com/page")) << "nothing said the link went nowhere";
  EXPECT_TRUE(log.contains("xdg-open"));
}

}  // namespace
