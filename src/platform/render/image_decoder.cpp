#include "platform/render/image_decoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>
#include <sys/mman.h>

#include <cstdio>  // before jpeglib.h, which uses FILE and size_t
#include <jpeglib.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstring>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/log/log.h"
#include "platform/render/gif_decoder.h"
#include "platform/render/sdl_renderer.h"

namespace eng {

namespace {

std::uint32_t be16(std::string_view b, std::size_t i) {
  return (std::uint32_t(std::uint8_t(b[i])) << 8) | std::uint8_t(b[i + 1]);
}
std::uint32_t be32(std::string_view b, std::size_t i) { return (be16(b, i) << 16) | be16(b, i + 2); }
std::uint32_t le16(std::string_view b, std::size_t i) {
  return (std::uint32_t(std::uint8_t(b[i + 1])) << 8) | std::uint8_t(b[i]);
}
std::uint32_t le32(std::string_view b, std::size_t i) { return (le16(b, i + 2) << 16) | le16(b, i); }

std::optional<ImageDecoder::Size> jpegSize(std::string_view b) {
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

// How many scans a JPEG holds, counted by their start markers. Inside a scan's coded data a
// 0xFF is always followed by 0x00 or a restart marker, so every FF DA is a scan's start (or lies
// in a segment's payload, which can only make the count larger). Each scan is a pass over the
// whole picture, so a progressive JPEG of thousands of tiny scans costs minutes to decode.
std::size_t jpegScans(std::string_view b) {
  std::size_t n = 0;
  for (std::size_t i = b.find("\xFF\xDA"); i != std::string_view::npos; i = b.find("\xFF\xDA", i + 2)) ++n;
  return n;
}

// Where a decoder writes the picture's rows, top to bottom, as RGBA32. A picture that fits
// kMaxKept goes straight into its bitmap; a larger one is scaled down as it arrives
// (area-average, alpha-weighted so that transparent pixels do not darken the edges), keeping
// only the few source rows of one output row. So no decoder here needs a full-size buffer.
class FitSink {
 public:
  FitSink(int srcW, int srcH) : srcW_(srcW), srcH_(srcH) {
    const int maxSide = ImageDecoder::kMaxKept;
    if (srcW <= maxSide && srcH <= maxSide) {
      out_ = Bitmap(srcW, srcH);
      return;
    }
    scaled_ = true;
    const double f = std::min(double(maxSide) / srcW, double(maxSide) / srcH);
    const int w = std::max(1, int(srcW * f + 0.5)), h = std::max(1, int(srcH * f + 0.5));
    out_ = Bitmap(w, h);
    xs0_.resize(w);
    xs1_.resize(w);
    for (int x = 0; x < w; ++x) {
      xs0_[x] = int(std::int64_t(x) * srcW / w);
      xs1_[x] = std::max(xs0_[x] + 1, int(std::int64_t(x + 1) * srcW / w));
    }
    // The source rows of consecutive output rows follow one another (the picture shrinks), so
    // a band as tall as the tallest of them is all that is held.
    int tallest = 1;
    for (int y = 0; y < h; ++y) tallest = std::max(tallest, rowEnd(y) - rowStart(y));
    band_.resize(std::size_t(tallest) * srcW * 4);
  }

  bool scaled() const { return scaled_; }
  int width() const { return srcW_; }

  // The buffer for the next source row (width() * 4 bytes).
  std::uint8_t* row() {
    if (!scaled_) return out_.pixel(0, std::min(next_, srcH_ - 1));
    return band_.data() + std::size_t(next_ - rowStart(outY_)) * srcW_ * 4;
  }
  // The row at row() is written.
  void commit() {
    ++next_;
    if (scaled_ && outY_ < out_.height && next_ == rowEnd(outY_)) shrinkBand(outY_++);
  }
  bool complete() const { return next_ >= srcH_; }
  Bitmap take() { return std::move(out_); }

 private:
  int rowStart(int y) const { return int(std::int64_t(y) * srcH_ / out_.height); }
  int rowEnd(int y) const { return std::max(rowStart(y) + 1, int(std::int64_t(y + 1) * srcH_ / out_.height)); }

  void shrinkBand(int y) {
    const int rows = rowEnd(y) - rowStart(y);
    const std::size_t stride = std::size_t(srcW_) * 4;
    for (int x = 0; x < out_.width; ++x) {
      const int x0 = xs0_[x], x1 = xs1_[x];
      double r = 0, g = 0, bl = 0, a = 0;
      for (int sy = 0; sy < rows; ++sy) {
        const std::uint8_t* p = band_.data() + sy * stride + std::size_t(x0) * 4;
        for (int sx = x0; sx < x1; ++sx, p += 4) {
          const double pa = p[3];
          r += p[0] * pa;
          g += p[1] * pa;
          bl += p[2] * pa;
          a += pa;
        }
      }
      std::uint8_t* d = out_.pixel(x, y);
      const double n = double(x1 - x0) * rows;
      if (a > 0) {
        d[0] = std::uint8_t(r / a + 0.5);
        d[1] = std::uint8_t(g / a + 0.5);
        d[2] = std::uint8_t(bl / a + 0.5);
      }
      d[3] = std::uint8_t(a / n + 0.5);
    }
  }

  int srcW_, srcH_;
  bool scaled_{false};
  Bitmap out_;
  std::vector<int> xs0_, xs1_;
  std::vector<std::uint8_t> band_;
  int next_{0};  // the source row written next
  int outY_{0};  // the output row its band belongs to
};

enum class Streamed { Done, Failed, NotHere };
// How a read of some more rows went: More when rows remain to be read.
enum class Rows { More, Done, Failed };

// --- PNG, row by row through libpng ---

struct PngInput {
  std::string_view bytes;
  std::size_t pos;
};

void pngRead(png_structp png, png_bytep out, png_size_t n) {
  auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
  if (n > in->bytes.size() - in->pos) png_error(png, "truncated");
  std::memcpy(out, in->bytes.data() + in->pos, n);
  in->pos += n;
}
// A body from the web is no business of the terminal: failures are the job's `why`.
void pngQuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngQuietWarning(png_structp, png_const_charp) {}

// A PNG being read: its rows can be read a few at a time, in calls far apart.
struct PngStream {
  png_structp png{nullptr};
  png_infop info{nullptr};
  PngInput in{};
  png_uint_32 height{0}, next{0};
  PngStream() = default;
  PngStream(const PngStream&) = delete;
  PngStream& operator=(const PngStream&) = delete;
  ~PngStream() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  }
};

// libpng reports errors by longjmp back to the setjmp of the function that called it, so each
// of these two sets its own, holds nothing that needs a destructor, and writes into a stream
// and a sink that live with its caller.
// Reads the header and sets up the row layout; Done when the rows can be read.
Streamed pngOpen(PngStream& s, std::string_view bytes, std::optional<FitSink>& sink) {
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngQuietError, pngQuietWarning);
  if (s.png == nullptr) return Streamed::Failed;
  s.info = png_create_info_struct(s.png);
  if (s.info == nullptr) return Streamed::Failed;
  s.in = PngInput{bytes, 0};
  if (setjmp(png_jmpbuf(s.png))) return Streamed::Failed;
  png_structp png = s.png;
  png_infop info = s.info;
  png_set_read_fn(png, &s.in, pngRead);
  png_set_user_limits(png, ImageDecoder::kMaxDeclared, ImageDecoder::kMaxDeclared);
  png_read_info(png, info);
  // Interlaced rows arrive in seven passes over the whole picture; SDL_image reads those.
  if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) return Streamed::NotHere;
  const int type = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  if (w == 0 || h == 0 || png_get_rowbytes(png, info) != std::size_t(w) * 4) png_error(png, "unexpected layout");
  sink.emplace(int(w), int(h));
  s.height = h;
  return Streamed::Done;
}

