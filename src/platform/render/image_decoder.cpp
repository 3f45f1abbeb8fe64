#include "platform/render/image_decoder.h"

#include <SDL.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/net/web_client.h"
#include "platform/render/gif_decoder.h"

namespace eng {

namespace {

std::uint32_t be16(const std::string& b, std::size_t i) {
  return (std::uint32_t(std::uint8_t(b[i])) << 8) | std::uint8_t(b[i + 1]);
}
std::uint32_t be32(const std::string& b, std::size_t i) { return (be16(b, i) << 16) | be16(b, i + 2); }
std::uint32_t le16(const std::string& b, std::size_t i) {
  return (std::uint32_t(std::uint8_t(b[i + 1])) << 8) | std::uint8_t(b[i]);
}
std::uint32_t le32(const std::string& b, std::size_t i) { return (le16(b, i + 2) << 16) | le16(b, i); }

std::optional<ImageDecoder::Size> jpegSize(const std::string& b) {
  std::size_t i = 2;
  while (i + 4 <= b.size()) {
    if (std::uint8_t(b[i]) != 0xFF) return std::nullopt;
    const std::uint8_t marker = std::uint8_t(b[i + 1]);
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    // A zero after 0xFF is no marker: the decoder takes "FF 00" for stray bytes and scans on for
    // the next marker, so any length read here would skip bytes the decoder reads, and could hide
    // the frame header it finds from this walk.
    if (marker == 0x00) return std::nullopt;
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      i += 2;
      continue;
    }
    const std::uint32_t len = be16(b, i + 2);
    if (len < 2) return std::nullopt;
    const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (sof) {
      if (i + 9 > b.size()) return std::nullopt;
      return ImageDecoder::Size{int(be16(b, i + 7)), int(be16(b, i + 5))};
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // no frame header before the data
    i += 2 + len;
  }
  return std::nullopt;
}

// Area-average downscale (alpha-weighted, so transparent pixels do not darken the edges).
Bitmap scaledToFit(const Bitmap& src, int maxSide) {
  const double f = std::min(double(maxSide) / src.width, double(maxSide) / src.height);
  const int w = std::max(1, int(src.width * f + 0.5)), h = std::max(1, int(src.height * f + 0.5));
  Bitmap out(w, h);
  for (int y = 0; y < h; ++y) {
    const int y0 = int(std::int64_t(y) * src.height / h), y1 = std::max(y0 + 1, int(std::int64_t(y + 1) * src.height / h));
    for (int x = 0; x < w; ++x) {
      const int x0 = int(std::int64_t(x) * src.width / w), x1 = std::max(x0 + 1, int(std::int64_t(x + 1) * src.width / w));
      double r = 0, g = 0, bl = 0, a = 0;
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx) {
          const std::uint8_t* p = src.pixel(sx, sy);
          const double pa = p[3];
          r += p[0] * pa;
          g += p[1] * pa;
          bl += p[2] * pa;
          a += pa;
        }
      std::uint8_t* d = out.pixel(x, y);
      const double n = double(x1 - x0) * (y1 - y0);
      if (a > 0) {
        d[0] = std::uint8_t(r / a + 0.5);
        d[1] = std::uint8_t(g / a + 0.5);
        d[2] = std::uint8_t(bl / a + 0.5);
      }
      d[3] = std::uint8_t(a / n + 0.5);
    }
  }
  return out;
}

enum class Kind { Unknown, Png, Jpeg, Gif, Bmp };

// The format the header's size is read for; the body is then decoded as that format only.
Kind kindOf(const std::string& b) {
  if (b.size() >= 24 && b.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) == 0 && b.compare(12, 4, "IHDR") == 0) return Kind::Png;
  if (b.size() >= 4 && std::uint8_t(b[0]) == 0xFF && std::uint8_t(b[1]) == 0xD8) return Kind::Jpeg;
  if (GifDecoder::isGif(b)) return Kind::Gif;
  if (b.size() >= 22 && b[0] == 'B' && b[1] == 'M') return Kind::Bmp;
  return Kind::Unknown;
}

}  // namespace

