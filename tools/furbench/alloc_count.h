// Counting allocator of the benchmark: malloc, calloc, realloc and operator
// new are counted (on the main thread and on the driver's other threads)
// and forwarded to glibc's allocator.
#pragma once

#include <cstdint>

struct AllocCounts {
  uint64_t mainThread = 0;    // malloc-family calls on the frame's thread
  uint64_t otherThreads = 0;  // the same on any other thread (raster threads)
  uint64_t newCalls = 0;      // operator new / new[] on any thread
};

// Marks the calling thread as the one that runs the frame.
void markFrameThread();
AllocCounts allocCounts();