// Reads up to `rows` more rows into the sink.
Rows pngRows(PngStream& s, FitSink& sink, int rows) {
  // Nothing set before the setjmp changes after it.
  const png_uint_32 until = s.height - s.next <= png_uint_32(rows) ? s.height : s.next + png_uint_32(rows);
  if (setjmp(png_jmpbuf(s.png))) return Rows::Failed;
  for (; s.next < until; ++s.next) {
    png_read_row(s.png, sink.row(), nullptr);
    sink.commit();
  }
  return s.next < s.height ? Rows::More : Rows::Done;
}

// --- JPEG, scanline by scanline through libjpeg ---

struct JpegErrors {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};
void jpegFail(j_common_ptr c) { std::longjmp(reinterpret_cast<JpegErrors*>(c->err)->jump, 1); }
void jpegQuiet(j_common_ptr, int) {}

// A JPEG being read, as PngStream. The decompressor points into its own error manager, so it
// stays where it was made.
struct JpegStream {
  jpeg_decompress_struct cinfo;
  JpegErrors err;
  bool created{false};
  JpegStream() { std::memset(&cinfo, 0, sizeof cinfo); }
  JpegStream(const JpegStream&) = delete;
  JpegStream& operator=(const JpegStream&) = delete;
  ~JpegStream() {
    if (created) jpeg_destroy_decompress(&cinfo);
  }
};

