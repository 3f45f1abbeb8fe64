// Paints every art set at pxPerUnit 1 and 2 and prints the time each takes (best of five
// runs, thread CPU time, one core). `bench_art --png DIR` also writes every image and two mock-ups of the game
// screen (board with checkers, dice and highlights; a dialog over the dimmed board) as PNGs,
// to look at while tuning the art.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "content/art/art.h"
#include "content/board_layout.h"
#include "platform/render/painter.h"

namespace {

using content::BoardLayout;
using eng::ImageRef;
using eng::Vec2;

// One row of the report: a label and a function that paints the whole set. main() calls paint five
// times per scale and times the call, so work moved out of paint into artSets() would drop out of
// the figures.
struct ArtSet {
  std::string name;
  std::function<std::vector<ImageRef>(const BoardLayout&, float)> paint;
};

// The order here is the order of the printed rows: board and background for each theme, then the
// sets that take no theme.
std::vector<ArtSet> artSets() {
  std::vector<ArtSet> sets;
  for (int t = 0; t < content::kBoardThemeCount; ++t) {
    // t is captured by value because the function runs long after this loop has ended; a reference
    // to it would dangle.
    sets.push_back({"theme " + std::to_string(t) + " board", [t](const BoardLayout& L, float s) {
                      return std::vector<ImageRef>{content::makeBoardImage(t, L, s)};
                    }});
    sets.push_back({"theme " + std::to_string(t) + " background", [t](const BoardLayout&, float s) {
                      return std::vector<ImageRef>{content::makeBackgroundImage(t, s)};
                    }});
  }
  sets.push_back({"checkers + ring", [](const BoardLayout&, float s) {
                    auto c = content::makeCheckerSprites(s);
                    std::vector<ImageRef> v(c.begin(), c.end());
                    v.push_back(content::makeHighlighterRing(s));
                    return v;
                  }});
  sets.push_back({"highlights", [](const BoardLayout& L, float s) {
                    return std::vector<ImageRef>{content::makePointHighlight(1, L, s), content::makePointHighlight(-1, L, s),
                                                 content::makeTrayHighlight(1, L, s), content::makeTrayHighlight(-1, L, s)};
                  }});
  sets.push_back({"dice", [](const BoardLayout&, float s) {
                    std::vector<ImageRef> v;
                    // Faces are numbered 1 to 6 but tumble frames start at 0, hence the different
                    // loop bounds.
                    for (int i = 1; i <= 6; ++i) v.push_back(content::makeDieFace(i, s));
                    for (int i = 0; i < content::kDieTumbleFrames; ++i) v.push_back(content::makeDieTumbleFrame(i, s));
                    return v;
                  }});
  sets.push_back({"ui kit", [](const BoardLayout& L, float s) {
                    using content::ButtonStyle;
                    using content::Icon;
                    std::vector<ImageRef> v;
                    v.push_back(content::makeDialogPanel({560, 320}, 64, s));
                    v.push_back(content::makeDimOverlay(s));
                    // Two styles times two values of pr give four buttons.
                    for (auto st : {ButtonStyle::Primary, ButtonStyle::Secondary})
                      for (bool pr : {false, true}) v.push_back(content::makePillButton({220, 60}, st, pr, s));
                    v.push_back(content::makeRoundButton(L.panelButtonSize, false, s));
                    v.push_back(content::makeRoundButton(L.panelButtonSize, true, s));
                    // These eight land at positions 8 to 15 of the list, after the panel, the
                    // overlay, four pill buttons and two round ones. main() puts that position
                    // into the file name of images called "icon", so adding a piece above renames
                    // those files.
                    for (Icon i : {Icon::Menu, Icon::SoundOn, Icon::SoundOff, Icon::Statistics, Icon::Replay, Icon::Back,
                                   Icon::Close, Icon::Quit})
                      v.push_back(content::makeIcon(i, 28, content::kUiTextOnDark, s));
                    v.push_back(content::makeTopPanelBar(s));
                    v.push_back(content::makeTurnPlate({L.playerPlate[0].w, L.playerPlate[0].h}, false, s));
                    v.push_back(content::makeTurnPlate({L.playerPlate[0].w, L.playerPlate[0].h}, true, s));
                    v.push_back(content::makeTurnMarker(s));
                    v.push_back(content::makeRollButton({L.rollButton.w, L.rollButton.h}, false, s));
                    v.push_back(content::makeRollButton({L.rollButton.w, L.rollButton.h}, true, s));
                    return v;
                  }});
  return sets;
}

// CPU time of this thread: steadier than wall time on a busy machine.
double threadCpuMs() {
  // This clock counts the calling thread alone, so painting handed to another thread would not
  // show in the result.
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  // Seconds and nanoseconds both become milliseconds: 2 s and 500000 ns give 2000.5.
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Returns false if the surface cannot be made or the file cannot be written. The directory must
// already exist, as nothing here creates it.
bool savePng(const eng::Bitmap& bmp, const std::string& path) {
  // The surface borrows the bitmap's pixels instead of copying them, so bmp has to outlive it, and
  // freeing the surface leaves them alone. The cast is needed because SDL takes a non-const
  // pointer. The pitch of width * 4 means rows of four-byte pixels with no padding.
  SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(bmp.rgba.data()), bmp.width, bmp.height,
                                                         32, bmp.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surf) return false;
  bool ok = IMG_SavePNG(surf, path.c_str()) == 0;
  SDL_FreeSurface(surf);
  return ok;
}

// Draws images onto a screen-sized bitmap by canvas position (centre origin, y up).
struct Screen {
  // Pixels per canvas unit; draw() multiplies by it last, so callers work in canvas units
  // throughout.
  float s;
  eng::Bitmap bmp;
  // The canvas is 1280 by 720 units, so scale 2 gives a bitmap of 2560 by 1440 pixels.
  Screen(float scale) : s(scale), bmp(static_cast<int>(1280 * scale), static_cast<int>(720 * scale)) {}
  void draw(const ImageRef& img, Vec2 centre, float scale = 1.0f, float opacity = 1.0f) {
    float w = img->nativeWidth * scale, h = img->nativeHeight * scale;
    // Moves from the centre of a y-up canvas to the top-left corner in a y-down bitmap. At s = 2
    // an image of 100 by 50 units centred on (-230, 15) gets x = (-230 - 50 + 640) * 2 = 720 and y
    // = (360 - 15 - 25) * 2 = 640, sized 200 by 100 pixels.
    eng::Rect r{(centre.x - w / 2 + 640) * s, (360 - centre.y - h / 2) * s, w * s, h * s};
    eng::drawScaled(bmp, img->bitmap, r, opacity);
  }
};

// Paints back to front into a single bitmap, so the order of the draws decides what covers what.
// The plain board is saved before the dialog is added, because dimming changes that same bitmap
// for good.
void mockups(const std::string& dir, float s, int theme) {
  BoardLayout L = content::makeBoardLayout();
  content::ThemeArt art = content::makeThemeArt(theme, L, s);
  Screen sc(s);
  sc.draw(art.background, {0, 0});
  sc.draw(art.board, L.frame.center());
  // Opening position plus a few extras to show stacks, the bar and trays.
  struct Stack {
    // id is the point, n the number of checkers on it; side 0 is drawn with c1 and anything else
    // with c2.
    int id, n, side;
  };
  // Each side has 15 checkers here (2 + 5 + 3 + 5). Those on the bar and in the trays come on top
  // of that, so the result is a picture and not a position that could arise in play.
  const Stack stacks[] = {{0, 2, 0}, {11, 5, 0}, {16, 3, 0}, {18, 5, 0}, {23, 2, 1}, {12, 5, 1}, {7, 3, 1}, {5, 5, 1}};
  const ImageRef& c1 = art.checkerSide1;
  const ImageRef& c2 = art.checkerSide2;
  auto highlight = content::makePointHighlight(1, L, s);
  auto highlightDown = content::makePointHighlight(-1, L, s);
  auto pd = L.point(20);
  // The highlight is centred half the point's height away from its base, and direction gives the
  // sign of that offset. It goes down before the checkers so that they cover it.
  sc.draw(highlight, pd.base + Vec2{0, pd.direction * pd.height / 2});
  auto pu = L.point(9);
  sc.draw(highlightDown, pu.base + Vec2{0, pu.direction * pu.height / 2});
  for (const Stack& st : stacks)
    for (int k = 0; k < st.n; ++k) sc.draw(st.side == 0 ? c1 : c2, L.checkerPosition(st.id, k), L.checkerScale);
  // Bar: one of each side; tray: three of side one.
  sc.draw(c1, L.barNode[0] + L.barSlots[0][0], L.checkerScale);
  // Side two gets two checkers on its bar, in slots 0 and 1, which shows how they stack there.
  sc.draw(c2, L.barNode[1] + L.barSlots[1][0], L.checkerScale);
  sc.draw(c2, L.barNode[1] + L.barSlots[1][1], L.checkerScale);
  sc.draw(content::makeTrayHighlight(1, L, s), L.trayWell[0].center());
  for (int k = 0; k < 3; ++k) sc.draw(c1, L.trayNode[0] + L.traySlots[0][k], L.checkerScale);
  for (int k = 0; k < 5; ++k) sc.draw(c2, L.trayNode[1] + L.traySlots[1][k], L.checkerScale);
  auto ring = content::makeHighlighterRing(s);
  // Places in a stack count from 0, so 4 is the last of the five checkers on 18, and 2 below is
  // the last of the three on 16.
  sc.draw(ring, L.checkerPosition(18, 4), L.checkerScale);
  sc.draw(ring, L.checkerPosition(16, 2), L.checkerScale * 1.08f, 0.7f);
  sc.draw(content::makeDieFace(5, s), L.dieCentre[0]);
  sc.draw(content::makeDieFace(3, s), L.dieCentre[1]);
  sc.draw(content::makeRollButton({L.rollButton.w, L.rollButton.h}, false, s), L.rollButton.center());
  sc.draw(content::makeDieTumbleFrame(1, s), {-230, 15});
  sc.draw(content::makeDieTumbleFrame(2, s), {-170, 20});
  // Top panel.
  sc.draw(content::makeTopPanelBar(s), L.topPanel.center());
  auto rb = content::makeRoundButton(L.panelButtonSize, false, s);
  sc.draw(rb, L.menuButton);
  sc.draw(content::makeIcon(content::Icon::Menu, 26, content::kUiTextOnDark, s), L.menuButton);
  sc.draw(rb, L.soundButton);
  sc.draw(content::makeIcon(content::Icon::SoundOn, 26, content::kUiTextOnDark, s), L.soundButton);
  sc.draw(content::makeTurnPlate({L.playerPlate[0].w, L.playerPlate[0].h}, true, s), L.playerPlate[0].center());
  sc.draw(content::makeTurnPlate({L.playerPlate[1].w, L.playerPlate[1].h}, false, s), L.playerPlate[1].center());
  // The small checker sits 24 units in from the plate's left edge.
  sc.draw(c1, L.playerPlate[0].center() + Vec2{-L.playerPlate[0].w / 2 + 24, 0}, 0.7f);
  sc.draw(c2, L.playerPlate[1].center() + Vec2{-L.playerPlate[1].w / 2 + 24, 0}, 0.7f);
  sc.draw(content::makeTurnMarker(s), L.playerPlate[0].center() + Vec2{L.playerPlate[0].w / 2 + 18, 0});
  // Ten times the scale keeps one decimal without a dot in the file name: 1.0 becomes "_x10" and
  // 2.0 "_x20".
  std::string base = dir + "/mockup_theme" + std::to_string(theme) + "_x" + std::to_string(static_cast<int>(s * 10));
  savePng(sc.bmp, base + ".png");
  if (s >= 2.0f) {  // a detail crop: the right half, dice and tray at full resolution
    eng::Bitmap crop(800, 560);
    // At s = 2 the corner is pixel (680 * 2, 60 * 2) = (1360, 120), so the 800 by 560 crop covers
    // canvas x from 40 to 440 and y from 300 down to 20. The negative offsets below bring that
    // corner to the crop's origin.
    int ox = static_cast<int>((640 + 40) * s), oy = static_cast<int>((360 - 300) * s);
    eng::composite(crop, sc.bmp, -ox, -oy);
    savePng(crop, base + "_detail.png");
  }
  // Dialog over the dimmed board.
  sc.draw(content::makeDimOverlay(s), {0, 0}, 80.0f);
  // Drawn after the overlay, so the panel and its buttons are not dimmed.
  sc.draw(content::makeDialogPanel({560, 300}, 64, s), {0, 20});
  sc.draw(content::makePillButton({200, 56}, content::ButtonStyle::Primary, false, s), {-115, -80});
  sc.draw(content::makePillButton({200, 56}, content::ButtonStyle::Secondary, false, s), {115, -80});
  savePng(sc.bmp, base + "_dialog.png");
}

}  // namespace

