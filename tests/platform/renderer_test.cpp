// The renderer's clipping and wrapped text, on the off-screen software renderer where pixels are
// looked at, and line breaking on its own with a width function of fixed advance.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/graphics.h"
#include "platform/render/rect_mask.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/text_wrap.h"
#include "support/harness.h"

namespace {

using eng::Rect;

// The tests index the returned bytes as red, green, blue: [0], [1], [2].
const std::uint8_t* px(const eng::Bitmap& b, int x, int y) { return b.pixel(x, y); }
// White also has a full red byte, so the green limit is what tells a red fill from the white
// image.
bool isRed(const eng::Bitmap& b, int x, int y) { return px(b, x, y)[0] > 200 && px(b, x, y)[1] < 50; }
// Blue is not looked at, so a pure blue pixel passes as clear. A test that draws blue has to read
// byte [2] itself.
bool isClear(const eng::Bitmap& b, int x, int y) { return px(b, x, y)[0] < 20 && px(b, x, y)[1] < 20; }
// The fill covers the alpha bytes too, which is what makes the picture opaque.
eng::Bitmap opaqueWhite(int w, int h) {
  eng::Bitmap b(w, h);
  std::fill(b.rgba.begin(), b.rgba.end(), std::uint8_t{255});
  return b;
}

// gtest builds a new fixture for each test, so texture counts and clip stacks start afresh. The
// tests below that draw through r directly check it for null first.
struct SoftwareRenderer : ::testing::Test {
  std::unique_ptr<eng::SdlRenderer> r = eng::SdlRenderer::offscreen(200, 100);
  eng::Bitmap frame;
  // ASSERT_TRUE may stand only in a function returning void, so the pixels come back through the
  // frame member. Call this after present(); frame keeps the last picture read until the next
  // call.
  void read() { ASSERT_TRUE(r->readPixels(frame)); }
};

TEST_F(SoftwareRenderer, AClipCutsFillsAndImagesExactlyAtItsRoundedEdges) {
  ASSERT_TRUE(r);
  auto image = eng::makeImage("white", opaqueWhite(100, 100));
  r->beginFrame({0, 0, 0, 1});
  r->pushClip({50.4f, 10, 100, 80});  // rounds to x 50..150, y 10..90
  // The fill spans y 0..50 and the image x 0..100, y 50..100. The clip therefore cuts the fill on
  // the left, right and top, and the image on the left and bottom.
  r->fillRect({0, 0, 200, 50}, {1, 0, 0, 1});
  r->drawImage(*image, {0, 50, 100, 50}, 0, {1, 1, 1, 1}, {});
  r->popClip();
  r->present();
  read();
  // The probes sit in pairs on the two sides of an edge (49 and 50, 149 and 150, 9 and 10, 89 and
  // 90), so a clip that is one pixel off fails.
  EXPECT_TRUE(isClear(frame, 49, 30));
  EXPECT_TRUE(isRed(frame, 50, 30));
  EXPECT_TRUE(isRed(frame, 149, 30));
  EXPECT_TRUE(isClear(frame, 150, 30));
  EXPECT_TRUE(isClear(frame, 60, 9));
  EXPECT_TRUE(isRed(frame, 60, 10));
  EXPECT_TRUE(isClear(frame, 49, 70)) << "the image is cut at the same edge";
  EXPECT_EQ(px(frame, 50, 70)[0], 255);
  EXPECT_EQ(px(frame, 60, 89)[0], 255);
  EXPECT_TRUE(isClear(frame, 60, 90));
}

// A promotion as large as the decoder keeps, shown in the banner strip: only its small copy is
// ever made (a full-size texture of it would be megabytes, made and filled inside a frame).
TEST_F(SoftwareRenderer, APictureDrawnOnlySmallerThanItselfGetsNoFullSizeTexture) {
  ASSERT_TRUE(r);
  auto image = eng::makeImage("big", opaqueWhite(1000, 400));
  r->beginFrame({0, 0, 0, 1});
  r->drawImage(*image, {0, 0, 100, 40}, 0, {1, 1, 1, 1}, {});
  r->present();
  // Four bytes a pixel: the small copy takes 16,000 bytes, where a full-size texture would take
  // 1,600,000. The exact comparison also fails if both were made.
  EXPECT_EQ(r->imageTextureBytes(), 100u * 40 * 4);
  read();
  EXPECT_EQ(px(frame, 50, 20)[0], 255) << "and it is drawn";
  EXPECT_TRUE(isClear(frame, 150, 20));

  r->beginFrame({0, 0, 0, 1});
  r->drawImage(*image, {0, 0, 1000, 400}, 0, {1, 1, 1, 1}, {});  // at its own size: 1:1
  r->present();
  // The total is a sum because the small copy is still held after the full-size one is made:
  // 16,000 + 1,600,000 bytes.
  EXPECT_EQ(r->imageTextureBytes(), 100u * 40 * 4 + 1000u * 400 * 4);
}

// A kept promotion hands its pixels back when another is decoded (its painter decodes them
// again). Drawn again at a size already made, it must not be decoded just to learn its size.
TEST_F(SoftwareRenderer, APictureThatGaveItsPixelsBackIsNotPaintedAgainForASizeAlreadyMade) {
  ASSERT_TRUE(r);
  int painted = 0;
  auto paint = [&painted] {
    ++painted;
    return opaqueWhite(400, 200);
  };
  // The size is given up front and matches what paint returns, so it can be known without
  // painting.
  auto image = eng::makeDeferredImage("kept", 400, 200, 1, paint);
  for (int frameNo = 0; frameNo < 3; ++frameNo) {
    r->beginFrame({0, 0, 0, 1});
    r->drawImage(*image, {10, 10, 100, 50}, 0, {1, 1, 1, 1}, {});
    r->present();
    read();
    EXPECT_EQ(px(frame, 60, 30)[0], 255) << "frame " << frameNo;
    // This comes after the draw, so frames 1 and 2 start with no pixels and can show white only
    // from the 100 x 50 copy made in frame 0.
    image->bitmap = eng::Bitmap{};  // the pixels handed back, to be painted again on demand
    image->painter = paint;
  }
  // Painting again for each draw would bring the count to 3.
  EXPECT_EQ(painted, 1);
}

TEST_F(SoftwareRenderer, NestedClipsIntersectAndPoppingRestoresTheOuterOne) {
  ASSERT_TRUE(r);
  r->beginFrame({0, 0, 0, 1});
  r->pushClip({20, 0, 100, 100});
  r->pushClip({80, 20, 100, 60});  // together: x 80..120, y 20..80
  // The fill is as large as the frame, so the red that shows has exactly the shape of the combined
  // clip.
  r->fillRect({0, 0, 200, 100}, {1, 0, 0, 1});
  r->pushClip({150, 0, 50, 100});  // outside the other two: nothing at all
  EXPECT_TRUE(r->clippedAway());
  // If the empty clip let this through, green would show at x 170 and would also cover the red
  // probes.
  r->fillRect({0, 0, 200, 100}, {0, 1, 0, 1});
  r->popClip();
  r->popClip();
  // The strip lies below y 80, where the second clip would hide it completely, so blue here proves
  // that the outer clip is back.
  r->fillRect({0, 90, 200, 10}, {0, 0, 1, 1});  // the outer clip again: x 20..120
  r->popClip();
  // Three pushes and three pops leave no clip, which is reported as null.
  EXPECT_EQ(r->currentClip(), nullptr);
  r->present();
  read();
  EXPECT_TRUE(isClear(frame, 79, 50));
  EXPECT_TRUE(isRed(frame, 80, 50));
  EXPECT_TRUE(isRed(frame, 119, 50));
  EXPECT_TRUE(isClear(frame, 120, 50));
  EXPECT_TRUE(isClear(frame, 100, 19));
  EXPECT_TRUE(isClear(frame, 100, 80));
  EXPECT_TRUE(isClear(frame, 170, 50)) << "an empty clip draws nothing";
  EXPECT_EQ(px(frame, 19, 95)[2], 0);
  EXPECT_EQ(px(frame, 20, 95)[2], 255);
  EXPECT_EQ(px(frame, 119, 95)[2], 255);
  EXPECT_EQ(px(frame, 120, 95)[2], 0);
}

// A scene on a 200 x 100 canvas (one unit per pixel, origin in the middle).
struct MaskedScene : SoftwareRenderer {
  // Members of the derived fixture are destroyed before those of its base, so the engine in h goes
  // away before the renderer whose raw pointer it was given.
  testing_support::Harness h;
  eng::Node* canvas{nullptr};
  // The scene function holds fill by reference, so the scene has to be built before this returns.
  // The renderer must be set before the step that draws the frame which read() then copies.
  void build(const std::function<void(eng::Node&)>& fill) {
    h.engine->setRenderer(r.get());
    h.engine->setScenes({{"S", [&](eng::Scene& s) {
                            canvas = &s.root().createChild("Canvas");
                            canvas->addComponent<eng::Canvas>();
                            fill(*canvas);
                          }}});
    h.engine->loadScene(0);
    h.step();
    read();
  }
  // The position is the offset of the box's centre from its parent's centre. Under a parent
  // centred at screen x 100, an offset of 30 and a width of 60 give x 100..160.
  static eng::Node& box(eng::Node& parent, const char* name, eng::Vec2 pos, eng::Vec2 size) {
    eng::Node& n = parent.createChild(name);
    n.setRect(eng::RectTransform::centered(pos, size));
    return n;
  }
  // Only boxes passed here get a widget that draws; the mask nodes leave no pixels of their own.
  static void red(eng::Node& n) { n.addComponent<eng::ImageWidget>().color = {1, 0, 0, 1}; }
};

TEST_F(MaskedScene, AChildHalfOutsideItsMaskIsCutAtTheMasksEdge) {
  build([](eng::Node& c) {
    eng::Node& mask = box(c, "Mask", {0, 0}, {60, 60});  // screen x 70..130, y 20..80
    mask.addComponent<eng::RectMask>();
    red(box(mask, "Child", {30, 0}, {60, 60}));          // screen x 100..160
  });
  // The visible strip is x 100..130. Pixel 99 is inside the mask but left of the child, and 130 is
  // inside the child but past the mask.
  EXPECT_TRUE(isClear(frame, 99, 50));
  EXPECT_TRUE(isRed(frame, 100, 50));
  EXPECT_TRUE(isRed(frame, 129, 50));
  EXPECT_TRUE(isClear(frame, 130, 50));
  EXPECT_TRUE(isClear(frame, 150, 50));
}

TEST_F(MaskedScene, AMaskInsideAMaskShowsOnlyWhereBothDo) {
  build([](eng::Node& c) {
    eng::Node& outer = box(c, "Outer", {0, 0}, {60, 60});  // x 70..130
    outer.addComponent<eng::RectMask>();
    eng::Node& inner = box(outer, "Inner", {40, 0}, {60, 60});  // x 110..170
    inner.addComponent<eng::RectMask>();
    // The centre is at screen x 100 + 40 - 30 = 110, so a width of 130 reaches past both sides of
    // the strip 110..130 that the masks share.
    red(box(inner, "Child", {-30, 0}, {130, 40}));  // x 15..145, y 30..70
  });
  EXPECT_TRUE(isClear(frame, 109, 50));
  EXPECT_TRUE(isRed(frame, 110, 50));
  EXPECT_TRUE(isRed(frame, 129, 50));
  EXPECT_TRUE(isClear(frame, 130, 50));
  // This edge is the child's own top, as both masks already start at y 20.
  EXPECT_TRUE(isClear(frame, 120, 29));
  EXPECT_TRUE(isRed(frame, 120, 30));
}

// ---- line breaking

struct WrapCase {
  // Used as the gtest case name, so it must be unique and made of letters and digits.
  const char* name;
  std::string text;
  float width;
  std::vector<std::string> lines;
};

class LineBreaking : public ::testing::TestWithParam<WrapCase> {};

TEST_P(LineBreaking, BreaksBetweenWordsAndInsideWordsTooLongForALine) {
  const WrapCase& c = GetParam();
  // Ten units a byte: a width of 100 holds ten bytes.
  const auto width = [](const std::string& s) { return 10.0f * static_cast<float>(s.size()); };
  EXPECT_EQ(eng::wrapText(c.text, c.width, width), c.lines);
}

// The limit is inclusive: "abcde fghi" is ten bytes, exactly 100, and stays whole. In the
// multi-byte case a character is two bytes, or 20 units, so a width of 50 holds two (40) and not a
// third (60). A width of 5 is less than one character, yet a line still takes one, so breaking
// always moves on.
INSTANTIATE_TEST_SUITE_P(
    Texts, LineBreaking,
    ::testing::Values(WrapCase{"FitsOnOneLine", "Play now", 100, {"Play now"}},
                      WrapCase{"BreaksBetweenWords", "the quick brown fox", 100, {"the quick", "brown fox"}},
                      WrapCase{"ExactFitStaysOnTheLine", "abcde fghi", 100, {"abcde fghi"}},
                      WrapCase{"LongWordBreaks", "abcdefghijklmnopqrstuvwxy", 100, {"abcdefghij", "klmnopqrst", "uvwxy"}},
                      WrapCase{"RestOfALongWordTakesTheNextWord", "go abcdefghijklmno end", 100,
                               {"go", "abcdefghij", "klmno end"}},
                      WrapCase{"NewlinesAndEmptyLinesKept", "one\n\ntwo", 100, {"one", "", "two"}},
                      WrapCase{"SpacesCollapse", "a   b", 100, {"a b"}},
                      WrapCase{"MultiByteCharactersStayWhole", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 50,
                               {"\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9"}},
                      WrapCase{"NoWidthNoWrapping", "the quick brown fox", 0, {"the quick brown fox"}},
                      WrapCase{"NarrowerThanOneCharacterStillOnePerLine", "abc", 5, {"a", "b", "c"}}),
    [](const ::testing::TestParamInfo<WrapCase>& i) { return std::string(i.param.name); });

TEST_F(SoftwareRenderer, WrappedTextIsMeasuredAndDrawnWithinItsWidth) {
  ASSERT_TRUE(r);
  const std::string text = "The quick brown fox jumps over the lazy dog";
  eng::TextStyle one{16, false, eng::TextAlign::Left};
  eng::TextStyle wrapped = one;
  wrapped.wrapWidth = 90;
  wrapped.lineSpacing = 1.5f;
  wrapped.verticalAlign = eng::TextVAlign::Top;
  const eng::Vec2 single = r->measureText(text, one);
  // Without a text wider than 90 on one line, the checks below would pass with no wrapping at all.
  ASSERT_GT(single.x, 90);
  const auto lines = r->layoutLines(text, wrapped);
  ASSERT_GE(lines.size(), 3u);
  for (const auto& l : lines) EXPECT_LE(r->measureLine(l, wrapped), 90) << l;
  const eng::Vec2 size = r->measureText(text, wrapped);
  EXPECT_LE(size.x, 90);
  // Spacing applies between lines and not after the last: three lines come to 1 + 1.5 * 2 = 4
  // single heights.
  EXPECT_NEAR(size.y, single.y * (1 + 1.5f * static_cast<float>(lines.size() - 1)), 0.01);

  r->beginFrame({0, 0, 0, 1});
  r->drawText(text, wrapped, {10, 0, 90, 100}, {1, 1, 1, 1});
  r->present();
  read();
  // The box runs from x 10 to 100, so ink at x 100 or beyond has left it. Pixels below 80 are too
  // faint to count as ink.
  int inkRight = 0, inkRows = 0;
  for (int y = 0; y < 100; ++y) {
    bool row = false;
    for (int x = 0; x < 200; ++x) {
      if (px(frame, x, y)[0] < 80) continue;
      row = true;
      if (x >= 100) ++inkRight;
    }
    inkRows += row;
  }
  EXPECT_EQ(inkRight, 0) << "nothing beyond the wrap width";
  EXPECT_GT(inkRows, static_cast<int>(single.y) * 2) << "several lines drawn";
}

TEST_F(MaskedScene, ALabelStaysOnOneLineUnlessItWrapsAndCanTellWhetherItFits) {
  eng::TextLabel* label = nullptr;
  build([&](eng::Node& c) {
    label = &box(c, "Label", {0, 0}, {120, 60}).addComponent<eng::TextLabel>();
    label->text = "Show legal moves for the selected checker";
    label->fontSize = 14;
  });
  // measure() goes by the label's fields at the time of the call, so the changes below take effect
  // without another step.
  const eng::Vec2 line = label->measure(*r);
  EXPECT_GT(line.x, 120);
  EXPECT_FALSE(label->fitsRect(*r));
  label->wrap = true;
  const eng::Vec2 block = label->measure(*r);
  EXPECT_LE(block.x, 120);
  EXPECT_GT(block.y, line.y * 1.5f);
  EXPECT_TRUE(label->fitsRect(*r));
  label->fontSize = 30;
  EXPECT_FALSE(label->fitsRect(*r)) << "too many lines for the height";
}

// A name or a move read from a file can be any length: such a label draws a text too wide for
// its box smaller, inside the box, and a text that fits at its own size.
TEST_F(MaskedScene, ALabelThatShrinksToFitDrawsALongTextInsideItsWidthAndAShortOneAsItIs) {
  eng::TextLabel* label = nullptr;
  build([&](eng::Node& c) {
    label = &box(c, "Label", {0, 0}, {120, 40}).addComponent<eng::TextLabel>();  // screen x 40..160
    label->text = "Worldclass_2 18) 66: bar/19* 19/13* 13/7* 7/1*";
    label->fontSize = 16;
    label->color = {1, 1, 1, 1};
    label->shrinkToFit = true;
  });
  // Counts bright pixels in the columns left and right of the box, over the full height of the
  // frame.
  auto inkOutside = [&] {
    int n = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) n += (x < 40 || x >= 160) && px(frame, x, y)[0] >= 80;
    return n;
  };
  auto inkInside = [&] {
    int n = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 40; x < 160; ++x) n += px(frame, x, y)[0] >= 80;
    return n;
  };
  EXPECT_LE(label->measure(*r).x, 120.5f);
  EXPECT_TRUE(label->fitsRect(*r));
  // The frame was read in build(), with shrinking on; switching it off below does not alter these
  // pixels.
  EXPECT_EQ(inkOutside(), 0) << "the long text reaches beyond its box";
  // A label that drew nothing would also leave no ink outside, so ink inside is required as well.
  EXPECT_GT(inkInside(), 50) << "the long text is not drawn";
  label->shrinkToFit = false;
  EXPECT_GT(label->measure(*r).x, 120) << "the case needs a text wider than its box";

  label->text = "Me";
  const eng::Vec2 plain = label->measure(*r);
  label->shrinkToFit = true;
  // The comparison is exact, since any scaling at all of a text that fits would be wrong.
  EXPECT_EQ(label->measure(*r).x, plain.x) << "a text that fits keeps its size";
}

}  // namespace
