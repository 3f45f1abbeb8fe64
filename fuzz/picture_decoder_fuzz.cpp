// The promotion pictures' decoder on arbitrary bytes, as any server could answer for a picture:
// it must never crash, never decode a body whose header declares more than kMaxDeclared pixels
// on a side (or whose size it cannot read), and never keep more than kMaxKept on a side. The
// declared size must be the size the decoder then produces: a header read differently from the
// decoder's reading would let a small declared size stand for a huge picture. The same body
// decoded a few rows a step (as the browser build decodes) must come out exactly as at once.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/render/image_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using eng::ImageDecoder;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<ImageDecoder::Size> declared = ImageDecoder::declaredSize(bytes);
  std::string why;
  const eng::ImageRef image = ImageDecoder::decodeNow(bytes, "fuzz", &why);
  ImageDecoder::Stepwise stepwise(bytes);
  const int rows = 1 + int(size % 7);
  while (!stepwise.step(rows)) {
  }
  std::string slicedWhy;
  const std::optional<eng::Bitmap> sliced = stepwise.take(&slicedWhy);
  if (bool(sliced) != bool(image)) std::abort();
  if (sliced && !(sliced->width == image->pixels().width && sliced->height == image->pixels().height &&
                  sliced->rgba == image->pixels().rgba))
    std::abort();
  if (!image) {
    if (slicedWhy != why) std::abort();
    if (why.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  if (!declared || declared->width <= 0 || declared->height <= 0 || declared->width > ImageDecoder::kMaxDeclared ||
      declared->height > ImageDecoder::kMaxDeclared)
    std::abort();
  const eng::Bitmap& px = image->pixels();
  if (px.width <= 0 || px.height <= 0 || px.width > ImageDecoder::kMaxKept || px.height > ImageDecoder::kMaxKept)
    std::abort();
  if (declared->width <= ImageDecoder::kMaxKept && declared->height <= ImageDecoder::kMaxKept) {
    if (px.width != declared->width || px.height != declared->height) std::abort();
  } else if (std::max(px.width, px.height) != ImageDecoder::kMaxKept) {
    std::abort();  // scaled down to fit, and no further
  }
  return 0;
}
