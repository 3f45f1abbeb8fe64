#pragma once
// Which font files the text is drawn with, asked of fontconfig (the desktop's own font
// configuration, so $FONTCONFIG_FILE and the user's settings count). DejaVu Sans comes first;
// without it, whichever installed sans-serif font fontconfig prefers, so that text is never
// missing because one family is not installed. Only scalable fonts that hold the Latin letters
// and digits are taken; a font that is not bold stands in for the bold weight, drawn emboldened.

#include <string>
#include <vector>

namespace eng {

struct FontFace {
  std::string file;
  int index{0};          // the face within the file (a collection holds several)
  std::string family;
  bool embolden{false};  // a regular face standing in for the bold one
  bool operator==(const FontFace&) const = default;
};

// The faces to try for each weight, best first; empty when fontconfig knows no usable font.
struct TextFonts {
  std::vector<FontFace> regular;
  std::vector<FontFace> bold;
};
// Read afresh from fontconfig on every call (a few milliseconds): the caller keeps the answer.
TextFonts findTextFonts();

}  // namespace eng
