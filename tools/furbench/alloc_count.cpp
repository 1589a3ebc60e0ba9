// Replaces the malloc family and the global operator new with counting
// wrappers around glibc's own entry points, so allocations of our code and of
// the GL driver during a measured frame show up in the benchmark.
#include "tools/furbench/alloc_count.h"

#include <atomic>
#include <cstddef>
#include <new>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void __libc_free(void* pointer);
}

namespace {

std::atomic<uint64_t> mainCount{0};
std::atomic<uint64_t> otherCount{0};
std::atomic<uint64_t> newCount{0};
// Static TLS in the executable: reading it never allocates.
thread_local bool frameThread = false;

void countOne() {
  if (frameThread) {
    mainCount.fetch_add(1, std::memory_order_relaxed);
  } else {
    otherCount.fetch_add(1, std::memory_order_relaxed);
  }
}

void* newBlock(size_t size) {
  newCount.fetch_add(1, std::memory_order_relaxed);
  countOne();
  void* p = __libc_malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

void markFrameThread() { frameThread = true; }

AllocCounts allocCounts() {
  return AllocCounts{mainCount.load(), otherCount.load(), newCount.load()};
}

extern "C" {
void* malloc(size_t size) {
  countOne();
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  countOne();
  return __libc_calloc(count, size);
}
void* realloc(void* pointer, size_t size) {
  countOne();
  return __libc_realloc(pointer, size);
}
void free(void* pointer) { __libc_free(pointer); }
}

void* operator new(size_t size) { return newBlock(size); }
void* operator new[](size_t size) { return newBlock(size); }
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, size_t) noexcept { __libc_free(p); }
