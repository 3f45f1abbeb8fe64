#include "platform/render/sdl_renderer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <tuple>
#include <cstdlib>
#include <list>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "platform/log/log.h"
#include "platform/render/font_lookup.h"
#include "platform/render/text_wrap.h"

namespace eng {

namespace {
constexpr std::uint64_t kEvictAfterFrames = 600;
// Whether the GPU path draws large pictures shown at another size from the textures it has
// (Impl::gpuStandIn) rather than stretching an exact copy on the CPU for every size: in the
// browser, where the stretch runs on the page's one thread. The desktop keeps its copies.
#ifdef __EMSCRIPTEN__
constexpr bool kGpuStandIns = true;
#else
constexpr bool kGpuStandIns = false;
#endif
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;
}  // namespace

struct SdlRenderer::Impl {
  SDL_Renderer* r{nullptr};
  SDL_Surface* surface{nullptr};  // off-screen target, owned
  SDL_Window* window{nullptr};    // set when SDL's software renderer draws into the window surface
  std::vector<SDL_Rect> updates;  // the regions of a partial present
  std::uint64_t frame{0};
  struct Tex {
    SDL_Texture* t{nullptr};
    std::uint64_t lastUsed{0};
    int w{0}, h{0};
    bool opaque{false};
    SDL_Rect core{0, 0, 0, 0};  // a fully opaque inner rectangle of a large translucent image
    int ownW{0}, ownH{0};       // of a scaled copy: the size of the picture it was made from
  };
  std::unordered_map<std::uint64_t, Tex> images;
  struct TextKey {
    std::string text;
    int px;
    bool bold;
    bool operator<(const TextKey& o) const {
      return std::tie(px, bold, text) < std::tie(o.px, o.bold, o.text);
    }
  };
  std::map<TextKey, Tex> texts;
  // Line breaks of wrapped texts by text, size, weight and whole-pixel width.
  struct WrapKey {
    std::string text;
    int px;
    bool bold;
    int width;
    bool operator<(const WrapKey& o) const {
      return std::tie(px, bold, width, text) < std::tie(o.px, o.bold, o.width, o.text);
    }
  };
  struct Wrapped {
    std::vector<std::string> lines;
    std::uint64_t lastUsed{0};
  };
  std::map<WrapKey, Wrapped> wraps;
  std::vector<std::string> unwrapped;  // the lines of the last unwrapped text
  // Large images shown at another size than they were painted (a background stretched to cover
  // a wide window): scaled once, then copied 1:1 every frame.
  // Keyed by image, shown size and source rectangle (x, y, w, h; all 0 for the whole image).
  std::map<std::tuple<std::uint64_t, int, int, int, int, int, int>, Tex> scaled;
  // GPU path (drawImage): the last frame each large picture was asked for at each size, and the
  // pictures last drawn from a stand-in (marked pending, so that the next frame draws them again).
  std::map<std::tuple<std::uint64_t, int, int>, std::uint64_t> asked;
  std::unordered_set<std::uint64_t> standIns;
  std::map<std::pair<int, bool>, TTF_Font*> fonts;
  std::vector<FontFace> regularFaces, boldFaces;  // font_lookup.h, best first
  bool ttfReady{false};

  ~Impl() {
    for (auto& [k, t] : images) SDL_DestroyTexture(t.t);
    for (auto& [k, t] : texts) SDL_DestroyTexture(t.t);
    for (auto& [k, t] : scaled) SDL_DestroyTexture(t.t);
    for (auto& [k, f] : fonts) TTF_CloseFont(f);
    if (r) SDL_DestroyRenderer(r);
    if (surface) SDL_FreeSurface(surface);
    if (ttfReady) TTF_Quit();
  }

  void initText() {
    if (TTF_Init() != 0) {
      logWarn(std::string("text disabled: ") + TTF_GetError());
      return;
    }
    ttfReady = true;
    TextFonts found = findTextFonts();
    regularFaces = std::move(found.regular);
    boldFaces = std::move(found.bold);
    if (regularFaces.empty()) {
      logWarn("fontconfig knows no scalable font with Latin letters; text will not be drawn (install fonts-dejavu-core)");
      return;
    }
    if (regularFaces.front().family.rfind("DejaVu", 0) != 0)
      logInfo("DejaVu Sans is not installed; text is drawn in " + regularFaces.front().family + " (" +
              regularFaces.front().file + ")");
  }