std::optional<ImageDecoder::Size> ImageDecoder::declaredSize(const std::string& b) {
  const Kind kind = kindOf(b);
  if (kind == Kind::Png) {
    const std::uint32_t w = be32(b, 16), h = be32(b, 20);
    if (w > 0x7fffffffu || h > 0x7fffffffu) return Size{0x7fffffff, 0x7fffffff};
    return Size{int(w), int(h)};
  }
  if (kind == Kind::Jpeg) return jpegSize(b);
  if (kind == Kind::Gif) {
    const std::optional<GifDecoder::Frame> frame = GifDecoder::firstFrame(b);
    if (!frame) return std::nullopt;
    return Size{frame->width, frame->height};
  }
  // The oldest bitmap header (12 bytes long) stores the size in two 16-bit fields; the others in
  // two signed 32-bit fields, a negative height meaning rows top-down.
  if (kind == Kind::Bmp && le32(b, 14) == 12) return Size{int(le16(b, 18)), int(le16(b, 20))};
  if (kind == Kind::Bmp && b.size() >= 26) {
    const std::int32_t w = std::int32_t(le32(b, 18)), h = std::int32_t(le32(b, 22));
    auto mag = [](std::int32_t v) { return v == INT32_MIN ? 0x7fffffff : (v < 0 ? -v : v); };
    return Size{mag(w), mag(h)};
  }
  return std::nullopt;
}

ImageRef ImageDecoder::decodeNow(const std::string& bytes, const std::string& name, std::string* why) {
  auto fail = [&](const char* reason) -> ImageRef {
    if (why) *why = reason;
    return nullptr;
  };
  const std::optional<Size> size = declaredSize(bytes);
  if (!size) return fail("not a PNG, JPEG, GIF or BMP picture");
  if (size->width <= 0 || size->height <= 0) return fail("the picture declares no pixels");
  if (size->width > kMaxDeclared || size->height > kMaxDeclared) return fail("the picture declares more than 4096 pixels on a side");
  ImageRef img;
  switch (kindOf(bytes)) {
    case Kind::Gif: {
      std::optional<Bitmap> frame = GifDecoder::decode(bytes, kMaxDeclared);
      if (!frame) return fail("the GIF is damaged");
      img = makeImage(name, std::move(*frame));
      break;
    }
    case Kind::Png: img = decodeImage(bytes, name, PictureFormat::Png); break;
    case Kind::Jpeg: img = decodeImage(bytes, name, PictureFormat::Jpeg); break;
    case Kind::Bmp: img = decodeImage(bytes, name, PictureFormat::Bmp); break;
    case Kind::Unknown: break;
  }
  if (!img) return fail("the picture does not decode");
  const Bitmap& px = img->pixels();
  if (px.width > kMaxKept || px.height > kMaxKept) return makeImage(name, scaledToFit(px, kMaxKept));
  return img;
}

struct ImageDecoder::Worker {
  struct Item {
    std::string bytes, name;
    std::shared_ptr<Job> job;
  };
  std::mutex m;
  std::condition_variable cv;
  std::deque<Item> queue;
  bool stop{false};
  std::thread thread{[this] { run(); }};

  void run() {
    // SDL keeps per-thread state (its error text, which a picture that fails to decode sets)
    // that it frees only for threads it started itself; this one must hand it back before it
    // ends, or every process that ever met a broken picture leaks it.
    struct ThreadState {
      ~ThreadState() { SDL_TLSCleanup(); }
    } cleanup;
    for (;;) {
      Item item;
      {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return stop || !queue.empty(); });
        if (stop) return;
        item = std::move(queue.front());
        queue.pop_front();
      }
      item.job->image = decodeNow(item.bytes, item.name, &item.job->why);
      item.job->done_.store(true, std::memory_order_release);
    }
  }
  ~Worker() {
    {
      std::lock_guard lock(m);
      stop = true;
    }
    cv.notify_all();
    thread.join();
  }
};

ImageDecoder& ImageDecoder::shared() {
  static ImageDecoder decoder;
  return decoder;
}

ImageDecoder::~ImageDecoder() = default;

std::shared_ptr<const ImageDecoder::Job> ImageDecoder::submit(std::string bytes, std::string name) {
  auto job = std::make_shared<Job>();
  if (immediate_) {
    job->image = decodeNow(bytes, name, &job->why);
    job->done_.store(true, std::memory_order_release);
    return job;
  }
  if (!worker_) worker_ = std::make_unique<Worker>();
  {
    std::lock_guard lock(worker_->m);
    worker_->queue.push_back({std::move(bytes), std::move(name), job});
  }
  worker_->cv.notify_one();
  return job;
}

}  // namespace eng
