// The program's entry point; everything else lives in the app library so tests can drive it.
#include "app/cli.h"
#include "platform/core/allocator.h"

int main(int argc, char** argv) {
  eng::useOwnMappingsForLargeBlocks();
  return app::runMain(argc, argv);
}