  // The first face of the weight that opens at this size (a listed file may be unreadable or
  // not a font after all), the regular faces standing in for missing bold ones.
  TTF_Font* openFont(int px, bool bold) {
    for (const std::vector<FontFace>* faces : {bold ? &boldFaces : &regularFaces, &regularFaces}) {
      for (const FontFace& face : *faces) {
        TTF_Font* f = TTF_OpenFontIndex(face.file.c_str(), px, face.index);
        if (!f) continue;
        if (bold && (face.embolden || faces == &regularFaces)) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
        return f;
      }
    }
    return nullptr;
  }

  TTF_Font* font(int px, bool bold) {
    if (!ttfReady) return nullptr;
    auto key = std::make_pair(px, bold);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    TTF_Font* f = openFont(px, bold);
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts[key] = f;
    return f;
  }

  bool softwareTarget() const { return surface || window; }

  // The most recently drawn scaled copy of a picture (any size), if it has one.
  Tex* anyScaledCopy(std::uint64_t id) {
    Tex* best = nullptr;
    for (auto o = scaled.lower_bound(std::make_tuple(id, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN));
         o != scaled.end() && std::get<0>(o->first) == id; ++o)
      if (std::get<3>(o->first) == 0 && std::get<5>(o->first) == 0 && (!best || o->second.lastUsed > best->lastUsed))
        best = &o->second;
    return best;
  }

  // On the GPU, the texture to draw a large picture from at w x h pixels, scaled by the GPU, in
  // place of its exact scaled copy; null where the exact copy is to be drawn (made if missing).
  // A copy costs a stretch on the CPU: tens of milliseconds for a screenful at a phone's pixel
  // count. So a picture shown near its own size or larger is always drawn from its own texture
  // (the GPU's linear filter is the stretch's), and one shown smaller gets its copy only once its
  // size holds for a frame: while it animates (a dialog growing in) each frame draws a texture it
  // has already, and the frame after it stops, forced by the pending mark, draws the exact copy.
  Tex* gpuStandIn(const Image& img, int w, int h, int ownW, int ownH) {
    constexpr float kNear = 0.75f;
    std::uint64_t& last = asked[std::make_tuple(img.id, w, h)];
    const bool settled = last != 0 && last + 1 >= frame;
    last = frame;
    Tex* t = nullptr;
    if (w >= ownW * kNear && h >= ownH * kNear) {
      t = image(img);
      if (t) drawnExactly(img);
      return t;
    }
    if (scaled.count(std::make_tuple(img.id, w, h, 0, 0, 0, 0)) || settled) {
      drawnExactly(img);
      return nullptr;
    }
    t = cachedImage(img);
    if (!t) t = anyScaledCopy(img.id);
    if (!t) return nullptr;  // its first appearance: the exact copy at once
    t->lastUsed = frame;
    img.pixelsPending = true;
    standIns.insert(img.id);
    return t;
  }
  void drawnExactly(const Image& img) {
    if (auto it = standIns.find(img.id); it != standIns.end()) {
      img.pixelsPending = false;
      standIns.erase(it);
    }
  }

  // The texture of a picture at its own size, if it has one already.
  Tex* cachedImage(const Image& img) {
    auto it = images.find(img.id);
    return it == images.end() ? nullptr : &it->second;
  }

  // A picture's own size in pixels, read from a texture made from it where there is one: a kept
  // promotion that has handed its pixels back would otherwise be decoded again just to say how
  // large it is. {0, 0} for a picture without pixels.
  std::pair<int, int> ownSize(const Image& img) {
    if (const Tex* t = cachedImage(img)) return {t->w, t->h};
    if (auto o = scaled.lower_bound(std::make_tuple(img.id, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN));
        o != scaled.end() && std::get<0>(o->first) == img.id)
      return {o->second.ownW, o->second.ownH};
    const Bitmap& bmp = img.pixels();
    if (bmp.empty()) return {0, 0};
    return {bmp.width, bmp.height};
  }

  // Opaque images (boards, backgrounds) are copied rather than blended: far cheaper on the
  // software renderer, and the same picture.
  static bool allOpaque(const Bitmap& bmp) {
    for (std::size_t i = 3; i < bmp.rgba.size(); i += 4)
      if (bmp.rgba[i] != 255) return false;
    return true;
  }

