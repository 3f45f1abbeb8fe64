#include "platform/render/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace eng {

namespace {
// Enough to fall back past a font that will not open; the sorted set holds every font there is.
constexpr std::size_t kMaxCandidates = 8;

// Whether a font can write the game's texts: the Latin letters and the digits at least.
bool coversLatin(FcPattern* font) {
  FcCharSet* cs = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &cs) != FcResultMatch || !cs) return false;
  for (FcChar32 c = '0'; c <= 'z'; ++c) {
    const bool wanted = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (wanted && !FcCharSetHasChar(cs, c)) return false;
  }
  return true;
}

// The faces of one weight in `config`, best first.
std::vector<FontFace> candidates(FcConfig* config, bool bold) {
  std::vector<FontFace> out;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans"));
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcFontSet* sorted = FcFontSort(config, pattern, FcTrue, nullptr, &result);
  for (int i = 0; sorted && i < sorted->nfont && out.size() < kMaxCandidates; ++i) {
    FcPattern* font = sorted->fonts[i];
    FcChar8* file = nullptr;
    FcBool scalable = FcFalse;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) continue;
    if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable) continue;
    if (!coversLatin(font)) continue;
    FontFace face;
    face.file = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(font, FC_INDEX, 0, &face.index);
    FcChar8* family = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch && family)
      face.family = reinterpret_cast<const char*>(family);
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    face.embolden = bold && weight < FC_WEIGHT_DEMIBOLD;
    if (std::find(out.begin(), out.end(), face) == out.end()) out.push_back(std::move(face));
  }
  if (sorted) FcFontSetDestroy(sorted);
  FcPatternDestroy(pattern);
  return out;
}
}  // namespace

TextFonts findTextFonts() {
  TextFonts fonts;
  // A configuration of our own rather than fontconfig's shared one: it is read now, with the
  // environment as it is now, and nothing of it stays behind.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return fonts;
  fonts.regular = candidates(config, false);
  fonts.bold = candidates(config, true);
  FcConfigDestroy(config);
  return fonts;
}

}  // namespace eng
