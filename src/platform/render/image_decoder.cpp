#include "platform/render/image_decoder.h"

#include <SDL.h>
#include <SDL_image.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/log/log.h"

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

// Rows of RGBA32 pixels: the first byte of the first row asked for and the distance between rows.
struct Rows {
  const std::uint8_t* data;
  std::size_t stride;
};

// Area-average downscale of a srcW x srcH picture (alpha-weighted, so transparent pixels do not
// darken the edges) to fit maxSide. `rows(y, n)` gives source rows y to y + n - 1; they are
// asked for in order, each once, so a caller can convert a band at a time.
template <typename RowSource>
Bitmap scaledToFit(int srcW, int srcH, int maxSide, RowSource&& rows) {
  const double f = std::min(double(maxSide) / srcW, double(maxSide) / srcH);
  const int w = std::max(1, int(srcW * f + 0.5)), h = std::max(1, int(srcH * f + 0.5));
  Bitmap out(w, h);
  std::vector<int> xs0(w), xs1(w);
  for (int x = 0; x < w; ++x) {
    xs0[x] = int(std::int64_t(x) * srcW / w);
    xs1[x] = std::max(xs0[x] + 1, int(std::int64_t(x + 1) * srcW / w));
  }
  for (int y = 0; y < h; ++y) {
    const int y0 = int(std::int64_t(y) * srcH / h), y1 = std::max(y0 + 1, int(std::int64_t(y + 1) * srcH / h));
    const Rows band = rows(y0, y1 - y0);
    for (int x = 0; x < w; ++x) {
      const int x0 = xs0[x], x1 = xs1[x];
      double r = 0, g = 0, bl = 0, a = 0;
      for (int sy = 0; sy < y1 - y0; ++sy) {
        const std::uint8_t* row = band.data + sy * band.stride;
        for (int sx = x0; sx < x1; ++sx) {
          const std::uint8_t* p = row + std::size_t(sx) * 4;
          const double pa = p[3];
          r += p[0] * pa;
          g += p[1] * pa;
          bl += p[2] * pa;
          a += pa;
        }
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

// Decodes a body the declared-size checks let through into pixels no larger than kMaxKept on a
// side. The decoded surface is read as it is: a picture that fits is converted into its bitmap
// in one pass, a larger one is scaled down from it a band of rows at a time, so the only
// full-size buffer is the decoder's own, freed before this returns.
std::optional<Bitmap> decodeFitting(const std::string& bytes, bool* scaled) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (rw == nullptr) return std::nullopt;
  SDL_Surface* s = IMG_Load_RW(rw, /*freesrc=*/1);
  if (s == nullptr) return std::nullopt;
  // A palette's colour key becomes alpha only through SDL's surface conversion; every other
  // format converts row by row as it is read.
  if (s->format->palette != nullptr || SDL_HasColorKey(s)) {
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (c == nullptr) return std::nullopt;
    s = c;
  }
  std::optional<Bitmap> out;
  if (s->w > 0 && s->h > 0 && SDL_LockSurface(s) == 0) {
    const auto* px = static_cast<const std::uint8_t*>(s->pixels);
    const Uint32 format = s->format->format;
    const int w = s->w, h = s->h, pitch = s->pitch;
    const std::size_t row = std::size_t(w) * 4;
    bool ok = true;
    if (w > ImageDecoder::kMaxKept || h > ImageDecoder::kMaxKept) {
      std::vector<std::uint8_t> band;
      out = scaledToFit(w, h, ImageDecoder::kMaxKept, [&](int y, int n) -> Rows {
        const std::uint8_t* first = px + std::size_t(y) * pitch;
        if (format == SDL_PIXELFORMAT_RGBA32) return {first, std::size_t(pitch)};
        band.resize(row * n);
        if (SDL_ConvertPixels(w, n, format, first, pitch, SDL_PIXELFORMAT_RGBA32, band.data(), int(row)) != 0) {
          ok = false;
          std::fill(band.begin(), band.end(), 0);
        }
        return {band.data(), row};
      });
      if (scaled) *scaled = true;
    } else {
      out.emplace(w, h);
      ok = SDL_ConvertPixels(w, h, format, px, pitch, SDL_PIXELFORMAT_RGBA32, out->rgba.data(), int(row)) == 0;
      if (scaled) *scaled = false;
    }
    SDL_UnlockSurface(s);
    if (!ok) out.reset();
  }
  SDL_FreeSurface(s);
  return out;
}

// The decoder's checks, then the decode: the pixels, or nothing with `why` saying what was wrong.
std::optional<Bitmap> decodePixels(const std::string& bytes, std::string* why, bool* scaled = nullptr) {
  auto fail = [&](const char* reason) -> std::optional<Bitmap> {
    if (why) *why = reason;
    return std::nullopt;
  };
  const std::optional<ImageDecoder::Size> size = ImageDecoder::declaredSize(bytes);
  if (!size) return fail("not a PNG, JPEG, GIF or BMP picture");
  if (size->width <= 0 || size->height <= 0) return fail("the picture declares no pixels");
  if (size->width > ImageDecoder::kMaxDeclared || size->height > ImageDecoder::kMaxDeclared)
    return fail("the picture declares more than 4096 pixels on a side");
  std::optional<Bitmap> px = decodeFitting(bytes, scaled);
  if (!px) return fail("the picture does not decode");
  return px;
}

// SDL_image writes through an SDL_RWops; this one gathers the bytes in a string.
std::size_t appendToString(SDL_RWops* rw, const void* data, std::size_t size, std::size_t n) {
  static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * n);
  return n;
}

// The pixels as a PNG (lossless, so they decode to exactly these pixels); empty on failure.
std::string encodePng(const Bitmap& b) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(b.rgba.data()), b.width, b.height, 32,
                                                      b.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (s == nullptr) return {};
  std::string png;
  bool ok = false;
  if (SDL_RWops* rw = SDL_AllocRW()) {
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->write = appendToString;
    rw->close = [](SDL_RWops* r) {
      SDL_FreeRW(r);
      return 0;
    };
    rw->hidden.unknown.data1 = &png;
    ok = IMG_SavePNG_RW(s, rw, /*freedst=*/1) == 0;
  }
  SDL_FreeSurface(s);
  return ok ? png : std::string{};
}

// glibc keeps freed pages of its heaps for reuse; after a picture's full-size buffers are gone
// they would otherwise stay in the process's resident memory.
void returnFreedMemory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

}  // namespace

