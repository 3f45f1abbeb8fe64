// bg_datagen: renders, at build time, the files the game ships that its own code draws or
// synthesises but that would cost too much at start-up.
//
//   bg_datagen music OUT.wav        the menu music loop (content::renderMenuMusic)
//   bg_datagen icon SIZE OUT.png    the application icon, SIZE x SIZE pixels
//
// Exit status 0 on success, 1 when the file cannot be written, 2 on a usage error.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/art/art.h"
#include "content/sound/menu_music.h"
#include "content/sound/wav_file.h"
#include "platform/render/sdl_renderer.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: bg_datagen music OUT.wav | bg_datagen icon SIZE OUT.png\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string what = argv[1];
  if (what == "music" && argc == 3) {
    const eng::AudioClipRef clip = content::renderMenuMusic();
    if (!content::WavFile::write(argv[2], clip->samples)) {
      std::fprintf(stderr, "bg_datagen: cannot write %s\n", argv[2]);
      return 1;
    }
    return 0;
  }
  if (what == "icon" && argc == 4) {
    char* end = nullptr;
    const long size = std::strtol(argv[2], &end, 10);
    if (!end || *end || size < 16 || size > 1024) return usage();
    const eng::Bitmap icon = content::makeAppIconBitmap(static_cast<int>(size));
    if (!eng::savePng(icon, argv[3])) {
      std::fprintf(stderr, "bg_datagen: cannot write %s\n", argv[3]);
      return 1;
    }
    return 0;
  }
  return usage();
}
