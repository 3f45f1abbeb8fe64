// The picture decoder reads PNG and JPEG row by row itself and hands the rest (and the PNG
// layouts it does not stream) to SDL_image: every layout must come out as the same straight
// RGBA, whether the picture fits as it is or is scaled down while it is read.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/image_decoder.h"

namespace {

using eng::ImageDecoder;

// --- a small PNG writer: stored (uncompressed) deflate blocks, so every layout can be made ---

std::uint32_t crc32(const std::string& data) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : data) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

std::string be32(std::uint32_t v) {
  return {char(v >> 24), char((v >> 16) & 0xFF), char((v >> 8) & 0xFF), char(v & 0xFF)};
}

std::string chunk(const std::string& type, const std::string& data) {
  return be32(std::uint32_t(data.size())) + type + data + be32(crc32(type + data));
}

std::string zlibStored(const std::string& raw) {
  std::string z = "\x78\x01";
  std::size_t at = 0;
  do {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    const bool last = at + n == raw.size();
    z += char(last ? 1 : 0);
    z += char(n & 0xFF);
    z += char(n >> 8);
    z += char(~n & 0xFF);
    z += char((~n >> 8) & 0xFF);
    z += raw.substr(at, n);
    at += n;
  } while (at < raw.size());
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  return z + be32((b << 16) | a);
}

