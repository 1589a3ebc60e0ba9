// The heap policy: large blocks are cut from the one heap, in room the kernel
// may back with large pages.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/process_memory.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif
#else
constexpr bool kOwnAllocator = false;
#endif

// The mapping of /proc/self/smaps that holds address: its name and whether
// the kernel may back it with large pages.
struct Mapping {
  bool found = false;
  std::string name;
  bool largePagesEligible = false;
};

Mapping mappingHolding(uintptr_t address) {
  std::ifstream smaps("/proc/self/smaps");
  Mapping mapping;
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    uintptr_t begin = 0, end = 0;
    char dash = 0;
    std::istringstream head(line);
    if (head >> std::hex >> begin >> dash >> end && dash == '-') {
      if (inside) break;
      inside = address >= begin && address < end;
      if (inside) {
        mapping.found = true;
        std::string field;
        for (int i = 0; i < 4 && head >> field;) ++i;  // permissions, offset, device, inode
        head >> mapping.name;
      }
      continue;
    }
    if (inside && line.rfind("THPeligible:", 0) == 0) mapping.largePagesEligible = line.find('1') != std::string::npos;
  }
  return mapping;
}

bool kernelOffersLargePages() {
  std::ifstream enabled("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string modes;
  std::getline(enabled, modes);
  return modes.find("[always]") != std::string::npos || modes.find("[madvise]") != std::string::npos;
}

TEST(ProcessMemory, LargeBlocksComeFromTheHeapInLargePageRoom) {
  if (kOwnAllocator) GTEST_SKIP() << "the sanitizer's allocator replaces glibc's heap";
  prepareProcessMemory();
  // Larger than the largest block glibc would otherwise give a mapping of its own.
  const size_t bytes = size_t{48} << 20;
  void* block = std::malloc(bytes);
  ASSERT_NE(block, nullptr);
  const uintptr_t inside = reinterpret_cast<uintptr_t>(block) + (size_t{8} << 20);
  const Mapping mapping = mappingHolding(inside);
  ASSERT_TRUE(mapping.found);
  EXPECT_EQ(mapping.name, "[heap]");
  if (kernelOffersLargePages()) {
    EXPECT_TRUE(mapping.largePagesEligible) << "the reserved heap room is not advised for large pages";
  }
  std::free(block);
}

}  // namespace