  Tex* image(const Image& img) {
    auto it = images.find(img.id);
    if (it == images.end()) {
      const Bitmap& bmp = img.pixels();
      if (bmp.empty()) return nullptr;
      // Software textures are kept in the frame's own pixel order (ARGB), so that drawing never
      // converts: the software renderer's converting blitters are several times slower than its
      // copies. A GPU samples any order alike, so there the bitmap's own bytes go up as they are.
      const bool soft = softwareTarget();
      const Uint32 format = soft ? kTextureFormat : static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32);
      SDL_Texture* t = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STATIC, bmp.width, bmp.height);
      if (!t) {
        logWarn(std::string("texture upload failed: ") + SDL_GetError());
        return nullptr;
      }
      if (soft) {
        std::vector<std::uint8_t> argb(bmp.rgba.size());
        SDL_ConvertPixels(bmp.width, bmp.height, SDL_PIXELFORMAT_RGBA32, bmp.rgba.data(), bmp.width * 4, kTextureFormat,
                          argb.data(), bmp.width * 4);
        SDL_UpdateTexture(t, nullptr, argb.data(), bmp.width * 4);
      } else {
        SDL_UpdateTexture(t, nullptr, bmp.rgba.data(), bmp.width * 4);
      }
      const bool opaque = allOpaque(bmp);
      SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      // The opaque core saves blending, which only the software renderer pays for.
      const SDL_Rect core = opaque || !soft ? SDL_Rect{} : opaqueCore(bmp);
      it = images.emplace(img.id, Tex{t, frame, bmp.width, bmp.height, opaque, core}).first;
    }
    it->second.lastUsed = frame;
    return &it->second;
  }

  // Large art such as a board with its soft shadow is opaque but for a border. Its opaque core
  // can be copied instead of blended, which is what the software renderer spends most on.
  static SDL_Rect opaqueCore(const Bitmap& b) {
    constexpr int kMinArea = 100000;
    if (b.width * b.height < kMinArea) return {};
    const auto opaqueAt = [&](int x, int y) { return b.pixel(x, y)[3] == 255; };
    const int cx = b.width / 2, cy = b.height / 2;
    if (!opaqueAt(cx, cy)) return {};
    int l = cx, r = cx, t = cy, btm = cy;
    while (l > 0 && opaqueAt(l - 1, cy)) --l;
    while (r + 1 < b.width && opaqueAt(r + 1, cy)) ++r;
    while (t > 0 && opaqueAt(cx, t - 1)) --t;
    while (btm + 1 < b.height && opaqueAt(cx, btm + 1)) ++btm;
    // Shrink past rounded corners until every pixel inside is opaque.
    for (int inset = 0; inset < 64; inset += 2) {
      const int x0 = l + inset, x1 = r - inset, y0 = t + inset, y1 = btm - inset;
      if (x1 - x0 < 16 || y1 - y0 < 16) return {};
      bool all = true;
      for (int y = y0; y <= y1 && all; ++y)
        for (int x = x0; x <= x1 && all; ++x) all = opaqueAt(x, y);
      if (all) return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }
    return {};
  }

  // A copy of the picture (or of `part` of it) scaled to w x h; made from its pixels, without its
  // full-size texture, which a picture only ever drawn smaller (a promotion as large as the
  // decoder keeps, shown in the banner strip) never needs.
  Tex* scaledImage(const Image& img, int w, int h, const SDL_Rect* part = nullptr) {
    const SDL_Rect p = part ? *part : SDL_Rect{0, 0, 0, 0};
    auto key = std::make_tuple(img.id, w, h, p.x, p.y, p.w, p.h);
    auto it = scaled.find(key);
    if (it == scaled.end()) {
      // A picture whose shown size changes every frame (a panel popping up, a pulsing ring)
      // would otherwise leave a copy per size until they age out: keep only the sizes of this
      // picture drawn in this frame.
      for (auto o = scaled.lower_bound(std::make_tuple(img.id, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN));
           o != scaled.end() && std::get<0>(o->first) == img.id;) {
        if (o->second.lastUsed < frame) {
          SDL_DestroyTexture(o->second.t);
          o = scaled.erase(o);
        } else {
          ++o;
        }
      }
      const Bitmap& bmp = img.pixels();
      if (bmp.empty()) return nullptr;
      const bool opaque = allOpaque(bmp);
      SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(bmp.rgba.data()), bmp.width,
                                                            bmp.height, 32, bmp.width * 4, SDL_PIXELFORMAT_RGBA32);
      SDL_Surface* dst = src ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32) : nullptr;
      SDL_Surface* native = nullptr;
      SDL_Texture* t = nullptr;
      if (dst) {
        SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
        if (SDL_SoftStretchLinear(src, part, dst, nullptr) != 0) SDL_BlitScaled(src, part, dst, nullptr);
        if (softwareTarget()) {
          native = SDL_ConvertSurfaceFormat(dst, kTextureFormat, 0);
          t = native ? SDL_CreateTextureFromSurface(r, native) : nullptr;
        } else {
          t = SDL_CreateTextureFromSurface(r, dst);
        }
      }
      if (src) SDL_FreeSurface(src);
      if (dst) SDL_FreeSurface(dst);
      if (native) SDL_FreeSurface(native);
      if (!t) return nullptr;
      SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      it = scaled.emplace(key, Tex{t, frame, w, h, opaque, SDL_Rect{}, bmp.width, bmp.height}).first;
    }
    it->second.lastUsed = frame;
    return &it->second;
  }

  Tex* textLine(const std::string& line, int px, bool bold) {
    TextKey key{line, px, bold};
    auto it = texts.find(key);
    if (it == texts.end()) {
      TTF_Font* f = font(px, bold);
      if (!f) return nullptr;
      SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255});
      if (!s) return nullptr;
      SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
      Tex tex{t, frame, s->w, s->h};
      SDL_FreeSurface(s);
      if (!t) return nullptr;
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      it = texts.emplace(std::move(key), tex).first;
    }
    it->second.lastUsed = frame;
    return &it->second;
  }
};