// `pixel(x, y)` gives the bytes of one pixel in the layout `colourType` / `depth` declares
// (depths of 8 and 16 only). Adam7 interlacing when `interlaced`.
template <typename PixelFn>
std::string png(int w, int h, int colourType, int depth, bool interlaced, PixelFn pixel, const std::string& extra = {}) {
  std::string ihdr = be32(w) + be32(h);
  ihdr += char(depth);
  ihdr += char(colourType);
  ihdr += '\0';  // deflate
  ihdr += '\0';  // adaptive filtering
  ihdr += char(interlaced ? 1 : 0);
  std::string raw;
  auto pass = [&](int x0, int y0, int dx, int dy) {
    for (int y = y0; y < h; y += dy) {
      if (x0 >= w) return;
      raw += '\0';  // filter: none
      for (int x = x0; x < w; x += dx) raw += pixel(x, y);
    }
  };
  if (interlaced) {
    constexpr std::array<std::array<int, 4>, 7> kAdam7{{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                                         {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};
    for (const auto& p : kAdam7) pass(p[0], p[1], p[2], p[3]);
  } else {
    pass(0, 0, 1, 1);
  }
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + extra + chunk("IDAT", zlibStored(raw)) + chunk("IEND", "");
}

// The pictures' colour at (x, y), in straight RGBA.
std::array<std::uint8_t, 4> colourAt(int x, int y) {
  return {std::uint8_t(x * 16 + 3), std::uint8_t(y * 32 + 5), std::uint8_t(200 - x * 8), std::uint8_t(60 + y * 20)};
}

std::string rgba8(int x, int y) {
  const auto c = colourAt(x, y);
  return {char(c[0]), char(c[1]), char(c[2]), char(c[3])};
}

void expectPixels(const eng::Bitmap& b, int w, int h, const std::function<std::array<std::uint8_t, 4>(int, int)>& want,
                  int tolerance = 0) {
  ASSERT_EQ(b.width, w);
  ASSERT_EQ(b.height, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < 4; ++k)
        ASSERT_LE(std::abs(int(b.pixel(x, y)[k]) - int(want(x, y)[k])), tolerance)
            << "pixel (" << x << ", " << y << ") channel " << k;
}

struct LayoutCase {
  const char* name;
  std::string body;
  std::function<std::array<std::uint8_t, 4>(int, int)> want;
};

class PictureLayouts : public testing::TestWithParam<LayoutCase> {};

TEST_P(PictureLayouts, DecodeToStraightRgba) {
  std::string why;
  const eng::ImageRef img = ImageDecoder::decodeNow(GetParam().body, "layout", &why);
  ASSERT_TRUE(img) << why;
  expectPixels(img->pixels(), 9, 5, GetParam().want);
}

std::array<std::uint8_t, 4> grey(int x, int y) {
  const auto v = std::uint8_t(x * 20 + y * 7);
  return {v, v, v, 255};
}

const std::array<std::array<std::uint8_t, 4>, 3> kPalette{{{10, 20, 30, 255}, {200, 100, 50, 128}, {0, 255, 0, 0}}};

std::vector<LayoutCase> layouts() {
  const auto opaque = [](int x, int y) {
    auto c = colourAt(x, y);
    c[3] = 255;
    return c;
  };
  std::string plte, trns;
  for (const auto& c : kPalette) {
    plte += {char(c[0]), char(c[1]), char(c[2])};
    trns += char(c[3]);
  }
  return {
      {"RgbaPng", png(9, 5, 6, 8, false, rgba8), colourAt},
      {"InterlacedRgbaPng", png(9, 5, 6, 8, true, rgba8), colourAt},
      {"RgbPng", png(9, 5, 2, 8, false, [](int x, int y) { return rgba8(x, y).substr(0, 3); }), opaque},
      {"SixteenBitRgbaPng",
       png(9, 5, 6, 16, false,
           [](int x, int y) {
             std::string s;
             for (char c : rgba8(x, y)) s += {c, char(0x7F)};
             return s;
           }),
       colourAt},
      {"GreyPng", png(9, 5, 0, 8, false, [](int x, int y) { return std::string(1, char(grey(x, y)[0])); }), grey},
      {"GreyAlphaPng",
       png(9, 5, 4, 8, false, [](int x, int y) { return std::string{char(grey(x, y)[0]), char(90)}; }),
       [](int x, int y) {
         auto c = grey(x, y);
         c[3] = 90;
         return c;
       }},
      {"PalettePngWithTransparency",
       png(9, 5, 3, 8, false, [](int x, int y) { return std::string(1, char((x + y) % 3)); },
           chunk("PLTE", plte) + chunk("tRNS", trns)),
       [](int x, int y) { return kPalette[(x + y) % 3]; }},
  };
}

INSTANTIATE_TEST_SUITE_P(Png, PictureLayouts, testing::ValuesIn(layouts()),
                         [](const testing::TestParamInfo<LayoutCase>& i) { return std::string(i.param.name); });

// --- JPEG and BMP, written by SDL_image / SDL ---

// A w x h picture in one opaque colour, as a JPEG (best quality) or a 24-bit BMP.
std::string flat(int w, int h, bool jpeg) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 40, 160, 220));
  // The BMP writer seeks back to fill in its header, so both write into memory that can.
  std::string out(std::size_t(w) * h * 4 + 4096, '\0');
  SDL_RWops* rw = SDL_RWFromMem(out.data(), int(out.size()));
  const int rc = jpeg ? IMG_SaveJPG_RW(s, rw, 0, 100) : SDL_SaveBMP_RW(s, rw, 0);
  out.resize(std::size_t(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  EXPECT_EQ(rc, 0) << SDL_GetError();
  return out;
}

struct FlatCase {
  const char* name;
  bool jpeg;
  int width, height, keptWidth, keptHeight;
};

class FlatPictures : public testing::TestWithParam<FlatCase> {};

TEST_P(FlatPictures, DecodeOpaqueInTheirColourAtTheKeptSize) {
  const FlatCase& c = GetParam();
  std::string why;
  const eng::ImageRef img = ImageDecoder::decodeNow(flat(c.width, c.height, c.jpeg), "flat", &why);
  ASSERT_TRUE(img) << why;
  // JPEG's colour conversion may move a channel by a step or two.
  expectPixels(img->pixels(), c.keptWidth, c.keptHeight,
               [](int, int) { return std::array<std::uint8_t, 4>{40, 160, 220, 255}; }, c.jpeg ? 3 : 0);
}

INSTANTIATE_TEST_SUITE_P(Formats, FlatPictures,
                         testing::Values(FlatCase{"Jpeg", true, 60, 40, 60, 40},
                                         FlatCase{"JpegScaledDown", true, 4096, 64, 2048, 32},
                                         FlatCase{"Bmp", false, 30, 20, 30, 20},
                                         FlatCase{"BmpScaledDown", false, 30, 3000, 20, 2048}),
                         [](const testing::TestParamInfo<FlatCase>& i) { return std::string(i.param.name); });

TEST(PictureLayoutsScaled, AStreamedPngAndTheSameRowsThroughSdlImageShrinkToTheSamePixels) {
  // 2600 x 20: scaled to 2048 x 16 as it is read. The interlaced copy goes through SDL_image's
  // full-size surface, the plain one row by row: the scaler must see the same rows either way.
  auto px = [](int x, int y) {
    return std::string{char(x % 251), char((x * y) % 253), char(y * 9), char(100 + (x % 100))};
  };
  const eng::ImageRef plain = ImageDecoder::decodeNow(png(2600, 20, 6, 8, false, px), "plain");
  const eng::ImageRef interlaced = ImageDecoder::decodeNow(png(2600, 20, 6, 8, true, px), "interlaced");
  ASSERT_TRUE(plain && interlaced);
  EXPECT_EQ(plain->pixels().width, 2048);
  EXPECT_EQ(plain->pixels().height, 16);
  EXPECT_TRUE(plain->pixels().rgba == interlaced->pixels().rgba);
}

}  // namespace