// As pngOpen and pngRows: errors longjmp back to the calling function's own setjmp.
Streamed jpegOpen(JpegStream& s, std::string_view bytes, std::optional<FitSink>& sink) {
  jpeg_decompress_struct& cinfo = s.cinfo;
  cinfo.err = jpeg_std_error(&s.err.mgr);
  s.err.mgr.error_exit = jpegFail;
  s.err.mgr.emit_message = jpegQuiet;
  // Marked made before it is: a failure inside jpeg_create_decompress leaves a zeroed or
  // half-made decompressor, which jpeg_destroy_decompress takes back as far as it was made.
  s.created = true;
  if (setjmp(s.err.jump)) return Streamed::Failed;
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  // A frame larger than the header the size check read.
  if (cinfo.image_width > unsigned(ImageDecoder::kMaxDeclared) || cinfo.image_height > unsigned(ImageDecoder::kMaxDeclared))
    return Streamed::Failed;
  // CMYK and its kin: SDL_image knows what to make of them.
  if (cinfo.jpeg_color_space != JCS_YCbCr && cinfo.jpeg_color_space != JCS_GRAYSCALE && cinfo.jpeg_color_space != JCS_RGB)
    return Streamed::NotHere;
  cinfo.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&cinfo);
  if (cinfo.output_width == 0 || cinfo.output_height == 0 || cinfo.output_components != 4) return Streamed::Failed;
  sink.emplace(int(cinfo.output_width), int(cinfo.output_height));
  return Streamed::Done;
}

// Reads up to `rows` more scanlines; a stream that gives no more ends the read (the sink is
// then short of rows, which fails the picture).
Rows jpegRows(JpegStream& s, FitSink& sink, int rows) {
  // Nothing set before the setjmp changes after it (the row counts stay below 2^13 + 2^31).
  const JDIMENSION until = std::min<JDIMENSION>(s.cinfo.output_height, s.cinfo.output_scanline + JDIMENSION(rows));
  if (setjmp(s.err.jump)) return Rows::Failed;
  while (s.cinfo.output_scanline < until) {
    JSAMPROW row = sink.row();
    if (jpeg_read_scanlines(&s.cinfo, &row, 1) != 1) return Rows::Done;
    sink.commit();
  }
  return s.cinfo.output_scanline < s.cinfo.output_height ? Rows::More : Rows::Done;
}

// --- BMP, interlaced PNG and CMYK JPEG through the image library ---

