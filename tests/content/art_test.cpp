/*
 * Checks the art painters by the sizes and pixels they produce. A table pairs each picture's
 * expected canvas size with a function that makes it at a given scale; the size test and the
 * repeatability test walk that table, while the other tests call the painters directly. Bitmaps
 * are read as four bytes per pixel with alpha last, and small helpers reduce them to a covered
 * share or a mean brightness that can be held against a threshold. No state passes between the
 * tests, so they can run in any order.
 */
#include "content/art/art.h"
#include "content/art/menu_art.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using content::BoardLayout;
using eng::ImageRef;
using eng::Vec2;

// One row of the table. The maker takes the layout as an argument, so a case keeps no reference to
// the layout that allArt built; pictures that do not depend on the board ignore it.
struct ArtCase {
  std::string name;
  Vec2 native;  // expected native size in canvas units
  std::function<ImageRef(const BoardLayout&, float)> make;
};

std::vector<ArtCase> allArt() {
  using namespace content;
  BoardLayout L = makeBoardLayout();
  // m is the margin on one side and is doubled where it is used, while bm already holds both
  // sides: a round button of 44 units is expected at 44 + bm.
  const float m = kBoardShadowMargin, bm = 2 * kButtonShadowMargin;
  Vec2 boardSize{L.frame.w + 2 * m, L.frame.h + 2 * m};
  std::vector<ArtCase> v;
  for (int t = 0; t < kBoardThemeCount; ++t) {
    // t is captured by value because the function runs after this loop has ended.
    v.push_back({"board" + std::to_string(t), boardSize, [t](const BoardLayout& l, float s) { return makeBoardImage(t, l, s); }});
    v.push_back({"background" + std::to_string(t), {1600, 900}, [t](const BoardLayout&, float s) { return makeBackgroundImage(t, s); }});
  }
  for (int pair = 0; pair < 2; ++pair)
    for (int side = 0; side < 2; ++side)
      v.push_back({"checker" + std::to_string(pair) + std::to_string(side), {52, 52},
                   [=](const BoardLayout&, float s) { return makeCheckerImage(pair, side, s); }});
  v.push_back({"ring", {52, 52}, [](const BoardLayout&, float s) { return makeHighlighterRing(s); }});
  const auto& pt = L.point(0);
  v.push_back({"pointUp", {pt.width, pt.height}, [](const BoardLayout& l, float s) { return makePointHighlight(1, l, s); }});
  v.push_back({"pointDown", {pt.width, pt.height}, [](const BoardLayout& l, float s) { return makePointHighlight(-1, l, s); }});
  // The painter is told the side as 1 or -1 while the wells are indexed 0 and 1, so 1 goes with
  // trayWell[0] and -1 with trayWell[1].
  v.push_back({"tray1", {L.trayWell[0].w, L.trayWell[0].h}, [](const BoardLayout& l, float s) { return makeTrayHighlight(1, l, s); }});
  v.push_back({"tray2", {L.trayWell[1].w, L.trayWell[1].h}, [](const BoardLayout& l, float s) { return makeTrayHighlight(-1, l, s); }});
  for (int f = 1; f <= 6; ++f)
    v.push_back({"die" + std::to_string(f), {56, 56}, [f](const BoardLayout&, float s) { return makeDieFace(f, s); }});
  for (int f = 0; f < kDieTumbleFrames; ++f)
    v.push_back({"tumble" + std::to_string(f), {56, 56}, [f](const BoardLayout&, float s) { return makeDieTumbleFrame(f, s); }});
  // The size passed in is the panel without its shadow; the image must be larger by the margin on
  // each of its four sides.
  v.push_back({"panel", {400 + 2 * kPanelShadowMargin, 240 + 2 * kPanelShadowMargin},
               [](const BoardLayout&, float s) { return makeDialogPanel({400, 240}, 56, s); }});
  v.push_back({"dim", {16, 16}, [](const BoardLayout&, float s) { return makeDimOverlay(s); }});
  for (auto style : {ButtonStyle::Primary, ButtonStyle::Secondary})
    for (bool pressed : {false, true})
      v.push_back({"pill", {180 + bm, 54 + bm}, [=](const BoardLayout&, float s) { return makePillButton({180, 54}, style, pressed, s); }});
  v.push_back({"round", {44 + bm, 44 + bm}, [](const BoardLayout&, float s) { return makeRoundButton(44, false, s); }});
  for (Icon i : {Icon::Menu, Icon::SoundOn, Icon::SoundOff, Icon::Statistics, Icon::Replay, Icon::Back, Icon::Close, Icon::Quit,
                 Icon::Records})
    v.push_back({"icon" + std::to_string(static_cast<int>(i)), {28, 28},
                 [i](const BoardLayout&, float s) { return makeIcon(i, 28, kUiTextOnDark, s); }});
  v.push_back({"topPanel", {1600, 60}, [](const BoardLayout&, float s) { return makeTopPanelBar(s); }});
  v.push_back({"plate", {300 + bm, 44 + bm}, [](const BoardLayout&, float s) { return makeTurnPlate({300, 44}, true, s); }});
  v.push_back({"plateIdle", {300 + bm, 44 + bm}, [](const BoardLayout&, float s) { return makeTurnPlate({300, 44}, false, s); }});
  v.push_back({"marker", {24, 24}, [](const BoardLayout&, float s) { return makeTurnMarker(s); }});
  v.push_back({"roll", {132 + bm, 48 + bm}, [](const BoardLayout&, float s) { return makeRollButton({132, 48}, false, s); }});
  return v;
}

