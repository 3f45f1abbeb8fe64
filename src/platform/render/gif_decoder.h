#pragma once
// The first frame of a GIF, decoded here rather than by the image library: the library's GIF
// reader corrupts its own memory on some malformed files, and a picture from the network must
// never be able to do that to the game. The file is read strictly (well-formed blocks only, no
// stray bytes between them, a compressed stream whose every code is defined), and anything else
// is refused as a whole.

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/core/bitmap.h"

namespace eng {

class GifDecoder {
 public:
  struct Frame {
    int width{0}, height{0};
    std::size_t data{0};         // offset of the frame's code size byte
    std::size_t colourTable{0};  // offset of the colour table in use (local, else global)
    int colours{0};              // 0: the file has no colour table for this frame
    int transparent{-1};         // the colour index drawn transparent, from a graphic control block
    bool interlaced{false};
  };

  static bool isGif(std::string_view bytes);
  // The first frame's description, or empty when the blocks before it are not well formed.
  static std::optional<Frame> firstFrame(std::string_view bytes);
  // The first frame's pixels (RGBA; the transparent colour with alpha 0), or empty when the file
  // is not a well-formed GIF, has no colour table, or its frame is empty or larger than maxSide
  // on a side. A stream that ends early leaves the rest of the frame in colour 0.
  static std::optional<Bitmap> decode(std::string_view bytes, int maxSide);
};

}  // namespace eng
