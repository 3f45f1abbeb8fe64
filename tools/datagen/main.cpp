// bg_datagen: renders, at build time, the files the game ships that its own code draws or
// synthesises but that would cost too much at start-up.
//
//   bg_datagen music OUT.wav        the menu music loop (content::renderMenuMusic)
//   bg_datagen icon SIZE OUT.png    the application icon, SIZE x SIZE pixels
//   bg_datagen maskable-icon SIZE RRGGBB OUT.png
//                                   the icon for launchers that cut their own shape (a circle, a
//                                   squircle): the whole square in the colour RRGGBB, the icon
//                                   inside the circle that every such shape keeps
//
// Exit status 0 on success, 1 when the file cannot be written, 2 on a usage error.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "content/art/art.h"
#include "content/sound/menu_music.h"
#include "content/sound/wav_file.h"
#include "platform/render/sdl_renderer.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: bg_datagen music OUT.wav | bg_datagen icon SIZE OUT.png |"
               " bg_datagen maskable-icon SIZE RRGGBB OUT.png\n");
  return 2;
}

std::optional<int> iconSize(const char* text) {
  char* end = nullptr;
  const long size = std::strtol(text, &end, 10);
  if (end == text || *end || size < 16 || size > 1024) return std::nullopt;
  return static_cast<int>(size);
}

std::optional<std::uint32_t> rgbColour(const std::string& text) {
  if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return std::nullopt;
  return static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 16));
}

// A launcher's mask keeps at least the circle of 80% of the side around the centre; the icon's
// rounded board, corners and all, fits in it at 72% of the side. Straight alpha over an opaque
// ground: the result is opaque everywhere.
eng::Bitmap maskableIcon(int size, std::uint32_t rgb) {
  eng::Bitmap out(size, size);
  const std::uint8_t ground[3] = {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                                  static_cast<std::uint8_t>(rgb)};
  const int inner = static_cast<int>(std::lround(size * 0.72));
  const eng::Bitmap icon = content::makeAppIconBitmap(inner);
  const int at = (size - icon.width) / 2;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::uint8_t* o = out.pixel(x, y);
      const int ix = x - at, iy = y - at;
      const bool inside = ix >= 0 && iy >= 0 && ix < icon.width && iy < icon.height;
      const std::uint8_t* p = inside ? icon.pixel(ix, iy) : nullptr;
      const int a = p ? p[3] : 0;
      for (int c = 0; c < 3; ++c) o[c] = static_cast<std::uint8_t>((p ? p[c] * a : 0) / 255 + ground[c] * (255 - a) / 255);
      o[3] = 255;
    }
  }
  return out;
}

int write(const eng::Bitmap& bmp, const char* path) {
  if (eng::savePng(bmp, path)) return 0;
  std::fprintf(stderr, "bg_datagen: cannot write %s\n", path);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string what = argv[1];
  if (what == "music" && argc == 3) {
    const eng::AudioClipRef clip = content::renderMenuMusic();
    if (!content::WavFile::write(argv[2], clip->samples)) {
      std::fprintf(stderr, "bg_datagen: cannot write %s\n", argv[2]);
      return 1;
    }
    return 0;
  }
  if (what == "icon" && argc == 4) {
    const auto size = iconSize(argv[2]);
    if (!size) return usage();
    return write(content::makeAppIconBitmap(*size), argv[3]);
  }
  if (what == "maskable-icon" && argc == 5) {
    const auto size = iconSize(argv[2]);
    const auto rgb = rgbColour(argv[3]);
    if (!size || !rgb) return usage();
    return write(maskableIcon(*size, *rgb), argv[4]);
  }
  return usage();
}