// The decoded surface is read row by row into the sink, so the only full-size buffer is the
// library's own. `load` is the library's reader of the one format the header was read for.
bool streamSurface(std::string_view bytes, SDL_Surface* (*load)(SDL_RWops*), std::optional<FitSink>& sink) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (rw == nullptr) return false;
  SDL_Surface* s = load(rw);
  SDL_RWclose(rw);
  if (s == nullptr) return false;
  // A palette's colour key becomes alpha only through SDL's surface conversion; every other
  // format converts row by row.
  if (s->format->palette != nullptr || SDL_HasColorKey(s)) {
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (c == nullptr) return false;
    s = c;
  }
  // The frame the library read may be larger than the header the size check read.
  bool ok = s->w > 0 && s->h > 0 && s->w <= ImageDecoder::kMaxDeclared && s->h <= ImageDecoder::kMaxDeclared &&
            SDL_LockSurface(s) == 0;
  if (ok) {
    sink.emplace(s->w, s->h);
    const auto* px = static_cast<const std::uint8_t*>(s->pixels);
    for (int y = 0; y < s->h && ok; ++y) {
      ok = SDL_ConvertPixels(s->w, 1, s->format->format, px + std::size_t(y) * s->pitch, s->pitch,
                             SDL_PIXELFORMAT_RGBA32, sink->row(), s->w * 4) == 0;
      sink->commit();
    }
    SDL_UnlockSurface(s);
  }
  SDL_FreeSurface(s);
  return ok;
}

enum class Kind { Unknown, Png, Jpeg, Gif, Bmp };

// The format the header's size is read for; the body is then decoded as that format only.
Kind kindOf(std::string_view b) {
  if (b.size() >= 24 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && b.compare(12, 4, "IHDR") == 0) return Kind::Png;
  if (b.size() >= 4 && std::uint8_t(b[0]) == 0xFF && std::uint8_t(b[1]) == 0xD8) return Kind::Jpeg;
  if (GifDecoder::isGif(b)) return Kind::Gif;
  if (b.size() >= 22 && b[0] == 'B' && b[1] == 'M') return Kind::Bmp;
  return Kind::Unknown;
}

std::optional<ImageDecoder::Size> declaredSizeOf(std::string_view b) {
  const Kind kind = kindOf(b);
  if (kind == Kind::Png) {
    const std::uint32_t w = be32(b, 16), h = be32(b, 20);
    if (w > 0x7fffffffu || h > 0x7fffffffu) return ImageDecoder::Size{0x7fffffff, 0x7fffffff};
    return ImageDecoder::Size{int(w), int(h)};
  }
  if (kind == Kind::Jpeg) return jpegSize(b);
  if (kind == Kind::Gif) {
    const std::optional<GifDecoder::Frame> frame = GifDecoder::firstFrame(b);
    if (!frame) return std::nullopt;
    return ImageDecoder::Size{frame->width, frame->height};
  }
  // The oldest bitmap header (12 bytes long) stores the size in two 16-bit fields; the others in
  // two signed 32-bit fields, a negative height meaning rows top-down.
  if (kind == Kind::Bmp && le32(b, 14) == 12) return ImageDecoder::Size{int(le16(b, 18)), int(le16(b, 20))};
  if (kind == Kind::Bmp && b.size() >= 26) {
    const std::int32_t w = std::int32_t(le32(b, 18)), h = std::int32_t(le32(b, 22));
    auto mag = [](std::int32_t v) { return v == INT32_MIN ? 0x7fffffff : (v < 0 ? -v : v); };
    return ImageDecoder::Size{mag(w), mag(h)};
  }
  return std::nullopt;
}

// The decoder's checks, then the decode: the pixels, or nothing with `why` saying what was wrong.
std::optional<Bitmap> decodePixels(std::string_view bytes, std::string* why, bool* scaled = nullptr) {
  ImageDecoder::Stepwise d(bytes);
  while (!d.step(INT_MAX)) {
  }
  return d.take(why, scaled);
}

}  // namespace

