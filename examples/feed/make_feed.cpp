// Writes the demo promotion feed: the main, banner and interstitial documents for a few
// made-up games, and their pictures (banners and full-screen pictures, landscape and
// portrait), painted here with the game's own painter and text renderer.
//
//   make_feed OUTDIR [BASE_URL]     BASE_URL defaults to http://127.0.0.1:8000
//
// Serve OUTDIR over HTTP at BASE_URL and start the game with --feed BASE_URL/main.plist.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/render/painter.h"
#include "platform/render/sdl_renderer.h"

namespace {

using eng::Color;
using eng::Vec2;

// One advertised game. The last dotted part of package names its picture files, so it must differ
// between games or one game's pictures overwrite another's. a and b are the ends of the background
// gradient, and accent colours the title and the pill. A motif other than 0 or 1 paints the road.
struct Game {
  std::string package, title, tagline, category, bgColor;
  Color a, b, accent;
  int motif;  // 0 checkers, 1 dice, 2 road
};

// The position in this list becomes the number at the end of the feed keys, so reordering the
// entries renumbers the games in both documents.
const std::vector<Game> kGames{
    {"org.example.tavlanights", "Tavla Nights", "Backgammon under the lanterns", "board", "#1B2A4A",
     Color::rgb8(27, 42, 74), Color::rgb8(88, 52, 110), Color::rgb8(246, 196, 92), 0},
    {"org.example.kartrally", "Kart Rally Pocket", "Drift through forty tracks", "racing", "#7A1F1F",
     Color::rgb8(150, 30, 30), Color::rgb8(240, 120, 40), Color::rgb8(255, 236, 160), 2},
    {"org.example.dominoharbor", "Domino Harbor", "Tiles, tides and friendly rivals", "board", "#0F4C4A",
     Color::rgb8(15, 76, 74), Color::rgb8(40, 130, 120), Color::rgb8(250, 240, 214), 1},
    {"org.example.checkersgrove", "Checkers Grove", "Jump, crown and win", "board", "#3B5A1E",
     Color::rgb8(45, 80, 30), Color::rgb8(120, 150, 50), Color::rgb8(255, 250, 230), 0},
};

// The artwork behind the text: a gradient, soft light and the game's motif.
eng::Bitmap paintArt(const Game& g, int w, int h) {
  eng::Bitmap bmp(w, h);
  eng::Painter p(bmp);
  p.fillRect({0, 0, float(w), float(h)},
             eng::Paint::linear({0, 0}, {float(w), float(h)}, {{0, g.a}, {1, g.b}}));
  // Sizes follow the shorter side, so the motif keeps its proportions in either orientation: at
  // 960x540 and 540x960 alike s is 540 and the radius below is 48.6 or 54.
  const float s = std::min(w, h);
  p.softCircle({w * 0.82f, h * 0.2f}, s * 0.45f, s * 0.4f, eng::withAlpha(g.accent, 0.18f));
  for (int i = 0; i < 6; ++i) {
    // Six pieces run from 58 % to 93 % of the width, while their height cycles through 72, 67 and
    // 62 %, which gives a repeating staircase.
    const float x = w * (0.58f + 0.07f * i), y = h * (0.72f - 0.05f * (i % 3));
    const float r = s * (0.09f + 0.01f * (i % 2));
    switch (g.motif) {
      case 0:
        // The shadow goes down first, shifted right and down, so the disc covers all but its edge.
        p.softCircle({x + r * 0.1f, y + r * 0.15f}, r, r * 0.25f, Color{0, 0, 0, 0.35f});
        p.fillCircle({x, y}, r, eng::Paint::radial({x - r * 0.3f, y - r * 0.3f}, r * 1.4f,
                                                     {{0, i % 2 ? Color::rgb8(250, 244, 230) : Color::rgb8(190, 40, 40)},
                                                      {1, i % 2 ? Color::rgb8(200, 190, 170) : Color::rgb8(110, 15, 20)}}));
        p.fillRing({x, y}, r * 0.62f, r * 0.7f, eng::Paint::solid(Color{0, 0, 0, 0.18f}));
        break;
      case 1: {
        // A tile twice as wide as it is high, centred on x, y; the line below splits it into two
        // square halves.
        const eng::Rect d{x - r, y - r * 0.5f, r * 2, r};
        p.softRoundedRect({d.x + 3, d.y + 4, d.w, d.h}, r * 0.2f, r * 0.2f, Color{0, 0, 0, 0.35f});
        p.fillRoundedRect(d, r * 0.2f, eng::Paint::linear({d.x, d.y}, {d.x, d.y + d.h},
                                                          {{0, Color::rgb8(255, 252, 242)}, {1, Color::rgb8(222, 214, 196)}}));
        p.line({x, d.y + 4}, {x, d.y + d.h - 4}, 2, eng::Paint::solid(Color{0, 0, 0, 0.4f}));
        // One to three pips in the left half, evenly spaced: with three they sit at 1/4, 1/2 and
        // 3/4 of the tile's height.
        for (int k = 0; k < (i % 3) + 1; ++k) p.fillCircle({x - r * 0.5f, d.y + d.h * (k + 1) / ((i % 3) + 2)}, r * 0.09f,
                                                           eng::Paint::solid(Color::rgb8(30, 30, 30)));
        break;
      }
      default:
        // The wide dark stroke must come before the thin accent one, which runs along the same
        // ends as its centre line.
        p.line({x - r * 2, y + r}, {x + r * 2, y - r * 2}, r * 0.5f, eng::Paint::solid(Color{0.1f, 0.1f, 0.1f, 0.5f}));
        p.line({x - r * 2, y + r}, {x + r * 2, y - r * 2}, r * 0.08f, eng::Paint::solid(eng::withAlpha(g.accent, 0.8f)));
        break;
    }
  }
  return bmp;
}

// Draws the art, then the text over it, and saves the frame as a PNG. Returns false when there is
// no offscreen renderer, or when reading back or saving fails.
bool writePicture(const Game& g, int w, int h, const std::filesystem::path& file) {
  auto sdl = eng::SdlRenderer::offscreen(w, h);
  if (!sdl) return false;
  eng::Renderer* r = sdl.get();
  const auto art = eng::makeImage(g.title, paintArt(g, w, h));
  r->beginFrame({0, 0, 0, 1});
  r->drawImage(*art, {0, 0, float(w), float(h)}, 0, Color{1, 1, 1, 1});
  // Height alone picks the layout: 90 and 100 are banners, 540 and 960 full-screen pictures.
  const bool banner = h < 200;
  // Text sizes are fractions of unit: a 90 high banner gets a 30.6 title, and both full-screen
  // shapes get unit 270 and a 59.4 title.
  const float unit = banner ? h : std::min(w, h) * 0.5f;
  const float left = banner ? h * 0.35f : w * 0.07f;
  const float textW = banner ? w * 0.62f : w * 0.86f;
  if (banner) {
    r->drawText(g.title, {unit * 0.34f, true, eng::TextAlign::Left}, {left, h * 0.08f, textW, h * 0.5f}, g.accent);
    r->drawText(g.tagline, {unit * 0.2f, false, eng::TextAlign::Left}, {left, h * 0.52f, textW, h * 0.38f},
                {1, 1, 1, 0.92f});
  } else {
    r->drawText(g.title, {unit * 0.22f, true, eng::TextAlign::Left}, {left, h * 0.1f, textW, unit * 0.3f}, g.accent);
    r->drawText(g.tagline, {unit * 0.1f, false, eng::TextAlign::Left}, {left, h * 0.1f + unit * 0.3f, textW, unit * 0.16f},
                {1, 1, 1, 0.92f});
    // A "get it" pill.
    eng::Bitmap pill(int(unit * 0.62f), int(unit * 0.18f));
    eng::Painter pp(pill);
    pp.fillRoundedRect({0, 0, float(pill.width), float(pill.height)}, pill.height * 0.5f, eng::Paint::solid(g.accent));
    const auto pillImg = eng::makeImage("pill", std::move(pill));
    // The size comes from the image because pill has been moved from. The title and tagline boxes
    // end at 0.46 unit below the top margin, so starting at 0.55 leaves a gap.
    const eng::Rect box{left, h * 0.1f + unit * 0.55f, pillImg->nativeWidth, pillImg->nativeHeight};
    r->drawImage(*pillImg, box, 0, Color{1, 1, 1, 1});
    r->drawText("Get it free", {unit * 0.085f, true, eng::TextAlign::Center}, box, g.a);
  }
  r->present();
  eng::Bitmap out;
  return r->readPixels(out) && eng::savePng(out, file.string());
}

// Builds a flat dictionary in the order of the entries, with numbers and booleans written as
// strings too. Nothing is escaped, so keys and values must not contain characters such as & or <.
std::string plist(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n<dict>\n";
  for (const auto& [k, v] : entries) s += "\t<key>" + k + "</key>\n\t<string>" + v + "</string>\n";
  return s + "</dict>\n</plist>\n";
}

// Binary mode keeps the line ends as written on every platform. A file that cannot be opened
// leaves the stream failed, so this returns false.
bool writeText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
  return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: make_feed OUTDIR [BASE_URL]\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  // Trailing slashes are dropped because each address below adds its own.
  std::string base = argc == 3 ? argv[2] : "http://127.0.0.1:8000";
  while (!base.empty() && base.back() == '/') base.pop_back();
  // With an error code the call does not throw; a directory that could not be made shows up as
  // failed writes.
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);

  // The &= below still runs its right side after a failure, so one bad picture does not stop the
  // others.
  bool ok = true;
  std::vector<std::pair<std::string, std::string>> banner{{"NumberOfGames", std::to_string(kGames.size())},
                                                          {"BannerRefreshTime", "8"}};
  std::vector<std::pair<std::string, std::string>> inter{
      {"IntCrossPromoFirst", "true"}, {"Repeat", "true"}, {"NumberOfGames", std::to_string(kGames.size())}};
  for (std::size_t i = 0; i < kGames.size(); ++i) {
    const Game& g = kGames[i];
    // "org.example.tavlanights" gives the stem "tavlanights"; a name without a dot is used whole,
    // since npos + 1 wraps to 0.
    const std::string n = std::to_string(i), stem = g.package.substr(g.package.rfind('.') + 1);
    ok &= writePicture(g, 728, 90, dir / (stem + "_banner_land.png"));
    ok &= writePicture(g, 320, 100, dir / (stem + "_banner_port.png"));
    ok &= writePicture(g, 960, 540, dir / (stem + "_land.png"));
    ok &= writePicture(g, 540, 960, dir / (stem + "_port.png"));
    for (auto* doc : {&banner, &inter}) {
      doc->emplace_back("Game" + n, g.package);
      doc->emplace_back("Category" + n, g.category);
    }
    // These addresses must repeat the file names written above, under the same stem.
    banner.emplace_back("PortBannerImage" + n, base + "/" + stem + "_banner_port.png");
    banner.emplace_back("landBannerImage" + n, base + "/" + stem + "_banner_land.png");
    inter.emplace_back("BgColor" + n, g.bgColor);
    inter.emplace_back("PortIntImage" + n, base + "/" + stem + "_port.png");
    inter.emplace_back("landIntImage" + n, base + "/" + stem + "_land.png");
  }
  // The main document only points at the other two, so its addresses must match the names they are
  // saved under next.
  ok &= writeText(dir / "main.plist", plist({{"InterstitialLinks", base + "/interstitial.plist"},
                                             {"BannerLinks", base + "/banner.plist"}}));
  ok &= writeText(dir / "banner.plist", plist(banner));
  ok &= writeText(dir / "interstitial.plist", plist(inter));
  if (!ok) {
    std::cerr << "make_feed: could not write everything to " << dir << "\n";
    return 1;
  }
  std::cout << "demo feed written to " << dir.string() << " for " << base << "/main.plist\n";
  return 0;
}