SdlRenderer::SdlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

#ifdef __EMSCRIPTEN__
namespace {
// The GPU renderer compiles the shaders of a kind of draw when it is first made: in the browser
// (WebGL, often a software GPU) that is milliseconds each, in the first frame. Made here once,
// into a frame that is cleared and never shown: fills, and textures in both pixel orders (the
// pictures' and the text's).
void warmUpShaders(SDL_Renderer* r) {
  SDL_Rect one{0, 0, 1, 1};
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderFillRect(r, &one);
  for (const Uint32 format : {static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32), static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888)}) {
    SDL_Texture* t = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!t) continue;
    const Uint32 pixel = 0;
    SDL_UpdateTexture(t, nullptr, &pixel, 4);
    SDL_RenderCopy(r, t, nullptr, &one);
    SDL_RenderFlush(r);
    SDL_DestroyTexture(t);
  }
  SDL_SetRenderDrawColor(r, 0, 0, 0, 0);  // the page shows through until the first frame
  SDL_RenderClear(r);
  SDL_RenderFlush(r);
}
}  // namespace
#endif

std::unique_ptr<SdlRenderer> SdlRenderer::finishSetup(std::unique_ptr<Impl> impl) {
  SDL_SetRenderDrawBlendMode(impl->r, SDL_BLENDMODE_BLEND);
#ifdef __EMSCRIPTEN__
  warmUpShaders(impl->r);
#endif
  impl->initText();
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
}
SdlRenderer::~SdlRenderer() = default;

bool SdlRenderer::openGlIsSoftware() {
  if (const char* s = std::getenv("LIBGL_ALWAYS_SOFTWARE"); s && *s && std::strcmp(s, "0") != 0) return true;
  SDL_Window* w = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!w) return true;  // no OpenGL at all: software it is
  bool software = true;
  if (SDL_GLContext ctx = SDL_GL_CreateContext(w)) {
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"))) {
      const unsigned char* name = get(kGlRenderer);
      std::string n = name ? reinterpret_cast<const char*>(name) : "";
      std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      software = n.empty() || n.find("llvmpipe") != std::string::npos || n.find("softpipe") != std::string::npos ||
                 n.find("swrast") != std::string::npos || n.find("software") != std::string::npos;
    }
    SDL_GL_DeleteContext(ctx);
  }
  SDL_DestroyWindow(w);
  return software;
}

