#pragma once
// Web requests: HTTP(S) GET of a text or an image. Requests never block: the engine calls
// pump() once per frame from the frame loop, which advances transfers and runs the
// callbacks of those that finished, on the engine thread. A response carries its own data
// (the world may have moved on by the time it arrives).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/bitmap.h"

namespace eng {

enum class WebKind { Text, Image };

struct WebResponse {
  std::string url;
  bool ok{false};
  long status{0};           // HTTP status, 0 when no response arrived
  std::string error;        // empty when ok; otherwise a short human-readable reason
  std::string body;         // the raw body (Text and Image)
  std::shared_ptr<const Image> image;  // decoded body for WebKind::Image when ok
};

struct WebSettings {
  long connectTimeoutMs{10000};
  long totalTimeoutMs{30000};
  std::size_t maxBodyBytes{8u << 20};
  std::string userAgent{};  // the application's own, handed in by it; empty sends none
};

using RequestId = std::uint64_t;

class WebClient {
 public:
  // The response is handed over: a body of several MiB is moved to its reader, not copied.
  using Callback = std::function<void(WebResponse)>;
  virtual ~WebClient() = default;
  // Starts a GET; the callback runs from a later pump(), exactly once (unless cancelled).
  virtual RequestId get(const std::string& url, WebKind kind, Callback done) = 0;
  virtual void cancel(RequestId id) = 0;
  virtual void pump() = 0;
  virtual std::size_t pending() const = 0;
};

// libcurl multi interface; http and https only (redirects too), TLS verified, body capped.
std::unique_ptr<WebClient> makeCurlWebClient(WebSettings settings = {});

// What every back-end makes of a transfer that ended, so that they answer alike. takeBody: for a
// body that arrived in full (`r.body`, `r.status` set, `r.error` empty), a status from 400 on is
// the error "HTTP <status>", and an Image request's body is decoded (or "could not decode image").
// settleResponse: sets `r.ok` from `r.error`, and puts a failure in the log.
void takeBody(WebResponse& r, WebKind kind);
void settleResponse(WebResponse& r);

// Decodes PNG/JPEG bytes into an image (native size = pixel size). Null on failure.
std::shared_ptr<const Image> decodeImage(const std::string& bytes, const std::string& name);
// The same, as that one format only. Left to itself the image library takes bytes that fail its
// check for the format they start like for any other format they happen to contain (a "<svg"
// anywhere in the first kilobytes makes them a drawing of whatever size it names), so a caller
// that has read the size from the header says which format it read.
enum class PictureFormat { Png, Jpeg, Bmp };
std::shared_ptr<const Image> decodeImage(const std::string& bytes, const std::string& name, PictureFormat format);

}  // namespace eng
