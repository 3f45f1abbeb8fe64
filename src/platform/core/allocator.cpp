#include "platform/core/allocator.h"

// <cstdlib> before the test: it is what defines __GLIBC__ (tested before any C library header
// is included, the name is undefined and the setting silently compiles to nothing).
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

void useOwnMappingsForLargeBlocks() {
#if defined(__GLIBC__)
  // A fixed threshold also stops glibc from moving it (its dynamic threshold is what lets large
  // blocks into the heap).
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

}  // namespace eng
