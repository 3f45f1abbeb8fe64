#include "platform/render/sliced_paint.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "platform/render/image_decoder.h"

namespace eng {

Bitmap paintAllRows(RowPainting& painting) {
  while (!painting.paintRows(std::numeric_limits<std::size_t>::max())) {
  }
  return painting.take();
}

std::size_t artSlicePixels() {
#ifdef __EMSCRIPTEN__
  // About 5 ms of the costliest per-pixel art in a phone's browser.
  return 120000;
#else
  return std::numeric_limits<std::size_t>::max();
#endif
}

namespace {

// Slices painted for frames that asked for them since painting ahead last had its turn: painting
// ahead waits for a frame that painted nothing else.
std::uint64_t askedSlices = 0;
// Painting ahead is in no hurry: its slices are smaller, so that the frames they follow stay short.
constexpr std::size_t kAheadSlicePixels = 30000;
std::size_t aheadBudget = 0;  // set while painting ahead

struct SlicedState {
  std::function<std::unique_ptr<RowPainting>()> start;
  std::function<std::optional<Bitmap>()> load;
  std::function<void(const Bitmap&)> done;
  std::size_t slicePixels{0};
  std::unique_ptr<RowPainting> painting;
};

// The image's painter (Image::painter): one slice a call, putting itself back until the picture
// is complete.
struct SlicedPainter {
  std::weak_ptr<const Image> self;
  std::shared_ptr<SlicedState> state;

  Bitmap operator()() const {
    SlicedState& s = *state;
    if (!s.painting) {
      if (s.load)
        if (std::optional<Bitmap> kept = s.load(); kept && !kept->empty()) return finished(std::move(*kept), false);
      s.painting = s.start ? s.start() : nullptr;
      if (!s.painting) return finished(Bitmap{}, false);
    }
    ++askedSlices;
    if (!s.painting->paintRows(aheadBudget ? std::min(aheadBudget, s.slicePixels) : s.slicePixels)) {
      if (const std::shared_ptr<const Image> me = self.lock()) {
        me->painter = *this;
        me->pixelsPending = true;
      }
      return Bitmap{};
    }
    Bitmap px = s.painting->take();
    s.painting.reset();
    return finished(std::move(px), true);
  }

  Bitmap finished(Bitmap px, bool painted) const {
    if (const std::shared_ptr<const Image> me = self.lock()) me->pixelsPending = false;
    if (painted && state->done && !px.empty()) state->done(px);
    // What the painting held is no longer needed.
    state->start = nullptr;
    state->load = nullptr;
    state->done = nullptr;
    return px;
  }
};

}  // namespace

ImageRef makeSlicedImage(std::string name, float widthUnits, float heightUnits, float pixelsPerUnit,
                         std::function<std::unique_ptr<RowPainting>()> start, std::size_t slicePixels,
                         std::function<std::optional<Bitmap>()> load, std::function<void(const Bitmap&)> done) {
  ImageRef img = makeDeferredImage(std::move(name), widthUnits, heightUnits, pixelsPerUnit, nullptr);
  auto state = std::make_shared<SlicedState>();
  state->start = std::move(start);
  state->load = std::move(load);
  state->done = std::move(done);
  state->slicePixels = slicePixels > 0 ? slicePixels : 1;
  img->painter = SlicedPainter{img, std::move(state)};
  return img;
}

void paintAhead(const ImageRef& image) {
#ifdef __EMSCRIPTEN__
  ImageDecoder::shared().queueBetweenFrames([weak = std::weak_ptr<const Image>(image)](std::size_t) {
    const ImageRef img = weak.lock();
    if (!img || !img->painter) return true;
    if (askedSlices > 0) {
      askedSlices = 0;
      return false;
    }
    aheadBudget = kAheadSlicePixels;
    img->pixels();  // one slice, or the whole picture once it has no more
    aheadBudget = 0;
    askedSlices = 0;
    return !img->painter;
  });
#else
  (void)image;
#endif
}

}  // namespace eng
