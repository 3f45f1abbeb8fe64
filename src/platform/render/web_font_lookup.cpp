// The browser build's fonts (font_lookup.h): there is no fontconfig in a page, and the site
// carries the two DejaVu Sans faces in its data file, at the path Debian installs them to.
#include "platform/render/font_lookup.h"

namespace eng {

TextFonts findTextFonts() {
  const std::string dir = "/usr/share/fonts/truetype/dejavu/";
  TextFonts fonts;
  fonts.regular.push_back({dir + "DejaVuSans.ttf", 0, "DejaVu Sans", false});
  fonts.bold.push_back({dir + "DejaVuSans-Bold.ttf", 0, "DejaVu Sans", false});
  return fonts;
}

}  // namespace eng