int main(int argc, char** argv) {
  std::string pngDir;
  // Stopping one short of argc guarantees that argv[i + 1] is a real argument; a final "--png"
  // with no directory is ignored. An empty pngDir means timing only.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--png") == 0) pngDir = argv[i + 1];
  BoardLayout L = content::makeBoardLayout();
  auto sets = artSets();
  for (float s : {1.0f, 2.0f}) {
    double total = 0;
    std::printf("pxPerUnit %.1f\n", s);
    for (const ArtSet& set : sets) {
      // Starts above any plausible time so that the first run replaces it. The minimum is kept
      // because interference can only make a run slower.
      double best = 1e9;
      for (int run = 0; run < 5; ++run) {
        double t0 = threadCpuMs();
        auto imgs = set.paint(L, s);
        best = std::min(best, threadCpuMs() - t0);
        // Saving comes after the time has been taken, and only in the first run, so PNG encoding
        // is not counted. The images are also released outside the timed span.
        if (run == 0 && !pngDir.empty()) {
          for (size_t k = 0; k < imgs.size(); ++k)
            savePng(imgs[k]->bitmap, pngDir + "/" + imgs[k]->name + "_x" + std::to_string(static_cast<int>(s * 10)) +
                                          (imgs[k]->name == "icon" ? std::to_string(k) : "") + ".png");
        }
      }
      // A sum of each set's best run, not the best time of one whole pass.
      total += best;
      std::printf("  %-22s %8.2f ms\n", set.name.c_str(), best);
    }
    std::printf("  %-22s %8.2f ms  (all three themes)\n", "total", total);
  }
  if (!pngDir.empty()) {
    // A contact sheet of the small pieces at pxPerUnit 2 on a mid-grey ground.
    {
      Screen sheet(2.0f);
      eng::Painter(sheet.bmp).clear(eng::Color{0.45f, 0.47f, 0.5f, 1});
      float x = -600;
      // x carries on from this loop into the next: the faces run from -600 to -280 and the tumble
      // frames follow from -216.
      for (int i = 1; i <= 6; ++i, x += 64) sheet.draw(content::makeDieFace(i, 2), {x, 300});
      for (int i = 0; i < content::kDieTumbleFrames; ++i, x += 64) sheet.draw(content::makeDieTumbleFrame(i, 2), {x, 300});
      x = -600;
      for (auto& c : content::makeCheckerSprites(2)) {
        sheet.draw(c, {x, 220});
        x += 64;
      }
      sheet.draw(content::makeHighlighterRing(2), {x, 220});
      // A checker with the ring over it, beside the bare ring; the checker has to be drawn first.
      sheet.draw(content::makeCheckerSprites(2)[2], {x + 64, 220});
      sheet.draw(content::makeHighlighterRing(2), {x + 64, 220});
      x = -600;
      using content::Icon;
      for (Icon i : {Icon::Menu, Icon::SoundOn, Icon::SoundOff, Icon::Statistics, Icon::Replay, Icon::Back, Icon::Close,
                     Icon::Quit}) {
        // The button goes under its icon at the same centre. At 48 units wide and 64 apart,
        // neighbours have 16 units between them.
        sheet.draw(content::makeRoundButton(48, false, 2), {x, 140});
        sheet.draw(content::makeIcon(i, 28, content::kUiTextOnDark, 2), {x, 140});
        x += 64;
      }
      // The loop has left x one step past the eighth icon, at -600 + 8 * 64 = -88.
      sheet.draw(content::makeTurnMarker(2), {x, 140});
      sheet.draw(content::makePillButton({200, 56}, content::ButtonStyle::Primary, false, 2), {-480, 50});
      sheet.draw(content::makePillButton({200, 56}, content::ButtonStyle::Primary, true, 2), {-260, 50});
      sheet.draw(content::makePillButton({200, 56}, content::ButtonStyle::Secondary, false, 2), {-40, 50});
      sheet.draw(content::makeRollButton({132, 48}, false, 2), {160, 50});
      sheet.draw(content::makeRollButton({132, 48}, true, 2), {320, 50});
      sheet.draw(content::makeTurnPlate({300, 44}, true, 2), {-420, -30});
      sheet.draw(content::makeTurnPlate({300, 44}, false, 2), {-100, -30});
      eng::Bitmap crop(1400, 760);
      eng::composite(crop, sheet.bmp, -40, 0);
      savePng(crop, pngDir + "/sheet.png");
    }
    // Every theme is drawn at scale 1, but only theme 0 at scale 2, so the detail crop is written
    // for that theme alone.
    for (int t = 0; t < content::kBoardThemeCount; ++t) mockups(pngDir, 1.0f, t);
    mockups(pngDir, 2.0f, 0);
    std::printf("PNGs written to %s\n", pngDir.c_str());
  }
  return 0;
}