// The checks, then the body decoded as the format its header was read for into pixels no
// larger than kMaxKept on a side, a step at a time: the first step makes the checks and reads
// the header (or, for the formats not read row by row here, decodes the whole picture), each
// later one reads some more rows.
struct ImageDecoder::Stepwise::State {
  enum class Phase { Start, PngRows, JpegRows, GifRows, Finished };
  std::string_view bytes;
  Kind kind{Kind::Unknown};
  Phase phase{Phase::Start};
  std::optional<FitSink> sink;
  std::unique_ptr<PngStream> png;
  std::unique_ptr<JpegStream> jpeg;
  std::optional<Bitmap> gif;  // a GIF's whole frame, while a larger one is shrunk
  int gifRow{0};
  std::optional<Bitmap> result;
  std::string why;
  bool scaled{false};

  void fail(const char* reason) {
    png.reset();
    jpeg.reset();
    gif.reset();
    sink.reset();
    why = reason;
    phase = Phase::Finished;
  }
  // The rows are all read (or the stream ended): the picture is whole, or it did not decode.
  void finishSink() {
    png.reset();
    jpeg.reset();
    gif.reset();
    if (!sink || !sink->complete()) return fail("the picture does not decode");
    scaled = sink->scaled();
    result = sink->take();
    sink.reset();
    phase = Phase::Finished;
  }
  void surface(SDL_Surface* (*load)(SDL_RWops*)) {
    sink.reset();
    if (!streamSurface(bytes, load, sink)) return fail("the picture does not decode");
    finishSink();
  }

  void start() {
    const std::optional<ImageDecoder::Size> size = declaredSizeOf(bytes);
    if (!size) return fail("not a PNG, JPEG, GIF or BMP picture");
    if (size->width <= 0 || size->height <= 0) return fail("the picture declares no pixels");
    if (size->width > ImageDecoder::kMaxDeclared || size->height > ImageDecoder::kMaxDeclared)
      return fail("the picture declares more than 4096 pixels on a side");
    kind = kindOf(bytes);
    if (kind == Kind::Jpeg && jpegScans(bytes) > ImageDecoder::kMaxJpegScans)
      return fail("the JPEG has more scans than a picture needs (its decoding would cost too much)");
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return fail("the picture does not decode");
    switch (kind) {
      case Kind::Png: {
        png = std::make_unique<PngStream>();
        const Streamed how = pngOpen(*png, bytes, sink);
        if (how == Streamed::NotHere) {
          png.reset();
          return surface(IMG_LoadPNG_RW);
        }
        if (how != Streamed::Done) return fail("the picture does not decode");
        phase = Phase::PngRows;
        return;
      }
      case Kind::Jpeg: {
        jpeg = std::make_unique<JpegStream>();
        const Streamed how = jpegOpen(*jpeg, bytes, sink);
        if (how == Streamed::NotHere) {
          jpeg.reset();
          return surface(IMG_LoadJPG_RW);
        }
        if (how != Streamed::Done) return fail("the picture does not decode");
        phase = Phase::JpegRows;
        return;
      }
      case Kind::Gif:
        // GifDecoder hands back the whole frame; one that fits is kept as it is, a larger one
        // is shrunk row by row like the others.
        gif = GifDecoder::decode(bytes, ImageDecoder::kMaxDeclared);
        if (!gif) return fail("the GIF is damaged");
        if (gif->width <= ImageDecoder::kMaxKept && gif->height <= ImageDecoder::kMaxKept) {
          result = std::move(gif);
          gif.reset();
          phase = Phase::Finished;
          return;
        }
        sink.emplace(gif->width, gif->height);
        phase = Phase::GifRows;
        return;
      case Kind::Bmp: return surface(IMG_LoadBMP_RW);
      case Kind::Unknown: return fail("the picture does not decode");
    }
  }