std::unique_ptr<SdlRenderer> SdlRenderer::forWindow(SDL_Window* window, bool software) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  auto impl = std::make_unique<Impl>();
  if (!software) impl->r = SDL_CreateRenderer(window, -1, 0);
  // SDL would show a software window surface through an OpenGL texture of the whole frame,
  // which on a software rasteriser costs more than the drawing; X11's own shared-memory copy of
  // the changed rectangles is what we want.
  if (!impl->r) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!impl->r) impl->r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!impl->r) {
    logError(std::string("cannot create a renderer: ") + SDL_GetError());
    return nullptr;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(impl->r, &info);
  if (info.flags & SDL_RENDERER_SOFTWARE) impl->window = window;
  logInfo(std::string("renderer: ") + (info.name ? info.name : "?"));
  return finishSetup(std::move(impl));
}

std::unique_ptr<SdlRenderer> SdlRenderer::offscreen(int width, int height) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  auto impl = std::make_unique<Impl>();
  impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!impl->surface) {
    logError(std::string("cannot create an off-screen frame: ") + SDL_GetError());
    return nullptr;
  }
  impl->r = SDL_CreateSoftwareRenderer(impl->surface);
  if (!impl->r) {
    logError(std::string("cannot create the software renderer: ") + SDL_GetError());
    return nullptr;
  }
  return finishSetup(std::move(impl));
}

int SdlRenderer::width() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(impl_->r, &w, &h);
  return w;
}
int SdlRenderer::height() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(impl_->r, &w, &h);
  return h;
}

std::string SdlRenderer::driverName() const {
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(impl_->r, &info);
  return info.name ? info.name : "?";
}

