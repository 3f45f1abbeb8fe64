#pragma once
// Pictures of the promotions: where they may come from and what stands in for one that does
// not decode. A feed is outside input, so only http and https addresses are ever requested
// from it; a body that is no picture (or declares an absurd size) still gives its entry a
// picture: a neutral placeholder painted here.

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/bitmap.h"
#include "platform/render/image_decoder.h"

namespace bg {

class PromoPicture {
 public:
  static bool isWebAddress(std::string_view url);
  // The same placeholder image every time (painted once per process).
  static eng::ImageRef placeholder();
  // The decoded picture of a finished job, or the placeholder.
  static eng::ImageRef fromJob(const eng::ImageDecoder::Job& job);
};

}  // namespace bg
