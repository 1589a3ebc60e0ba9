// How the viewer processes take memory from the system. The software
// rasteriser allocates and frees large scratch blocks every frame, and on
// these virtual machines every first touch of a fresh 4 KiB page costs about
// 10 microseconds: the first frame of a 100 000-triangle model touches some
// hundreds of megabytes. The heap is therefore kept (never handed back while
// the process runs) and reserved up front in a region the kernel may back
// with 2 MiB pages, where one fault maps 512 times as much.
#pragma once

#include <cstddef>

// Heap room reserved at start-up (virtual: pages are only mapped when touched).
inline constexpr size_t kReservedHeapBytes = size_t{512} << 20;

// Sets glibc's heap policy and reserves the heap room; call once at start-up,
// before anything large is allocated. Has no effect beyond the policy where
// the kernel offers no large pages (or another allocator is in use).
void prepareProcessMemory();