// Fraction of pixels with any coverage.
double coveredFraction(const eng::Bitmap& b) {
  size_t n = 0;
  // Starting at byte 3 and stepping by 4 reads alpha alone. Anything above 0 counts, so a faint
  // shadow pixel weighs as much as a solid one.
  for (size_t i = 3; i < b.rgba.size(); i += 4) n += b.rgba[i] > 0;
  return double(n) / (b.width * b.height);
}

// Weighs the stored bytes directly, without undoing gamma, and ignores alpha. The weights add up
// to 1, so white gives 1.0 and black 0.
double luminance(const std::uint8_t* p) { return (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0; }

// Mean luminance of the opaque pixels within `radius` pixels of the bitmap's centre.
double centreLuminance(const eng::Bitmap& b, float radius) {
  double sum = 0;
  int n = 0;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      // Distances run from pixel centres to keep the disc symmetric: in a bitmap 104 wide, columns
      // 51 and 52 lie at -0.5 and 0.5.
      float dx = x + 0.5f - b.width / 2.0f, dy = y + 0.5f - b.height / 2.0f;
      if (dx * dx + dy * dy > radius * radius || b.pixel(x, y)[3] < 250) continue;
      sum += luminance(b.pixel(x, y));
      ++n;
    }
  return n ? sum / n : 0;
}

TEST(ArtTest, EveryImageHasItsNativeSizeAndVisibleContent) {
  BoardLayout L = content::makeBoardLayout();
  for (float s : {1.0f, 1.5f, 2.0f}) {
    for (const ArtCase& c : allArt()) {
      SCOPED_TRACE(c.name + " at " + std::to_string(s));
      ImageRef img = c.make(L, s);
      // Must be an ASSERT, since the lines below dereference img; a missing picture ends the whole
      // test, not just this case.
      ASSERT_TRUE(img);
      EXPECT_FALSE(img->name.empty());
      // Allows half a pixel, expressed in canvas units. At scale 2 a native width of 52.3 would
      // need 104.6 pixels; rounded to 105 that is 52.5 units, 0.2 off and within the 0.25 allowed.
      EXPECT_NEAR(img->nativeWidth, c.native.x, 0.5f / s + 1e-3f);
      EXPECT_NEAR(img->nativeHeight, c.native.y, 0.5f / s + 1e-3f);
      EXPECT_EQ(img->bitmap.width, static_cast<int>(std::lround(c.native.x * s)));
      EXPECT_EQ(img->bitmap.rgba.size(), static_cast<size_t>(img->bitmap.width) * img->bitmap.height * 4);
      EXPECT_GT(coveredFraction(img->bitmap), 0.05);
    }
  }
}

TEST(ArtTest, ShapesAreAntiAliasedAndShadowsStayInsideTheImage) {
  // Round pieces: transparent corners, partially covered pixels on their edges, nothing left
  // on the outermost rows (a shadow cut by the image edge would show as a hard line).
  for (const ImageRef& img : {content::makeCheckerImage(0, 0, 2), content::makeCheckerImage(1, 1, 2),
                              content::makeHighlighterRing(2), content::makeDieFace(4, 2), content::makeTurnMarker(2)}) {
    SCOPED_TRACE(img->name);
    const eng::Bitmap& b = img->bitmap;
    EXPECT_EQ(b.pixel(0, 0)[3], 0);
    EXPECT_EQ(b.pixel(b.width - 1, b.height - 1)[3], 0);
    int partial = 0, edgeMax = 0;
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x) {
        int a = b.pixel(x, y)[3];
        // Counts alpha 11 to 244. A checker at scale 2 is 104 pixels wide, so the check after the
        // loop needs at least 105 such pixels, which a hard-edged shape would not have.
        partial += a > 10 && a < 245;
        if (x == 0 || y == 0 || x == b.width - 1 || y == b.height - 1) edgeMax = std::max(edgeMax, a);
      }
    EXPECT_GT(partial, b.width);
    // A trace of shadow may still reach the border, up to alpha 39 of 255.
    EXPECT_LT(edgeMax, 40);
  }
  // Opaque where they cover everything.
  for (int t = 0; t < content::kBoardThemeCount; ++t) EXPECT_DOUBLE_EQ(coveredFraction(content::makeBackgroundImage(t, 1)->bitmap), 1.0);
}