// --- a decode spread over many steps ---

// A w x h picture with every pixel different, as a JPEG (written by SDL_image).
std::string varied(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  SDL_LockSurface(s);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 3;
      p[0] = std::uint8_t(x * 7);
      p[1] = std::uint8_t(y * 11);
      p[2] = std::uint8_t((x ^ y) * 3);
    }
  SDL_UnlockSurface(s);
  std::string out(std::size_t(w) * h * 4 + 4096, '\0');
  SDL_RWops* rw = SDL_RWFromMem(out.data(), int(out.size()));
  const int rc = IMG_SaveJPG_RW(s, rw, 0, 90);
  out.resize(std::size_t(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  EXPECT_EQ(rc, 0) << SDL_GetError();
  return out;
}

// A GIF of one w x h frame: four colours, its first row striped, the rest of the frame left at
// colour 0 by the stream's early end.
std::string gif(int w, int h) {
  auto le = [](int v) { return std::string{char(v & 0xff), char((v >> 8) & 0xff)}; };
  std::string b = "GIF89a" + le(w) + le(h) + std::string("\x81\x00\x00", 3);
  b += std::string("\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\xff", 12);
  b += "," + le(0) + le(0) + le(w) + le(h) + std::string(1, '\0');
  // Code size 2: clear (4), then colours 1, 2, 3, 1 in 3-bit codes, then end (5).
  // Bits, low first: 100 001 010 011 001 101 -> 0x8C 0x65 0x01.
  b += std::string{2, 3, char(0x8C), char(0x65), char(0x01), 0};
  return b + ";";
}

struct SlicedCase {
  const char* name;
  std::string body;
  int rows;      // rows a step
  int minSteps;  // a decode read row by row takes at least this many steps
};

class SlicedDecode : public testing::TestWithParam<SlicedCase> {};

TEST_P(SlicedDecode, GivesTheSamePixelsAsOneWholeDecode) {
  const SlicedCase& c = GetParam();
  std::string wholeWhy;
  const eng::ImageRef whole = ImageDecoder::decodeNow(c.body, "whole", &wholeWhy);
  ImageDecoder::Stepwise d(c.body);
  int steps = 1;
  while (!d.step(c.rows)) ++steps;
  EXPECT_GE(steps, c.minSteps);
  std::string why;
  const std::optional<eng::Bitmap> sliced = d.take(&why);
  ASSERT_EQ(bool(whole), bool(sliced)) << "whole: " << wholeWhy << ", sliced: " << why;
  if (!whole) {
    EXPECT_EQ(why, wholeWhy);
    return;
  }
  EXPECT_EQ(sliced->width, whole->pixels().width);
  EXPECT_EQ(sliced->height, whole->pixels().height);
  EXPECT_TRUE(sliced->rgba == whole->pixels().rgba);
}

std::vector<SlicedCase> slicedCases() {
  auto px = [](int x, int y) {
    return std::string{char(x % 251), char((x * y) % 253), char(y * 9), char(100 + (x % 100))};
  };
  std::string truncated = png(37, 23, 6, 8, false, rgba8);
  truncated.resize(truncated.size() / 2);
  return {
      {"PngOneRowAStep", png(37, 23, 6, 8, false, rgba8), 1, 24},
      {"PngFiveRowsAStep", png(37, 23, 6, 8, false, rgba8), 5, 6},
      {"PngScaledDownWhileRead", png(2600, 21, 6, 8, false, px), 4, 7},
      {"InterlacedPngInItsFirstStep", png(37, 23, 6, 8, true, rgba8), 3, 1},
      {"PngCutShort", truncated, 4, 1},
      {"JpegSevenRowsAStep", varied(61, 45), 7, 8},
      {"JpegScaledDownWhileRead", varied(3001, 19), 3, 8},
      {"GifThatFits", gif(13, 9), 2, 1},
      {"GifScaledDownWhileRead", gif(3000, 11), 3, 5},
  };
}

INSTANTIATE_TEST_SUITE_P(Formats, SlicedDecode, testing::ValuesIn(slicedCases()),
                         [](const testing::TestParamInfo<SlicedCase>& i) { return std::string(i.param.name); });
