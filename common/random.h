// The one pseudo-random sequence of the system: integers 0..32767, never
// seeded, shared by every user in the order they draw (first the fur mesh's
// face texture offsets, then the strand volume). The C library's rand() is
// not used anywhere: its range differs between platforms, and the fur
// pattern must be the same on every machine.
#pragma once

#include <cstdint>

inline constexpr int kRandomMax = 32767;

struct RandomSource {
  uint32_t state = 1;      // the sequence starts here and is never reseeded
  uint64_t drawCount = 0;  // how many numbers were taken so far
};

// Next number of the sequence, 0..32767:
// state = state * 214013 + 2531011 (mod 2^32), value = (state >> 16) & 32767.
int nextRandom(RandomSource& source);

// The process-wide sequence that the programs draw from.
RandomSource& sharedRandom();