TEST(ArtTest, SameArgumentsGiveTheSamePixels) {
  BoardLayout L = content::makeBoardLayout();
  for (const ArtCase& c : allArt()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.make(L, 1.5f)->bitmap.rgba, c.make(L, 1.5f)->bitmap.rgba);
  }
}

// The largest pieces are painted a band of rows at a time in the browser: whatever the band, the
// picture is the one painted whole, at a size whose rows do not divide evenly.
TEST(ArtTest, BoardsBackgroundsAndPanelsPaintedInBandsOfAnySizeHaveThePixelsOfOnesPaintedWhole) {
  constexpr float kScale = 0.23f;
  // Two ways to the same picture: whole paints it in one call, inRows starts a fresh painting that
  // the test drives band by band.
  struct Piece {
    std::string name;
    std::function<ImageRef()> whole;
    std::function<std::unique_ptr<eng::RowPainting>()> inRows;
  };
  std::vector<Piece> pieces{{"menu table top", [] { return content::makeMenuBackground(kScale); },
                             [] { return content::paintMenuBackgroundInRows(kScale); }}};
  const BoardLayout L = content::makeBoardLayout();
  for (int t = 0; t < content::kBoardThemeCount; ++t) {
    pieces.push_back({"background" + std::to_string(t), [t] { return content::makeBackgroundImage(t, kScale); },
                      [t] { return content::paintBackgroundInRows(t, kScale); }});
    pieces.push_back({"board" + std::to_string(t), [t, L] { return content::makeBoardImage(t, L, kScale); },
                      [t, L] { return content::paintBoardInRows(t, L, kScale); }});
  }
  pieces.push_back({"dialog panel", [] { return content::makeDialogPanel({460, 210}, 56, kScale); },
                    [] { return content::paintDialogPanelInRows({460, 210}, 56, kScale); }});
  for (const Piece& piece : pieces) {
    // Copied, because the image returned by whole() is a temporary that is gone after this
    // statement.
    const eng::Bitmap want = piece.whole()->bitmap;
    for (const std::size_t band : {std::size_t{1}, std::size_t(want.width) * 7 + 3, std::size_t(want.width) * 1000}) {
      SCOPED_TRACE(piece.name + ", bands of " + std::to_string(band) + " pixels");
      std::unique_ptr<eng::RowPainting> p = piece.inRows();
      // Starts at 1 because the call that returns true has painted a band as well, and the loop
      // body does not count it.
      std::size_t slices = 1;
      while (!p->paintRows(band)) ++slices;
      // A band is given in pixels but painted in whole rows, at least one. For a background of 368
      // by 207 pixels, a band of 2579 pixels holds 7 rows and takes 30 slices; a band of 1 pixel
      // still paints a row and takes 207, and one of 368000 finishes in a single slice.
      const std::size_t rowsPerBand = std::max<std::size_t>(1, band / want.width);
      EXPECT_EQ(slices, (want.height + rowsPerBand - 1) / rowsPerBand);
      const eng::Bitmap got = p->take();
      ASSERT_EQ(got.width, want.width);
      ASSERT_EQ(got.height, want.height);
      // Comparing inside EXPECT_TRUE makes a failure report just false instead of printing pixel
      // data.
      EXPECT_TRUE(got.rgba == want.rgba);
    }
  }
}

TEST(ArtTest, ThemesAndDiceFacesAreDistinct) {
  BoardLayout L = content::makeBoardLayout();
  auto b0 = content::makeBoardImage(0, L, 1), b1 = content::makeBoardImage(1, L, 1), b2 = content::makeBoardImage(2, L, 1);
  EXPECT_NE(b0->bitmap.rgba, b1->bitmap.rgba);
  EXPECT_NE(b1->bitmap.rgba, b2->bitmap.rgba);
  EXPECT_NE(content::makeBackgroundImage(0, 1)->bitmap.rgba, content::makeBackgroundImage(2, 1)->bitmap.rgba);
  // Starting b at a + 1 compares each pair of faces once, 15 pairs in all.
  for (int a = 1; a <= 6; ++a)
    for (int b = a + 1; b <= 6; ++b)
      EXPECT_NE(content::makeDieFace(a, 1)->bitmap.rgba, content::makeDieFace(b, 1)->bitmap.rgba) << a << " " << b;
  auto t0 = content::makeDieTumbleFrame(0, 1), t1 = content::makeDieTumbleFrame(1, 1);
  EXPECT_NE(t0->bitmap.rgba, t1->bitmap.rgba);
}

