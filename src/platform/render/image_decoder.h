#pragma once
// Decoding downloaded pictures (PNG, JPEG, GIF, BMP) off the frame loop.
//
// submit() hands the bytes to one worker thread and returns a job at once; the job's done()
// turns true once the worker has finished, and a task polls it once per frame
// (`while (!job->done()) co_await eng::nextFrame();`), so the result is taken inside the frame
// loop. Jobs finish in the order they were submitted, one at a time: the worker frees what a
// job decoded at full size before it starts the next.
//
// Limits, so that a hostile or careless body cannot stall or exhaust the game: a JPEG of more
// than kMaxJpegScans scans is not decoded (each scan costs a pass over the picture); the size the
// picture's header declares is read first, and a picture declaring more than kMaxDeclared
// pixels on a side (or a format whose header is not read here) is not decoded at all; a
// decoded picture larger than kMaxKept on a side is scaled down to fit kMaxKept, keeping its
// aspect, while it is read. PNG and JPEG are read row by row (libpng, libjpeg), so a large
// one never exists at full size; GIFs are decoded by GifDecoder; BMP, interlaced PNG and CMYK
// JPEG go through the image library's full-size surface, read row by row from there. Each body
// is decoded as the format its header was read for and never as another. A job that did not
// decode holds a null image and a reason.
//
// Kept pictures. A picture held for the whole process (the full-screen promotions, twenty of
// which would otherwise hold some 180 MiB of pixels) comes from submitKept(). Its body is
// decoded on the worker exactly as submit() decodes it, so a body that does not decode fails
// the same way and at the same time; but the image the job holds then keeps the picture
// compressed (a PNG of the kept pixels, or the downloaded body when that is smaller) and has
// pixels only while it is in use. Its native size is the kept pixel size from the start. Its
// pixels are only ever decoded on the worker, never by the frame that asks for them: asking
// starts that decode (prepare() starts it ahead), and until it has finished the picture has no
// pixels (pixels() is empty and is asked again the next time; a frame draws nothing of it and
// never waits for the worker). Only one kept picture holds its pixels at a time: when
// another one's are decoded, the one before gives its pixels back (a reference its pixels()
// returned is then no longer valid) and decodes them again when next asked; the pixels are the
// same every time. Kept pictures are asked for, prepared and drawn on the frame thread only.
//
// Without threads (the browser build) the jobs wait in a queue on the one thread instead, and
// the frame loop runs them in slices between frames (runSlice: one slice a frame), so that a
// feed's many pictures never pile into one frame and a large picture is spread over several: a
// slice is one job's checks and header, or the next rows of its picture worth about
// kSlicePixels pixels (see Stepwise), or one whole piece of other work.

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/bitmap.h"

namespace eng {

class ImageDecoder {
 public:
  static constexpr int kMaxDeclared = 4096;
  static constexpr int kMaxKept = 2048;
  // A JPEG of more scans is refused: a picture needs a dozen at most (a progressive one), and
  // each scan is one more pass over the whole picture.
  static constexpr std::size_t kMaxJpegScans = 100;

  struct Job {
    bool done() const { return done_.load(std::memory_order_acquire); }
    // Valid once done(): the picture, or null with `why` saying what was wrong.
    ImageRef image;
    std::string why;

   private:
    friend class ImageDecoder;
    std::atomic<bool> done_{false};
  };

  // Other work that must not hold up a frame (reading a feed document) can share the worker:
  // it runs in turn with the pictures, and done() turns true once it has run. setImmediate()
  // applies to it too.
  struct Work {
    bool done() const { return done_.load(std::memory_order_acquire); }

   private:
    friend class ImageDecoder;
    std::atomic<bool> done_{false};
  };
  std::shared_ptr<const Work> submitWork(std::function<void()> work);

  // The process's decoder (its worker starts with the first job and is joined at exit).
  static ImageDecoder& shared();

  // A job whose image holds its decoded pixels.
  std::shared_ptr<const Job> submit(std::string bytes, std::string name);
  // A job whose image is a kept picture (see above).
  std::shared_ptr<const Job> submitKept(std::string bytes, std::string name);
  // While set, submit(), submitKept() and prepare() do their work at once on the calling thread,
  // and the jobs they return are already done. A recorded or replayed run sets it: the frame a
  // picture becomes ready in is then part of the run, where the worker's would depend on how
  // the threads happened to be scheduled.
  void setImmediate(bool immediate) { immediate_ = immediate; }