static Uint8 to8(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

void SdlRenderer::beginFrame(Color c) {
  ++impl_->frame;
  resetClip();  // a clear is clipped too
  SDL_SetRenderDrawColor(impl_->r, to8(c.r), to8(c.g), to8(c.b), 255);
  SDL_RenderClear(impl_->r);
}

void SdlRenderer::applyClip(const Rect* c) {
  if (!c) {
    SDL_RenderSetClipRect(impl_->r, nullptr);
    return;
  }
  // An empty rectangle would switch SDL's clipping off; clippedAway() stops those draws instead.
  const SDL_Rect r{static_cast<int>(c->x), static_cast<int>(c->y), static_cast<int>(c->w), static_cast<int>(c->h)};
  if (r.w > 0 && r.h > 0) SDL_RenderSetClipRect(impl_->r, &r);
}

void SdlRenderer::drawImage(const Image& image, const Rect& dst, float rotationDeg, Color tint, const Rect& src) {
  if (dst.w <= 0 || dst.h <= 0 || tint.a <= 0 || clippedAway()) return;
  const auto [ownW, ownH] = impl_->ownSize(image);
  if (ownW <= 0 || ownH <= 0) return;
  // Art is painted at the size it is shown: snap to whole pixels so that the renderer copies
  // it 1:1 (the software renderer's scaling path is several times slower, and blurs).
  SDL_FRect d{std::round(dst.x), std::round(dst.y), dst.w, dst.h};
  const bool whole = src.w <= 0 || src.h <= 0;
  if (whole && std::fabs(d.w - ownW) < 1.0f && std::fabs(d.h - ownH) < 1.0f) {
    d.w = static_cast<float>(ownW);
    d.h = static_cast<float>(ownH);
  } else if (std::fabs(rotationDeg) < 0.01f &&
             ((software() && (whole || std::fabs(d.w - src.w) >= 1.0f || std::fabs(d.h - src.h) >= 1.0f)) ||
              (whole && d.w * d.h > 200000.0f))) {
    // Scaled once to the whole-pixel size it is shown at, then copied 1:1. For large art that is
    // far cheaper than scaling every frame; on the software renderer every scaled picture goes
    // this way, because SDL's scaling samples differently when a clip cuts the picture, and a
    // region redrawn under a clip must give exactly the pixels of the whole frame.
    const int w = static_cast<int>(std::lround(d.w)), h = static_cast<int>(std::lround(d.h));
    const SDL_Rect part{static_cast<int>(src.x), static_cast<int>(src.y), static_cast<int>(src.w),
                        static_cast<int>(src.h)};
    if (w <= 0 || h <= 0) return;
    if (kGpuStandIns && whole && !software()) {
      if (Impl::Tex* t = impl_->gpuStandIn(image, w, h, ownW, ownH)) {
        d.w = static_cast<float>(w);
        d.h = static_cast<float>(h);
        SDL_SetTextureColorMod(t->t, to8(tint.r), to8(tint.g), to8(tint.b));
        SDL_SetTextureAlphaMod(t->t, to8(tint.a));
        SDL_SetTextureBlendMode(t->t, t->opaque && tint.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderCopyF(impl_->r, t->t, nullptr, &d);
        return;
      }
    }
    if (Impl::Tex* st = impl_->scaledImage(image, w, h, whole ? nullptr : &part)) {
      d.w = static_cast<float>(w);
      d.h = static_cast<float>(h);
      SDL_SetTextureColorMod(st->t, to8(tint.r), to8(tint.g), to8(tint.b));
      SDL_SetTextureAlphaMod(st->t, to8(tint.a));
      if (st->opaque) SDL_SetTextureBlendMode(st->t, tint.a < 1 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      SDL_RenderCopyF(impl_->r, st->t, nullptr, &d);
      return;
    }
  }
  Impl::Tex* t = impl_->image(image);
  if (!t) return;
  SDL_SetTextureColorMod(t->t, to8(tint.r), to8(tint.g), to8(tint.b));
  SDL_SetTextureAlphaMod(t->t, to8(tint.a));
  if (t->opaque) SDL_SetTextureBlendMode(t->t, tint.a < 1 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_Rect s{static_cast<int>(src.x), static_cast<int>(src.y), static_cast<int>(src.w), static_cast<int>(src.h)};
  const SDL_Rect* sp = (src.w > 0 && src.h > 0) ? &s : nullptr;
  const bool oneToOne = !sp && std::fabs(rotationDeg) < 0.01f && d.w == t->w && d.h == t->h;
  if (oneToOne && t->core.w > 0 && tint.a >= 1) {
    // The opaque core is copied, the border around it blended: the same picture, drawn cheaper.
    const SDL_Rect c = t->core;
    const SDL_Rect parts[5] = {c,
                               {0, 0, t->w, c.y},
                               {0, c.y + c.h, t->w, t->h - c.y - c.h},
                               {0, c.y, c.x, c.h},
                               {c.x + c.w, c.y, t->w - c.x - c.w, c.h}};
    for (int i = 0; i < 5; ++i) {
      const SDL_Rect& pr = parts[i];
      if (pr.w <= 0 || pr.h <= 0) continue;
      SDL_SetTextureBlendMode(t->t, i == 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      const SDL_FRect pd{d.x + pr.x, d.y + pr.y, static_cast<float>(pr.w), static_cast<float>(pr.h)};
      SDL_RenderCopyF(impl_->r, t->t, &pr, &pd);
    }
    return;
  }
  if (t->core.w > 0) SDL_SetTextureBlendMode(t->t, SDL_BLENDMODE_BLEND);
  if (std::fabs(rotationDeg) < 0.01f)
    SDL_RenderCopyF(impl_->r, t->t, sp, &d);
  else
    SDL_RenderCopyExF(impl_->r, t->t, sp, &d, rotationDeg, nullptr, SDL_FLIP_NONE);
}

void SdlRenderer::addImage(const Image& image, const Rect& dst, float rotationDeg, Color tint, const Rect& src) {
  if (dst.w <= 0 || dst.h <= 0 || tint.a <= 0 || clippedAway()) return;
  Impl::Tex* t = impl_->image(image);
  if (!t) return;
  SDL_SetTextureColorMod(t->t, to8(tint.r), to8(tint.g), to8(tint.b));
  SDL_SetTextureAlphaMod(t->t, to8(tint.a));
  SDL_SetTextureBlendMode(t->t, SDL_BLENDMODE_ADD);
  const SDL_FRect d{std::round(dst.x), std::round(dst.y), dst.w, dst.h};
  SDL_Rect s{static_cast<int>(src.x), static_cast<int>(src.y), static_cast<int>(src.w), static_cast<int>(src.h)};
  const SDL_Rect* sp = (src.w > 0 && src.h > 0) ? &s : nullptr;
  if (std::fabs(rotationDeg) < 0.01f)
    SDL_RenderCopyF(impl_->r, t->t, sp, &d);
  else
    SDL_RenderCopyExF(impl_->r, t->t, sp, &d, rotationDeg, nullptr, SDL_FLIP_NONE);
  // drawImage sets the blend mode it needs on every call; leave the usual one behind anyway.
  SDL_SetTextureBlendMode(t->t, t->opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

void SdlRenderer::fillRect(const Rect& dst, Color c) {
  if (clippedAway()) return;
  SDL_SetRenderDrawColor(impl_->r, to8(c.r), to8(c.g), to8(c.b), to8(c.a));
  const SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
  SDL_RenderFillRectF(impl_->r, &d);
}

float SdlRenderer::measureLine(const std::string& line, const TextStyle& style) {
  const int px = std::max(1, static_cast<int>(std::lround(style.pixelSize)));
  TTF_Font* f = impl_->font(px, style.bold);
  if (!f || line.empty()) return 0;
  int w = 0, h = 0;
  TTF_SizeUTF8(f, line.c_str(), &w, &h);
  return static_cast<float>(w);
}

const std::vector<std::string>& SdlRenderer::linesOf(const std::string& text, const TextStyle& style) {
  if (style.wrapWidth <= 0) {
    impl_->unwrapped = wrapText(text, 0, {});
    return impl_->unwrapped;
  }
  const int px = std::max(1, static_cast<int>(std::lround(style.pixelSize)));
  TextStyle st = style;
  st.wrapWidth = std::max(1.0f, std::floor(style.wrapWidth));
  Impl::WrapKey key{text, px, style.bold, static_cast<int>(st.wrapWidth)};
  auto it = impl_->wraps.find(key);
  if (it == impl_->wraps.end()) it = impl_->wraps.emplace(std::move(key), Impl::Wrapped{layoutLines(text, st)}).first;
  it->second.lastUsed = impl_->frame;
  return it->second.lines;
}

Vec2 SdlRenderer::measureText(const std::string& text, const TextStyle& style) {
  const int px = std::max(1, static_cast<int>(std::lround(style.pixelSize)));
  TTF_Font* f = impl_->font(px, style.bold);
  if (!f) return {0, 0};
  float w = 0;
  const auto& lines = linesOf(text, style);
  for (const auto& l : lines) w = std::max(w, measureLine(l, style));
  const float lineH = static_cast<float>(TTF_FontLineSkip(f));
  return {w, lineH + lineH * style.lineSpacing * static_cast<float>(lines.size() - 1)};
}

void SdlRenderer::drawText(const std::string& text, const TextStyle& style, const Rect& box, Color color) {
  if (clippedAway()) return;
  const int px = std::max(1, static_cast<int>(std::lround(style.pixelSize)));
  TTF_Font* f = impl_->font(px, style.bold);
  if (!f) return;
  const auto& lines = linesOf(text, style);
  const float lineH = static_cast<float>(TTF_FontLineSkip(f));
  const float advance = lineH * style.lineSpacing;
  const float blockH = lineH + advance * static_cast<float>(lines.size() - 1);
  float y = box.y + (box.h - blockH) / 2;
  if (style.verticalAlign == TextVAlign::Top) y = box.y;
  if (style.verticalAlign == TextVAlign::Bottom) y = box.y + box.h - blockH;
  for (const auto& l : lines) {
    if (!l.empty()) {
      Impl::Tex* t = impl_->textLine(l, px, style.bold);
      if (t) {
        float x = box.x;
        if (style.align == TextAlign::Center) x = box.x + (box.w - t->w) / 2;
        if (style.align == TextAlign::Right) x = box.x + box.w - t->w;
        SDL_SetTextureColorMod(t->t, to8(color.r), to8(color.g), to8(color.b));
        SDL_SetTextureAlphaMod(t->t, to8(color.a));
        const SDL_FRect d{std::round(x), std::round(y), static_cast<float>(t->w), static_cast<float>(t->h)};
        SDL_RenderCopyF(impl_->r, t->t, nullptr, &d);
      }
    }
    y += advance;
  }
}

void SdlRenderer::present() {
  SDL_RenderPresent(impl_->r);
  if (impl_->frame % 120 == 0) collectGarbage();
}

std::size_t SdlRenderer::imageTextureBytes() const {
  std::size_t bytes = 0;
  for (const auto& [id, t] : impl_->images) bytes += std::size_t(t.w) * t.h * 4;
  for (const auto& [key, t] : impl_->scaled) bytes += std::size_t(t.w) * t.h * 4;
  return bytes;
}

bool SdlRenderer::keepsFrame() const { return software(); }
bool SdlRenderer::software() const { return impl_->surface || impl_->window; }

void SdlRenderer::beginPartialFrame() {
  ++impl_->frame;
  resetClip();
}

void SdlRenderer::presentRegions(const std::vector<Rect>& regions) {
  if (!impl_->window) {
    // Off-screen, the frame is the surface itself; through OpenGL, the whole frame is shown.
    if (impl_->surface) SDL_RenderFlush(impl_->r); else SDL_RenderPresent(impl_->r);
  } else {
    SDL_RenderFlush(impl_->r);
    impl_->updates.clear();
    for (const Rect& r : regions)
      impl_->updates.push_back(
          {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)});
    if (SDL_UpdateWindowSurfaceRects(impl_->window, impl_->updates.data(), static_cast<int>(impl_->updates.size())) !=
        0)
      SDL_RenderPresent(impl_->r);
  }
  if (impl_->frame % 120 == 0) collectGarbage();
}

bool SdlRenderer::readPixels(Bitmap& out) {
  const int w = width(), h = height();
  out = Bitmap(w, h);
  return SDL_RenderReadPixels(impl_->r, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) == 0;
}

void SdlRenderer::collectGarbage() {
  const std::uint64_t now = impl_->frame;
  for (auto it = impl_->images.begin(); it != impl_->images.end();) {
    if (now - it->second.lastUsed > kEvictAfterFrames) {
      SDL_DestroyTexture(it->second.t);
      it = impl_->images.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = impl_->scaled.begin(); it != impl_->scaled.end();) {
    if (now - it->second.lastUsed > 60) {  // scaled copies are cheap to redo and costly to keep
      SDL_DestroyTexture(it->second.t);
      it = impl_->scaled.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = impl_->asked.begin(); it != impl_->asked.end();) {
    if (now - it->second > 2)
      it = impl_->asked.erase(it);
    else
      ++it;
  }
  for (auto it = impl_->wraps.begin(); it != impl_->wraps.end();) {
    if (now - it->second.lastUsed > kEvictAfterFrames)
      it = impl_->wraps.erase(it);
    else
      ++it;
  }
  for (auto it = impl_->texts.begin(); it != impl_->texts.end();) {
    if (now - it->second.lastUsed > kEvictAfterFrames) {
      SDL_DestroyTexture(it->second.t);
      it = impl_->texts.erase(it);
    } else {
      ++it;
    }
  }
}

namespace {
// SDL_image writes through an SDL_RWops; this one gathers the encoded bytes in a string.
std::size_t appendToString(SDL_RWops* rw, const void* data, std::size_t size, std::size_t n) {
  static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * n);
  return n;
}
}  // namespace

std::string encodePng(const Bitmap& bmp) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(bmp.rgba.data()), bmp.width,
                                                      bmp.height, 32, bmp.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return {};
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

bool savePng(const Bitmap& bmp, const std::string& path) {
  // Encoded in memory first, so that the file is written, and every error of the write seen,
  // here.
  const std::string png = encodePng(bmp);
  if (png.empty()) {
    logError("cannot save " + path + ": " + SDL_GetError());
    return false;
  }

  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    logError("cannot save " + path + ": " + std::strerror(errno));
    return false;
  }
  std::size_t done = 0;
  while (done < png.size()) {
    const ssize_t w = ::write(fd, png.data() + done, png.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    done += static_cast<std::size_t>(w);
  }
  const int writeErr = done < png.size() ? (errno ? errno : EIO) : 0;
  const bool closed = ::close(fd) == 0;
  if (writeErr || !closed) {
    logError("cannot save " + path + ": " + std::strerror(writeErr ? writeErr : errno));
    return false;
  }
  return true;
}

Bitmap loadImageFile(const std::string& path) {
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) return {};
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!c) return {};
  Bitmap b(c->w, c->h);
  for (int y = 0; y < c->h; ++y)
    std::memcpy(b.rgba.data() + static_cast<size_t>(y) * c->w * 4, static_cast<std::uint8_t*>(c->pixels) + y * c->pitch,
                static_cast<size_t>(c->w) * 4);
  SDL_FreeSurface(c);
  return b;
}

}  // namespace eng
