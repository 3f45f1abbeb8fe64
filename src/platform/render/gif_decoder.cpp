#include "platform/render/gif_decoder.h"

#include <array>
#include <cstdint>
#include <vector>

namespace eng {

namespace {

std::uint32_t le16(std::string_view b, std::size_t i) {
  return (std::uint32_t(std::uint8_t(b[i + 1])) << 8) | std::uint8_t(b[i]);
}

// The frame's data blocks as one bit stream, least significant bit first. Ends at the empty
// block, or at the end of the file.
class CodeReader {
 public:
  CodeReader(std::string_view b, std::size_t at) : b_(b), i_(at) {}
  // The next code of `size` bits, or -1 once the data has run out.
  int next(int size) {
    while (held_ < size) {
      const int byte = nextByte();
      if (byte < 0) return -1;
      bits_ |= std::uint32_t(byte) << held_;
      held_ += 8;
    }
    const int code = int(bits_ & ((1u << size) - 1));
    bits_ >>= size;
    held_ -= size;
    return code;
  }

 private:
  int nextByte() {
    while (left_ == 0) {
      if (ended_ || i_ >= b_.size()) return -1;
      left_ = std::uint8_t(b_[i_++]);
      ended_ = left_ == 0;
    }
    if (i_ >= b_.size()) return -1;
    --left_;
    return std::uint8_t(b_[i_++]);
  }
  std::string_view b_;
  std::size_t i_, left_{0};
  bool ended_{false};
  std::uint32_t bits_{0};
  int held_{0};
};

}  // namespace

bool GifDecoder::isGif(std::string_view b) {
  return b.size() >= 13 && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0);
}

std::optional<GifDecoder::Frame> GifDecoder::firstFrame(std::string_view b) {
  if (!isGif(b)) return std::nullopt;
  Frame f;
  std::size_t i = 13;
  const std::uint8_t screenFlags = std::uint8_t(b[10]);
  if (screenFlags & 0x80) {
    f.colourTable = i;
    f.colours = 2 << (screenFlags & 7);
    i += 3u * f.colours;
  }
  while (i < b.size()) {
    const std::uint8_t introducer = std::uint8_t(b[i]);
    if (introducer == ',') {  // image descriptor: left, top, width, height, flags
      if (i + 10 > b.size()) return std::nullopt;
      f.width = int(le16(b, i + 5));
      f.height = int(le16(b, i + 7));
      const std::uint8_t flags = std::uint8_t(b[i + 9]);
      f.interlaced = flags & 0x40;
      f.data = i + 10;
      if (flags & 0x80) {
        f.colourTable = f.data;
        f.colours = 2 << (flags & 7);
        f.data += 3u * f.colours;
      }
      if (f.data >= b.size()) return std::nullopt;
      if (f.colours > 0 && f.colourTable + 3u * f.colours > b.size()) return std::nullopt;
      return f;
    }
    if (introducer != '!' || i + 2 >= b.size()) return std::nullopt;
    // An extension: its label, then data blocks up to an empty one. A graphic control block
    // (label 0xF9, 4 bytes) may name a transparent colour.
    const bool graphicControl = std::uint8_t(b[i + 1]) == 0xF9;
    i += 2;
    if (graphicControl && i + 5 <= b.size() && std::uint8_t(b[i]) == 4 && (std::uint8_t(b[i + 1]) & 1))
      f.transparent = std::uint8_t(b[i + 4]);
    for (;;) {
      if (i >= b.size()) return std::nullopt;
      const std::size_t len = std::uint8_t(b[i]);
      i += 1 + len;
      if (len == 0) break;
    }
  }
  return std::nullopt;
}

std::optional<Bitmap> GifDecoder::decode(std::string_view b, int maxSide) {
  const std::optional<Frame> f = firstFrame(b);
  if (!f || f->colours == 0 || f->width <= 0 || f->height <= 0 || f->width > maxSide || f->height > maxSide)
    return std::nullopt;
  const int minSize = std::uint8_t(b[f->data]);
  if (minSize < 2 || minSize > 8) return std::nullopt;

  Bitmap out(f->width, f->height);
  auto colour = [&](int index, std::uint8_t* px) {
    if (index < f->colours) {
      const std::size_t at = f->colourTable + 3u * std::size_t(index);
      px[0] = std::uint8_t(b[at]);
      px[1] = std::uint8_t(b[at + 1]);
      px[2] = std::uint8_t(b[at + 2]);
    } else {
      px[0] = px[1] = px[2] = 0;  // an index past the table
    }
    px[3] = index == f->transparent ? 0 : 255;
  };
  for (int y = 0; y < f->height; ++y)
    for (int x = 0; x < f->width; ++x) colour(0, out.pixel(x, y));

  // Rows in the order the stream fills them: interlaced frames in four passes.
  std::vector<int> rows;
  rows.reserve(std::size_t(f->height));
  if (f->interlaced) {
    for (const auto& [start, step] : std::array<std::pair<int, int>, 4>{{{0, 8}, {4, 8}, {2, 4}, {1, 2}}})
      for (int y = start; y < f->height; y += step) rows.push_back(y);
  } else {
    for (int y = 0; y < f->height; ++y) rows.push_back(y);
  }
  const std::size_t total = std::size_t(f->width) * std::size_t(f->height);
  std::size_t written = 0;
  auto emit = [&](int index) {
    if (written >= total) return;  // data beyond the frame is ignored
    colour(index, out.pixel(int(written % std::size_t(f->width)), rows[written / std::size_t(f->width)]));
    ++written;
  };

  constexpr int kTableSize = 4096;
  const int clear = 1 << minSize, end = clear + 1;
  std::array<std::uint16_t, kTableSize> prefix{};
  std::array<std::uint8_t, kTableSize> suffix{};
  std::array<std::uint8_t, kTableSize + 1> stack{};
  int size = minSize + 1, next = clear + 2, prev = -1, first = 0;
  CodeReader reader(b, f->data + 1);
  while (written < total) {
    const int code = reader.next(size);
    if (code < 0 || code == end) break;
    if (code == clear) {
      size = minSize + 1;
      next = clear + 2;
      prev = -1;
      continue;
    }
    if (prev < 0) {  // the first code after a clear is a colour of its own
      if (code >= clear) return std::nullopt;
      emit(code);
      prev = first = code;
      continue;
    }
    // A code must be in the table, or be the entry about to be added (the previous string
    // followed by its own first colour).
    if (code > next || (code == next && next >= kTableSize)) return std::nullopt;
    std::size_t sp = 0;
    int c = code;
    if (code == next) {
      stack[sp++] = std::uint8_t(first);
      c = prev;
    }
    // Every entry's prefix is an older code, so this walk ends within the table's size.
    while (c >= clear) {
      stack[sp++] = suffix[std::size_t(c)];
      c = prefix[std::size_t(c)];
    }
    stack[sp++] = std::uint8_t(c);
    first = c;
    while (sp > 0) emit(stack[--sp]);
    if (next < kTableSize) {
      prefix[std::size_t(next)] = std::uint16_t(prev);
      suffix[std::size_t(next)] = std::uint8_t(first);
      if (++next == (1 << size) && size < 12) ++size;
    }
    prev = code;
  }
  return out;
}

}  // namespace eng
