// The baseline for the start-up benchmark: the least an SDL2 program with the game's set-up does
// before its first frame is on screen. It opens a 1280x720 window with a renderer (the driver is
// chosen the way the game chooses it, so SDL_RENDER_DRIVER steers both), initialises SDL2_image
// for PNG, opens the DejaVu font with SDL2_ttf and draws one line of text, opens audio with
// SDL2_mixer in the game's format, presents one frame and quits.
//
//   bare_sdl                    run once, silent; exit status 0 on success
//   bare_sdl --print-renderer   also print the name of the renderer SDL picked
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

int fail(const char* what) {
  std::fprintf(stderr, "bare_sdl: %s: %s\n", what, SDL_GetError());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool printRenderer = argc > 1 && std::strcmp(argv[1], "--print-renderer") == 0;

  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) return fail("SDL_Init");
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) return fail("IMG_Init");
  if (TTF_Init() != 0) return fail("TTF_Init");

  SDL_Window* window = SDL_CreateWindow("bare_sdl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        1280, 720, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (!window) return fail("SDL_CreateWindow");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return fail("SDL_CreateRenderer");
  if (printRenderer) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    std::printf("%s\n", info.name);
  }

  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) return fail("Mix_OpenAudio");

  TTF_Font* font = TTF_OpenFont(kFont, 32);
  if (!font) return fail("TTF_OpenFont");
  SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Backgammon", SDL_Color{255, 255, 255, 255});
  if (!text) return fail("TTF_RenderUTF8_Blended");
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, text);
  if (!texture) return fail("SDL_CreateTextureFromSurface");
  const SDL_Rect dst{(1280 - text->w) / 2, (720 - text->h) / 2, text->w, text->h};
  SDL_FreeSurface(text);

  // Let the window manager's first events (map, expose) arrive, as a frame loop would.
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
  SDL_SetRenderDrawColor(renderer, 20, 70, 40, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, &dst);
  SDL_RenderPresent(renderer);

  SDL_DestroyTexture(texture);
  TTF_CloseFont(font);
  Mix_CloseAudio();
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
  return 0;
}
