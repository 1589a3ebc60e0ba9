// The process's heap policy: kept blocks and large-page room (see the header).
#include "app/process_memory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr uintptr_t kLargePage = uintptr_t{2} << 20;

// Asks the kernel to back the whole large pages inside [block, block + bytes)
// with large pages when they are first touched.
void adviseLargePages(void* block, size_t bytes) {
  const uintptr_t start = reinterpret_cast<uintptr_t>(block);
  const uintptr_t begin = (start + kLargePage - 1) & ~(kLargePage - 1);
  const uintptr_t end = (start + bytes) & ~(kLargePage - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace

void prepareProcessMemory() {
  // Freed blocks stay with the process: without this glibc returns the
  // rasteriser's scratch blocks to the kernel every frame and faults them
  // back in the next one.
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  // Every block comes from the one heap (none from a mapping of its own), so
  // the large ones land in the advised room below as well.
  mallopt(M_MMAP_MAX, 0);
  // Grow the heap once by the reserve, advise it, and give it back to the
  // allocator: it stays mapped (below the trim threshold) and later blocks
  // are cut from it.
  void* room = std::malloc(kReservedHeapBytes);
  if (room == nullptr) return;
  adviseLargePages(room, kReservedHeapBytes);
  std::free(room);
}
