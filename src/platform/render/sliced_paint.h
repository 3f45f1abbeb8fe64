#pragma once
// Pictures painted a band of rows at a time. In the browser the page's one thread paints the
// art and runs the frames, so a large picture painted whole (a full-screen table top: hundreds of
// milliseconds at a phone's pixel count) would stop the page for that long. Painted in slices of
// a count of pixels, it takes a few frames to appear and no frame waits long for it; the count,
// not a clock, decides where the slices end, so the frames that show it do not depend on the
// machine's speed. On the desktop a picture is painted whole when it is first asked for.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/bitmap.h"

namespace eng {

// A painting under way, from its first row down.
class RowPainting {
 public:
  virtual ~RowPainting() = default;
  // Paints the next rows: at least one, and no more than about `pixels` pixels' worth (a whole
  // number of rows). True once every row is painted.
  virtual bool paintRows(std::size_t pixels) = 0;
  // The finished picture (once paintRows said so); leaves the painting empty.
  virtual Bitmap take() = 0;
};

// Paints every row at once and gives the picture.
Bitmap paintAllRows(RowPainting& painting);

// How many pixels one request for a sliced picture's pixels paints: a few milliseconds' worth in
// the browser; no limit on the desktop.
std::size_t artSlicePixels();

// A deferred image (bitmap.h) painted in slices: on the first request for its pixels `load` is
// asked first (a cache; may be empty or give nothing), else `start` begins the painting; each
// request then paints up to `slicePixels` more. Until the last row is painted the image has no
// pixels and is marked pending, so that each frame that draws it draws again, and it is there as
// soon as it is done. `done` (may be empty) is given the pixels once painted (to keep them).
ImageRef makeSlicedImage(std::string name, float widthUnits, float heightUnits, float pixelsPerUnit,
                         std::function<std::unique_ptr<RowPainting>()> start, std::size_t slicePixels,
                         std::function<std::optional<Bitmap>()> load = {},
                         std::function<void(const Bitmap&)> done = {});

// Goes on painting a sliced image between frames, whether it is drawn or not, so that a picture
// a scene shows later (a dialog's panel) is complete by then, in the browser: a slice after each
// frame that painted no other slice. Elsewhere it does nothing (the picture is painted whole
// when first asked for).
void paintAhead(const ImageRef& image);

}  // namespace eng
