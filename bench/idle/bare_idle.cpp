// The baseline for the idle benchmark: a bare SDL2 program that shows one unchanged 1280x720
// picture and presents it 60 times a second, as a naive frame loop does. The renderer is the one
// SDL picks (SDL_RENDER_DRIVER steers it, as it steers the game). It runs until it is killed.
#include <SDL.h>

#include <cstdio>

int main() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "bare_idle: SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  constexpr int kW = 1280, kH = 720;
  SDL_Window* window = SDL_CreateWindow("bare_idle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kW, kH,
                                        SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (!window) return 1;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return 1;
  // The picture: a gradient, made once as a texture.
  SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < kH; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pic->pixels) + y * pic->pitch);
    for (int x = 0; x < kW; ++x)
      row[x] = 0xff000000u | (static_cast<Uint32>(x * 255 / kW) << 16) | (static_cast<Uint32>(y * 255 / kH) << 8) | 0x40u;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, pic);
  SDL_FreeSurface(pic);
  const Uint64 freq = SDL_GetPerformanceFrequency();
  Uint64 next = SDL_GetPerformanceCounter();
  for (;;) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) return 0;
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    next += freq / 60;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (next > now) SDL_Delay(static_cast<Uint32>((next - now) * 1000 / freq));
    else next = now;
  }
}
