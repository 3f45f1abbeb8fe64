#pragma once
// Decoding downloaded pictures (PNG, JPEG, GIF, BMP) off the frame loop.
//
// submit() hands the bytes to one worker thread and returns a job at once; the job's done()
// turns true once the worker has finished, and a task polls it once per frame
// (`while (!job->done()) co_await eng::nextFrame();`), so the result is taken inside the frame
// loop. Jobs finish in the order they were submitted.
//
// Limits, so that a hostile or careless body cannot stall or exhaust the game: the size the
// picture's header declares is read first, and a picture declaring more than kMaxDeclared
// pixels on a side (or a format whose header is not read here) is not decoded at all; a
// decoded picture larger than kMaxKept on a side is scaled down to fit kMaxKept, keeping its
// aspect. A job that did not decode holds a null image and a reason. GIFs are decoded by
// GifDecoder, the other formats by the image library, each as the format its header was read
// for and never as another.

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/bitmap.h"

namespace eng {

class ImageDecoder {
 public:
  static constexpr int kMaxDeclared = 4096;
  static constexpr int kMaxKept = 2048;

  struct Job {
    bool done() const { return done_.load(std::memory_order_acquire); }
    // Valid once done(): the picture, or null with `why` saying what was wrong.
    ImageRef image;
    std::string why;

   private:
    friend class ImageDecoder;
    std::atomic<bool> done_{false};
  };

  // The process's decoder (its worker starts with the first job and is joined at exit).
  static ImageDecoder& shared();

  std::shared_ptr<const Job> submit(std::string bytes, std::string name);
  // While set, submit() decodes at once on the calling thread and returns a job that is already
  // done. A recorded or replayed run sets it: the frame a picture becomes ready in is then part
  // of the run, where the worker's would depend on how the threads happened to be scheduled.
  void setImmediate(bool immediate) { immediate_ = immediate; }

  // The same work on the calling thread (tools and tests).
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
  std::unique_ptr<Worker> worker_;
  bool immediate_{false};
};

}  // namespace eng
