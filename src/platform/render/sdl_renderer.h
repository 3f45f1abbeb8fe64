#pragma once
// The SDL_Renderer back-end, for a window or for an off-screen surface (headless runs and screenshots
// without a display). Text comes from SDL2_ttf in the fonts fontconfig gives (font_lookup.h:
// DejaVu Sans first, another installed sans-serif font without it). Textures of images and of text lines are cached and dropped when unused for a while,
// and so are the line breaks of wrapped texts. Clipping is SDL's clip rectangle, which both the
// window's renderer and the software one honour for every draw.
//
// With the software renderer a window is drawn into its window surface, shown by X11's own copy
// of the changed rectangles (presentRegions), never through an OpenGL texture of the frame.

#include <memory>
#include <string>
#include <vector>

#include "platform/render/renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace eng {

class SdlRenderer : public Renderer {
 public:
  // `software`: SDL's software renderer into the window surface; otherwise the accelerated one
  // SDL picks (or the driver SDL_RENDER_DRIVER names), falling back to software.
  static std::unique_ptr<SdlRenderer> forWindow(SDL_Window* window, bool software);
  // Whether OpenGL on this display is only a software rasteriser (Mesa's llvmpipe or softpipe,
  // as under Xvfb or without a GPU driver), asked through a throwaway hidden window and context.
  // Mesa keeps its rasteriser threads once asked, so the platform asks in a child process.
  static bool openGlIsSoftware();
  static std::unique_ptr<SdlRenderer> offscreen(int width, int height);
  ~SdlRenderer() override;

  int width() const override;
  int height() const override;
  void beginFrame(Color clear) override;
  void drawImage(const Image& image, const Rect& dst, float rotationDeg, Color tint, const Rect& src) override;
  void fillRect(const Rect& dst, Color color) override;
  void drawText(const std::string& text, const TextStyle& style, const Rect& box, Color color) override;
  Vec2 measureText(const std::string& text, const TextStyle& style) override;
  float measureLine(const std::string& line, const TextStyle& style) override;
  void addImage(const Image& image, const Rect& dst, float rotationDeg, Color tint, const Rect& src) override;
  void present() override;
  bool keepsFrame() const override;
  void beginPartialFrame() override;
  void presentRegions(const std::vector<Rect>& regions) override;
  bool readPixels(Bitmap& out) override;
  void collectGarbage() override;
  std::string driverName() const;
  // The pixel bytes of the picture textures it keeps (full-size ones and scaled copies).
  std::size_t imageTextureBytes() const;

 protected:
  void applyClip(const Rect* clip) override;

 private:
  struct Impl;
  explicit SdlRenderer(std::unique_ptr<Impl> impl);
  static std::unique_ptr<SdlRenderer> finishSetup(std::unique_ptr<Impl> impl);
  const std::vector<std::string>& linesOf(const std::string& text, const TextStyle& style);
  bool software() const;  // SDL's software renderer (off-screen or into the window surface)
  std::unique_ptr<Impl> impl_;
};

// A bitmap as the bytes of a PNG file (lossless: they decode to exactly these pixels); empty on
// failure, with SDL's error text saying why. Safe on any thread.
std::string encodePng(const Bitmap& bmp);
// Saves a bitmap as PNG; false (and a log line) on failure.
bool savePng(const Bitmap& bmp, const std::string& path);
// Loads a PNG/JPEG file into a bitmap; empty on failure.
Bitmap loadImageFile(const std::string& path);

}  // namespace eng