std::optional<ImageDecoder::Size> ImageDecoder::declaredSize(const std::string& b) {
  if (b.size() >= 24 && b.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) == 0 && b.compare(12, 4, "IHDR") == 0) {
    const std::uint32_t w = be32(b, 16), h = be32(b, 20);
    if (w > 0x7fffffffu || h > 0x7fffffffu) return Size{0x7fffffff, 0x7fffffff};
    return Size{int(w), int(h)};
  }
  if (b.size() >= 4 && std::uint8_t(b[0]) == 0xFF && std::uint8_t(b[1]) == 0xD8) return jpegSize(b);
  if (b.size() >= 10 && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0))
    return Size{int(le16(b, 6)), int(le16(b, 8))};
  if (b.size() >= 26 && b[0] == 'B' && b[1] == 'M') {
    const std::int32_t w = std::int32_t(le32(b, 18)), h = std::int32_t(le32(b, 22));
    auto mag = [](std::int32_t v) { return v == INT32_MIN ? 0x7fffffff : (v < 0 ? -v : v); };
    return Size{mag(w), mag(h)};
  }
  return std::nullopt;
}

ImageRef ImageDecoder::decodeNow(const std::string& bytes, const std::string& name, std::string* why) {
  std::optional<Bitmap> px = decodePixels(bytes, why);
  if (!px) return nullptr;
  return makeImage(name, std::move(*px));
}

struct ImageDecoder::Worker {
  std::mutex m;
  std::condition_variable cv;
  std::deque<std::function<void()>> queue;
  bool stop{false};
  std::thread thread{[this] { run(); }};

