// The text's font through fontconfig: DejaVu Sans when it is installed, and text still drawn
// on a machine whose only font is another one (a fontconfig file naming one folder that holds a
// single Liberation Sans), or a clear log line when there is no font at all.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/log/log.h"
#include "platform/render/font_lookup.h"
#include "platform/render/sdl_renderer.h"
#include "support/temp_files.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// Sets an environment variable for the life of the object, then puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The dark pixels of a line of black text drawn on white by the off-screen renderer.
int inkOf(const std::string& text, bool bold) {
  auto r = eng::SdlRenderer::offscreen(240, 60);
  if (!r) return -1;
  r->beginFrame({1, 1, 1, 1});
  eng::TextStyle style;
  style.pixelSize = 28;
  style.bold = bold;
  r->drawText(text, style, {0, 0, 240, 60}, {0, 0, 0, 1});
  r->present();
  eng::Bitmap frame;
  if (!r->readPixels(frame)) return -1;
  int ink = 0;
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) ink += frame.pixel(x, y)[0] < 128;
  return ink;
}

TEST(FontLookup, DejaVuSansComesFirstWhenItIsInstalled) {
  const auto [regular, bold] = eng::findTextFonts();
  ASSERT_FALSE(regular.empty());
  ASSERT_FALSE(bold.empty());
  EXPECT_EQ(fs::path(regular.front().file).filename(), "DejaVuSans.ttf") << regular.front().file;
  EXPECT_EQ(fs::path(bold.front().file).filename(), "DejaVuSans-Bold.ttf") << bold.front().file;
  EXPECT_FALSE(bold.front().embolden);
}

// A fontconfig of its own: one font folder, and a cache folder beside it, both removed after.
class OneFontOnly : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_.path / "fonts");
    for (const char* candidate : {"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                                  "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"}) {
      if (fs::exists(candidate)) {
        font_ = dir_.path / "fonts" / "LiberationSans-Regular.ttf";
        fs::copy_file(candidate, font_);
        break;
      }
    }
    ASSERT_FALSE(font_.empty()) << "no Liberation Sans to test with: scripts/deps.sh --test installs fonts-liberation2";
    useFolder(dir_.path / "fonts");
  }
  void useFolder(const fs::path& fonts) {
    testing_support::writeFile(dir_.path / "fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" +
                                                             fonts.string() + "</dir>\n  <cachedir>" +
                                                             (dir_.path / "cache").string() + "</cachedir>\n</fontconfig>\n");
  }

  TempDir dir_{"bg-fonts"};
  fs::path font_;
  std::optional<ScopedEnv> env_{std::in_place, "FONTCONFIG_FILE", dir_.sub("fonts.conf")};
};

TEST_F(OneFontOnly, TheOtherSansFontIsTakenForBothWeightsTheBoldEmboldened) {
  const auto [regular, bold] = eng::findTextFonts();
  ASSERT_EQ(regular.size(), 1u);
  ASSERT_EQ(bold.size(), 1u);
  EXPECT_EQ(regular.front().file, font_.string());
  EXPECT_EQ(regular.front().family, "Liberation Sans");
  EXPECT_FALSE(regular.front().embolden);
  EXPECT_EQ(bold.front().file, font_.string());
  EXPECT_TRUE(bold.front().embolden);
}

TEST_F(OneFontOnly, TextIsDrawnInItInBothWeights) {
  eng::LogCapture log;
  EXPECT_GT(inkOf("Backgammon", false), 200);
  EXPECT_GT(inkOf("Backgammon", true), inkOf("Backgammon", false)) << "the bold is not emboldened";
  EXPECT_TRUE(log.contains("text is drawn in Liberation Sans"));
}

TEST_F(OneFontOnly, WithNoFontAtAllTheLogSaysWhatToInstall) {
  fs::create_directories(dir_.path / "empty");
  useFolder(dir_.path / "empty");
  EXPECT_TRUE(eng::findTextFonts().regular.empty());
  eng::LogCapture log;
  EXPECT_EQ(inkOf("Backgammon", false), 0);
  EXPECT_TRUE(log.contains("install fonts-dejavu-core"));
}

}  // namespace
