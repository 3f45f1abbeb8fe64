#include "platform/runtime/data_dir.h"

#include <SDL.h>

namespace eng {

std::string defaultDataDir() {
  char* p = SDL_GetPrefPath(kOrganisation, kApplication);
  std::string s = p ? p : "./backgammon-data/";
  SDL_free(p);
  if (!s.empty() && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace eng