  void run() {
    for (;;) {
      {
        std::function<void()> work;
        {
          std::unique_lock lock(m);
          cv.wait(lock, [&] { return stop || !queue.empty(); });
          if (stop) return;
          work = std::move(queue.front());
          queue.pop_front();
        }
        work();
      }  // the job's body goes with its work
      returnFreedMemory();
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

// What a kept picture holds while it has no pixels.
struct ImageDecoder::Kept {
  std::string bytes;  // a PNG of the kept pixels, or the downloaded body
  std::string name;
};

// The painter of a kept picture without pixels (found again through std::function::target).
struct ImageDecoder::KeptPainter {
  std::weak_ptr<const Image> self;
  std::shared_ptr<const Kept> kept;
  Bitmap operator()() const { return ImageDecoder::shared().paintKept(self, kept); }
};

// A decode of a kept picture's pixels on the worker, ahead of its first draw.
struct ImageDecoder::Prepared {
  std::weak_ptr<const Kept> kept;
  std::atomic<bool> cancelled{false};
  std::atomic<bool> done{false};
  Bitmap pixels;  // valid once done; empty if the decode failed
};

namespace {

void finish(std::atomic<bool>& done) {
  done.store(true, std::memory_order_release);
  done.notify_all();
}

}  // namespace

ImageDecoder& ImageDecoder::shared() {
  static ImageDecoder decoder;
  return decoder;
}

ImageDecoder::~ImageDecoder() = default;

void ImageDecoder::enqueue(std::function<void()> work) {
  if (!worker_) worker_ = std::make_unique<Worker>();
  {
    std::lock_guard lock(worker_->m);
    worker_->queue.push_back(std::move(work));
  }
  worker_->cv.notify_one();
}

std::shared_ptr<const ImageDecoder::Job> ImageDecoder::submit(std::string bytes, std::string name) {
  auto job = std::make_shared<Job>();
  enqueue([job, bytes = std::move(bytes), name = std::move(name)] {
    job->image = decodeNow(bytes, name, &job->why);
    finish(job->done_);
  });
  return job;
}

std::shared_ptr<const ImageDecoder::Job> ImageDecoder::submitKept(std::string bytes, std::string name) {
  auto job = std::make_shared<Job>();
  enqueue([job, bytes = std::move(bytes), name = std::move(name)]() mutable {
    bool scaled = false;
    std::optional<Bitmap> px = decodePixels(bytes, &job->why, &scaled);
    if (px) {
      const int w = px->width, h = px->height;
      // A picture that was scaled down is kept as a PNG of what is shown when that is smaller
      // than the body (a photograph's JPEG often is not); one that fits decodes straight from
      // the body.
      std::string png = scaled ? encodePng(*px) : std::string{};
      px.reset();
      auto kept = std::make_shared<Kept>();
      kept->bytes = (!png.empty() && png.size() < bytes.size()) ? std::move(png) : std::move(bytes);
      kept->bytes.shrink_to_fit();
      kept->name = name;
      auto img = std::make_shared<Image>();
      img->name = std::move(name);
      img->nativeWidth = float(w);
      img->nativeHeight = float(h);
      img->painter = KeptPainter{img, std::move(kept)};
      job->image = std::move(img);
    }
    bytes = std::string{};
    finish(job->done_);
  });
  return job;
}

void ImageDecoder::prepare(const ImageRef& image) {
  const KeptPainter* p = image ? image->painter.target<KeptPainter>() : nullptr;
  if (!p) return;
  if (prepared_ && prepared_->kept.lock() == p->kept) return;
  if (prepared_) prepared_->cancelled.store(true);
  auto prep = std::make_shared<Prepared>();
  prep->kept = p->kept;
  prepared_ = prep;
  enqueue([prep, kept = p->kept] {
    if (!prep->cancelled.load()) {
      std::string why;
      if (std::optional<Bitmap> px = decodePixels(kept->bytes, &why)) prep->pixels = std::move(*px);
    }
    finish(prep->done);
  });
}

Bitmap ImageDecoder::paintKept(const std::weak_ptr<const Image>& self, const std::shared_ptr<const Kept>& kept) {
  Bitmap px;
  if (prepared_ && prepared_->kept.lock() == kept) {
    prepared_->done.wait(false, std::memory_order_acquire);
    px = std::move(prepared_->pixels);
    prepared_.reset();
  }
  if (px.empty()) {
    std::string why;
    if (std::optional<Bitmap> d = decodePixels(kept->bytes, &why)) px = std::move(*d);
    else logWarn("kept picture " + kept->name + " no longer decodes: " + why);
  }
  // One kept picture holds its pixels at a time: the one before gives them back.
  const ImageRef me = self.lock();
  if (const ImageRef before = inUse_.lock(); before && before != me) {
    if (inUseKept_ && !before->painter) {
      before->bitmap = Bitmap{};
      before->painter = KeptPainter{before, std::move(inUseKept_)};
    }
  }
  inUse_ = me;
  inUseKept_ = kept;
  return px;
}

std::size_t ImageDecoder::keptBytes(const Image& image) {
  const KeptPainter* p = image.painter.target<KeptPainter>();
  return p ? p->kept->bytes.size() : 0;
}

}  // namespace eng