  void rows(int n) {
    Rows r = Rows::Failed;
    if (phase == Phase::PngRows) r = pngRows(*png, *sink, n);
    if (phase == Phase::JpegRows) r = jpegRows(*jpeg, *sink, n);
    if (phase == Phase::GifRows) {
      for (; gifRow < gif->height && n > 0; ++gifRow, --n) {
        std::memcpy(sink->row(), gif->pixel(0, gifRow), std::size_t(gif->width) * 4);
        sink->commit();
      }
      r = gifRow < gif->height ? Rows::More : Rows::Done;
    }
    if (r == Rows::More) return;
    if (r == Rows::Failed) return fail("the picture does not decode");
    finishSink();
  }
};

ImageDecoder::Stepwise::Stepwise(std::string_view bytes) : s_(std::make_unique<State>()) { s_->bytes = bytes; }
ImageDecoder::Stepwise::~Stepwise() = default;

bool ImageDecoder::Stepwise::step(int rows) {
  if (s_->phase == State::Phase::Start)
    s_->start();
  else if (s_->phase != State::Phase::Finished)
    s_->rows(std::max(1, rows));
  return finished();
}

bool ImageDecoder::Stepwise::finished() const { return s_->phase == State::Phase::Finished; }

int ImageDecoder::Stepwise::rowsFor(std::size_t pixels) const {
  const std::size_t width = s_->sink ? std::size_t(std::max(1, s_->sink->width())) : 1;
  return int(std::clamp<std::size_t>(pixels / width, 1, INT_MAX));
}

std::optional<Bitmap> ImageDecoder::Stepwise::take(std::string* why, bool* scaled) {
  if (why && !s_->result) *why = s_->why;
  if (scaled) *scaled = s_->scaled;
  std::optional<Bitmap> px = std::move(s_->result);
  s_->result.reset();
  return px;
}


std::optional<ImageDecoder::Size> ImageDecoder::declaredSize(const std::string& b) { return declaredSizeOf(b); }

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
    // SDL keeps per-thread state (its error text, which a picture that fails to decode sets)
    // that it frees only for threads it started itself; this one must hand it back before it
    // ends, or every process that ever met a broken picture leaks it.
    struct ThreadState {
      ~ThreadState() { SDL_TLSCleanup(); }
    } cleanup;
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

