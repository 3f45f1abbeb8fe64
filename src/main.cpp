// The program's entry point; everything else lives in the app library so tests can drive it.
#include "app/cli.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Downloaded bodies and decoded pictures (up to several MiB each) come and go all run long.
  // glibc raises its mapping threshold after the first such block is freed, so the later ones
  // are carved from the heap, which cannot give pages back past the small blocks living above
  // them: resident memory then climbs to the largest mix of bodies seen and stays there. With a
  // fixed threshold every large block is its own mapping, returned to the system when freed.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  return app::runMain(argc, argv);
}