TEST(ArtTest, CheckerPairsContrastStrongly) {
  for (int pair = 0; pair < 2; ++pair) {
    SCOPED_TRACE(pair);
    // The radius is in bitmap pixels: at scale 2 the checker's half width is 52, so 40 stays clear
    // of the rim.
    double light = centreLuminance(content::makeCheckerImage(pair, 0, 2)->bitmap, 40);
    double dark = centreLuminance(content::makeCheckerImage(pair, 1, 2)->bitmap, 40);
    EXPECT_GT(light, 0.7);
    EXPECT_LT(dark, 0.25);
    // Stricter than the two limits above taken together: 0.72 and 0.24 would pass both, yet differ
    // by only 0.48.
    EXPECT_GT(light - dark, 0.5);
  }
  // Theme 0 uses the first pair, every other theme the second, and the sprite array follows
  // the game's order (side one, side two, side one, side two).
  EXPECT_EQ(content::checkerPairForTheme(0), 0);
  EXPECT_EQ(content::checkerPairForTheme(1), 1);
  EXPECT_EQ(content::checkerPairForTheme(2), 1);
  auto sprites = content::makeCheckerSprites(1);
  // The index is pair * 2 + side, so checking the first and last entries pins both ends of the
  // order.
  EXPECT_EQ(sprites[0]->bitmap.rgba, content::makeCheckerImage(0, 0, 1)->bitmap.rgba);
  EXPECT_EQ(sprites[3]->bitmap.rgba, content::makeCheckerImage(1, 1, 1)->bitmap.rgba);
  BoardLayout L = content::makeBoardLayout();
  content::ThemeArt art = content::makeThemeArt(2, L, 1);
  // Theme 2 uses pair 1, whose sprites sit at indices 2 and 3.
  EXPECT_EQ(art.checkerSide1->bitmap.rgba, sprites[2]->bitmap.rgba);
  EXPECT_EQ(art.checkerSide2->bitmap.rgba, sprites[3]->bitmap.rgba);
}

TEST(ArtTest, PointHighlightIsBroadAtTheBaseEnd) {
  // The glowing triangle is wide at the point's base: the upward one at the image's bottom,
  // the downward one at its top.
  BoardLayout L = content::makeBoardLayout();
  auto rowAlpha = [](const eng::Bitmap& b, int y) {
    long s = 0;
    for (int x = 0; x < b.width; ++x) s += b.pixel(x, y)[3];
    return s;
  };
  // The images stay in named variables because up and down below are references into them.
  ImageRef upImg = content::makePointHighlight(1, L, 1), downImg = content::makePointHighlight(-1, L, 1);
  const eng::Bitmap& up = upImg->bitmap;
  const eng::Bitmap& down = downImg->bitmap;
  // Row 0 is the top of the bitmap. Sampling three rows in from either end avoids the border
  // itself, and the summed alpha stands in for the width of the triangle there.
  EXPECT_GT(rowAlpha(up, up.height - 3), 3 * rowAlpha(up, 3));
  EXPECT_GT(rowAlpha(down, 3), 3 * rowAlpha(down, down.height - 3));
}

TEST(ArtTest, BoardPaintsPointsInAlternatingColours) {
  // Sample the middle of each bottom-row point near its base: neighbours differ, every second
  // one matches.
  BoardLayout L = content::makeBoardLayout();
  const float s = 1;
  auto img = content::makeBoardImage(0, L, s);
  auto sample = [&](int id) {
    const auto& p = L.point(id);
    // direction points from the base towards the tip, so the sample lies 30 units inside the
    // triangle in either row of points.
    Vec2 u = p.base + Vec2{0, p.direction * 30.0f};
    int x = static_cast<int>((u.x - L.frame.x + content::kBoardShadowMargin) * s);
    // Layout y grows upwards and bitmap rows grow downwards, so the row is measured from the
    // frame's top edge. A spot 10 units below that edge lands on row 10 plus the shadow margin at
    // scale 1.
    int y = static_cast<int>((L.frame.y + L.frame.h - u.y + content::kBoardShadowMargin) * s);
    return luminance(img->bitmap.pixel(x, y));
  };
  for (int id = 12; id < 23; ++id) {
    if (id == 17) continue;  // across the bar
    EXPECT_GT(std::abs(sample(id) - sample(id + 1)), 0.15) << id;
  }
  // Two points of the same colour may differ by at most 0.08, about half the 0.15 that neighbours
  // must exceed, which leaves room for texture.
  EXPECT_NEAR(sample(18), sample(20), 0.08);
  EXPECT_GT(std::abs(sample(23) - sample(0)), 0.15);  // across the board, too
}

}  // namespace