namespace {

// Bytes in a mapping of their own. What a kept picture holds lives as long as the process; taken
// from the worker's heap it would sit between the short-lived full-size buffers of later jobs
// and keep their pages from ever going back.
class MappedBytes {
 public:
  explicit MappedBytes(std::string_view from) {
    if (from.empty()) return;
    void* p = ::mmap(nullptr, from.size(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
      fallback_.assign(from);
      return;
    }
    std::memcpy(p, from.data(), from.size());
    data_ = p;
    size_ = from.size();
  }
  ~MappedBytes() {
    if (data_) ::munmap(data_, size_);
  }
  MappedBytes(const MappedBytes&) = delete;
  MappedBytes& operator=(const MappedBytes&) = delete;
  std::string_view view() const {
    return data_ ? std::string_view(static_cast<const char*>(data_), size_) : std::string_view(fallback_);
  }

 private:
  void* data_{nullptr};
  std::size_t size_{0};
  std::string fallback_;  // when no mapping could be had
};

}  // namespace

// What a kept picture holds while it has no pixels.
struct ImageDecoder::Kept {
  Kept(std::string_view b, std::string n) : bytes(b), name(std::move(n)) {}
  MappedBytes bytes;  // a PNG of the kept pixels, or the downloaded body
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

namespace {

constexpr std::size_t kWhole = SIZE_MAX;  // a slice that runs its work to the end

// A picture's decode shared by the slices of its work. The bytes live here, where the decode's
// view of them stays valid however the work holding it is moved.
struct SlicedDecode {
  explicit SlicedDecode(std::string b) : bytes(std::move(b)) {}
  explicit SlicedDecode(std::string_view b) : view(b) {}
  std::string bytes;
  std::string_view view;  // bytes held elsewhere, when `bytes` is empty
  std::optional<ImageDecoder::Stepwise> decode;
  // Steps the decode through the rows of about `pixels` pixels; true once it has finished.
  bool advance(std::size_t pixels) {
    if (!decode) decode.emplace(bytes.empty() ? view : std::string_view(bytes));
    if (pixels == kWhole) {
      while (!decode->step(INT_MAX)) {
      }
      return true;
    }
    return decode->step(decode->rowsFor(pixels));
  }
};

}  // namespace

void ImageDecoder::enqueue(std::function<bool(std::size_t)> work) {
  if (immediate_) {
    // A recorded or replayed run: the work is done in the frame that asks for it.
    work(kWhole);
    return;
  }
#ifdef __EMSCRIPTEN__
  slices_.push_back(std::move(work));
  return;
#endif
  if (!worker_) worker_ = std::make_unique<Worker>();
  {
    std::lock_guard lock(worker_->m);
    worker_->queue.push_back([work = std::move(work)] { work(kWhole); });
  }
  worker_->cv.notify_one();
}

std::shared_ptr<const ImageDecoder::Job> ImageDecoder::submit(std::string bytes, std::string name) {
  auto job = std::make_shared<Job>();
  auto d = std::make_shared<SlicedDecode>(std::move(bytes));
  enqueue([job, d, name = std::move(name)](std::size_t pixels) {
    if (!d->advance(pixels)) return false;
    if (std::optional<Bitmap> px = d->decode->take(&job->why)) job->image = makeImage(name, std::move(*px));
    d->decode.reset();
    d->bytes = std::string{};
    finish(job->done_);
    return true;
  });
  return job;
}

std::shared_ptr<const ImageDecoder::Work> ImageDecoder::submitWork(std::function<void()> work) {
  auto ticket = std::make_shared<Work>();
  enqueue([ticket, work = std::move(work)](std::size_t) {
    work();
    finish(ticket->done_);
    return true;
  });
  return ticket;
}

std::shared_ptr<const ImageDecoder::Job> ImageDecoder::submitKept(std::string bytes, std::string name) {
  auto job = std::make_shared<Job>();
  auto d = std::make_shared<SlicedDecode>(std::move(bytes));
  enqueue([job, d, name = std::move(name)](std::size_t pixels) mutable {
    if (!d->advance(pixels)) return false;
    bool scaled = false;
    std::optional<Bitmap> px = d->decode->take(&job->why, &scaled);
    d->decode.reset();
    const std::string& body = d->bytes;
    if (px) {
      const int w = px->width, h = px->height;
      // A picture that was scaled down is kept as a PNG of what is shown when that is smaller
      // than the body (a photograph's JPEG often is not); one that fits decodes straight from
      // the body.
      std::string png = scaled ? encodePng(*px) : std::string{};
      px.reset();
      auto kept = std::make_shared<Kept>((!png.empty() && png.size() < body.size()) ? png : body, name);
      png = std::string{};
      auto img = std::make_shared<Image>();
      img->name = std::move(name);
      img->nativeWidth = float(w);
      img->nativeHeight = float(h);
      img->painter = KeptPainter{img, std::move(kept)};
      job->image = std::move(img);
    }
    d->bytes = std::string{};
    finish(job->done_);
    return true;
  });
  return job;
}

void ImageDecoder::prepare(const ImageRef& image) {
  const KeptPainter* p = image ? image->painter.target<KeptPainter>() : nullptr;
  if (p) prepareKept(p->kept);
}

void ImageDecoder::prepareKept(const std::shared_ptr<const Kept>& kept) {
  if (prepared_ && prepared_->kept.lock() == kept) return;
  if (prepared_) prepared_->cancelled.store(true);
  auto prep = std::make_shared<Prepared>();
  prep->kept = kept;
  prepared_ = prep;
  // The decode reads the kept bytes where they are: the work holds them for as long as it runs.
  auto d = std::make_shared<SlicedDecode>(kept->bytes.view());
  enqueue([prep, kept, d](std::size_t pixels) {
    if (!prep->cancelled.load()) {
      if (!d->advance(pixels)) return false;
      std::string why;
      if (std::optional<Bitmap> px = d->decode->take(&why)) prep->pixels = std::move(*px);
    }
    d->decode.reset();
    finish(prep->done);
    return true;
  });
}

bool ImageDecoder::runSlice() {
  if (slices_.empty()) return false;
  // Taken out while it runs: the work may queue more behind it.
  std::function<bool(std::size_t)> work = std::move(slices_.front());
  slices_.pop_front();
  if (!work(kSlicePixels)) slices_.push_front(std::move(work));
  return true;
}

Bitmap ImageDecoder::paintKept(const std::weak_ptr<const Image>& self, const std::shared_ptr<const Kept>& kept) {
  const ImageRef me = self.lock();
  if (kept->bytes.view().empty()) {
    // Dropped: nothing to decode until it is given its bytes again.
    if (me) {
      me->painter = KeptPainter{self, kept};
      me->pixelsPending = true;
    }
    return Bitmap{};
  }
  // The pixels come from the worker only: the frame that asks never decodes and never waits.
  // Until they are there the picture has none (it is drawn from the next frame on).
  prepareKept(kept);  // nothing when it is under way or done already
  if (!prepared_ || !prepared_->done.load(std::memory_order_acquire)) {
    if (me) {
      me->painter = KeptPainter{self, kept};
      me->pixelsPending = true;
    }
    return Bitmap{};
  }
  if (me) me->pixelsPending = false;
  Bitmap px = std::move(prepared_->pixels);
  prepared_.reset();
  if (px.empty()) logWarn("kept picture " + kept->name + " no longer decodes");
  // One kept picture holds its pixels at a time: the one before gives them back.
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

std::size_t ImageDecoder::heldBytes(const ImageRef& image) const {
  if (!image) return 0;
  if (const KeptPainter* p = image->painter.target<KeptPainter>()) return p->kept->bytes.view().size();
  if (inUseKept_ && inUse_.lock() == image) return inUseKept_->bytes.view().size();
  return 0;
}

void ImageDecoder::dropKept(const ImageRef& image) {
  if (!image) return;
  std::shared_ptr<const Kept> was;
  if (const KeptPainter* p = image->painter.target<KeptPainter>()) {
    was = p->kept;
  } else if (inUseKept_ && inUse_.lock() == image) {
    was = inUseKept_;
    inUse_.reset();
    inUseKept_.reset();
  }
  if (!was || was->bytes.view().empty()) return;
  if (prepared_ && prepared_->kept.lock() == was) {
    prepared_->cancelled.store(true);
    prepared_.reset();
  }
  image->bitmap = Bitmap{};
  image->painter = KeptPainter{image, std::make_shared<Kept>(std::string_view{}, was->name)};
}

bool ImageDecoder::isDroppedKept(const Image& image) {
  const KeptPainter* p = image.painter.target<KeptPainter>();
  return p && p->kept->bytes.view().empty();
}

bool ImageDecoder::adoptKept(const ImageRef& target, const ImageRef& from) {
  const KeptPainter* f = from ? from->painter.target<KeptPainter>() : nullptr;
  if (!target || !f || (!target->painter.target<KeptPainter>() && inUse_.lock() != target)) return false;
  std::shared_ptr<const Kept> kept = f->kept;
  if (inUse_.lock() == target) {
    inUse_.reset();
    inUseKept_.reset();
  }
  target->bitmap = Bitmap{};
  target->painter = KeptPainter{target, std::move(kept)};
  return true;
}

std::size_t ImageDecoder::keptBytes(const Image& image) {
  const KeptPainter* p = image.painter.target<KeptPainter>();
  return p ? p->kept->bytes.view().size() : 0;
}

}  // namespace eng
