#include "platform/net/web_client.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>

#include "platform/log/log.h"

namespace eng {

namespace {

std::shared_ptr<const Image> toImage(SDL_Surface* loaded, const std::string& name) {
  if (loaded == nullptr) return nullptr;
  // RGBA32 is the byte-order format (R, G, B, A in memory) that Bitmap stores; converting
  // also turns a palette's colour key into alpha.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) return nullptr;

  Bitmap bmp(rgba->w, rgba->h);
  if (!bmp.empty() && SDL_LockSurface(rgba) == 0) {
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y) {
      // Copied row by row because pitch, the distance between row starts, may exceed width * 4.
      std::memcpy(bmp.pixel(0, y), src + static_cast<std::size_t>(y) * rgba->pitch, row);
    }
    SDL_UnlockSurface(rgba);
  } else {
    bmp = Bitmap{};
  }
  SDL_FreeSurface(rgba);
  if (bmp.empty()) return nullptr;
  return makeImage(name, std::move(bmp));
}

SDL_RWops* readerOf(const std::string& bytes) {
  // SDL takes the size as an int, so a larger one would not survive the cast.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
  // The stream reads the string's memory without copying it, so bytes must outlive the stream.
  return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace

void takeBody(WebResponse& r, WebKind kind) {
  if (r.status >= 400) {
    r.error = "HTTP " + std::to_string(r.status);
  } else if (kind == WebKind::Image) {
    r.image = decodeImage(r.body, r.url);
    if (!r.image) r.error = "could not decode image";
  }
}

void settleResponse(WebResponse& r) {
  r.ok = r.error.empty();
  // A failed request is an outcome its caller handles (a missing feed only leaves promotions
  // off): it belongs in the log file, not on the player's terminal.
  if (!r.ok) logInfo("web: GET " + r.url + " failed: " + r.error);
}

std::shared_ptr<const Image> decodeImage(const std::string& bytes, const std::string& name) {
  SDL_RWops* rw = readerOf(bytes);
  if (rw == nullptr) return nullptr;
  return toImage(IMG_Load_RW(rw, /*freesrc=*/1), name);
}

std::shared_ptr<const Image> decodeImage(const std::string& bytes, const std::string& name, PictureFormat format) {
  SDL_RWops* rw = readerOf(bytes);
  if (rw == nullptr) return nullptr;
  SDL_Surface* loaded = nullptr;
  switch (format) {
    case PictureFormat::Png: loaded = IMG_LoadPNG_RW(rw); break;
    case PictureFormat::Jpeg: loaded = IMG_LoadJPG_RW(rw); break;
    case PictureFormat::Bmp: loaded = IMG_LoadBMP_RW(rw); break;
  }
  // These loaders leave the stream open, whereas freesrc=1 in the other overload closes it.
  SDL_RWclose(rw);
  return toImage(loaded, name);
}

}  // namespace eng
