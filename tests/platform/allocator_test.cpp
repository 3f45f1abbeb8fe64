// The allocator setting that keeps a long run's memory flat. Measured on the process itself, so
// it needs glibc's own allocator: under a sanitizer's allocator it does not apply.
#include "platform/core/allocator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kOwnAllocator = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kOwnAllocator = false;
#else
constexpr bool kOwnAllocator = true;
#endif
#else
constexpr bool kOwnAllocator = true;
#endif

#if defined(__GLIBC__)
// A block written through, which the compiler may not drop with its free (it would otherwise
// remove a malloc, memset and free whose memory nothing reads).
void* touched(std::size_t n) {
  void* p = std::malloc(n);
  std::memset(p, 0x5a, n);
  __asm__ __volatile__("" : : "r"(p) : "memory");
  return p;
}
#endif

// glibc's own rule would serve the second block from the heap: freeing the first raised its
// mapping threshold above that size.
TEST(Allocator, LargeBlocksStayMappingsOfTheirOwnAfterOneIsFreed) {
#if defined(__GLIBC__)
  if (!kOwnAllocator) GTEST_SKIP() << "a sanitizer's allocator is in use";
  eng::useOwnMappingsForLargeBlocks();
  constexpr std::size_t kBlock = 4u << 20;
  std::free(touched(kBlock));
  const struct mallinfo2 before = mallinfo2();
  void* second = touched(kBlock);
  const struct mallinfo2 during = mallinfo2();
  EXPECT_EQ(during.hblks, before.hblks + 1) << "the second block is a mapping";
  EXPECT_GE(during.hblkhd, before.hblkhd + kBlock);
  std::free(second);
  EXPECT_EQ(mallinfo2().hblks, before.hblks) << "and its mapping is gone once it is freed";
#else
  GTEST_SKIP() << "not glibc";
#endif
}

}  // namespace
