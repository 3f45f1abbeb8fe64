// The bare SDL2 page the web benchmark compares the game with: the same libraries and link
// flags, a window filling the page at the device's pixel ratio, and a frame loop on the page's
// animation frames that clears and presents every frame.
#include <SDL.h>
#include <emscripten.h>

static SDL_Renderer* renderer;

EM_JS(void, bare_frame, (double n), {
  Module.bgFrames = n;
  if (!Module.bgFirstDrawn) Module.bgFirstDrawn = performance.now();
});

static void frame(void) {
  static double n = 0;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
  SDL_SetRenderDrawColor(renderer, 27, 58, 42, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  bare_frame(++n);
}

int main(void) {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("bare", 0, 0, 640, 360, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  renderer = SDL_CreateRenderer(w, -1, 0);
  if (!renderer) return 1;
  emscripten_set_main_loop(frame, 0, 1);
  return 0;
}