  // Starts decoding the pixels of a kept picture on the worker, so that its first draw finds
  // them ready. One such decode at a time: a newer request replaces an older one. Does nothing
  // for any other image, nor for a kept picture that holds its pixels.
  void prepare(const ImageRef& image);

  // The browser build: runs a slice of the oldest queued job, if any; true when one ran.
  bool runSlice();
  // Other work to be done a slice at a time in the same queue: called with a count of pixels
  // for each slice until it returns true (sliced_paint.h's painting ahead). Only the browser
  // build runs the queue.
  void queueBetweenFrames(std::function<bool(std::size_t)> work) { slices_.push_back(std::move(work)); }

  // The bytes a kept picture holds while it has no pixels; 0 for any other image.
  static std::size_t keptBytes(const Image& image);
  // The bytes a kept picture holds to decode from, whether it has its pixels or not; 0 for any
  // other image and for one that was dropped.
  std::size_t heldBytes(const ImageRef& image) const;

  // A kept picture can be dropped: it gives back its pixels and the bytes it decodes from, and
  // stays an image of the same size that has no pixels (it draws as nothing, and is drawn again
  // once it has them) until adoptKept() gives it bytes again. For holding only a bounded number
  // of a long list of pictures; the caller fetches a dropped one again when it is wanted.
  void dropKept(const ImageRef& image);
  static bool isDroppedKept(const Image& image);
  // `target` (a kept picture, dropped or not) takes the bytes of `from`, a kept picture just
  // made by submitKept(); false when either is not a kept picture.
  bool adoptKept(const ImageRef& target, const ImageRef& from);

  // One picture's decode (the same checks and work as submit()'s) done a step at a time, for a
  // thread that cannot give a whole picture to one call. The first step makes the checks and
  // reads the header; each later one reads up to `rows` more of the picture's rows (at least
  // one). A PNG or JPEG is read row by row across the steps, a GIF larger than kMaxKept is
  // shrunk row by row across them (its frame is decoded in the first step), and the formats
  // the image library reads are decoded in the first step. However the rows are split, the
  // result is the same as one whole decode's. `bytes` must outlive the decode.
  class Stepwise {
   public:
    explicit Stepwise(std::string_view bytes);
    ~Stepwise();
    Stepwise(const Stepwise&) = delete;
    Stepwise& operator=(const Stepwise&) = delete;
    // True once the decode has finished, whether it decoded or not.
    bool step(int rows);
    bool finished() const;
    // How many of the rows being read hold about `pixels` pixels (at least one).
    int rowsFor(std::size_t pixels) const;
    // Once finished: the pixels, or empty with `why` saying what was wrong; `scaled` tells
    // whether they were shrunk to fit kMaxKept.
    std::optional<Bitmap> take(std::string* why, bool* scaled = nullptr);

   private:
    struct State;
    std::unique_ptr<State> s_;
  };
  // The browser build's slice of a picture: the rows holding about this many pixels (a count,
  // so the frame a picture is ready in does not depend on how fast the machine is).
  static constexpr std::size_t kSlicePixels = std::size_t(1) << 18;

  // The same work as submit() on the calling thread (tools and tests).
  static ImageRef decodeNow(const std::string& bytes, const std::string& name, std::string* why = nullptr);

  struct Size {
    int width{0}, height{0};
  };
  // The pixel size the body's header declares, for the formats above, read the way the decoder
  // reads it (for a GIF, its first frame's size); empty when unknown.
  static std::optional<Size> declaredSize(const std::string& bytes);

  ~ImageDecoder();

 private:
  ImageDecoder() = default;
  struct Worker;
  struct Kept;
  struct KeptPainter;
  struct Prepared;
  Bitmap paintKept(const std::weak_ptr<const Image>& self, const std::shared_ptr<const Kept>& kept);
  void prepareKept(const std::shared_ptr<const Kept>& kept);
  // `work` runs a slice of itself sized by the pixels it is given and tells whether it finished.
  void enqueue(std::function<bool(std::size_t)> work);

  std::unique_ptr<Worker> worker_;
  std::deque<std::function<bool(std::size_t)>> slices_;  // the browser build's queue (no worker thread)
  bool immediate_{false};
  // The kept picture holding its pixels (with what it decodes from again once it gives them
  // back), and the decode of the one prepared next.
  std::weak_ptr<const Image> inUse_;
  std::shared_ptr<const Kept> inUseKept_;
  std::shared_ptr<Prepared> prepared_;
};

}  // namespace eng
