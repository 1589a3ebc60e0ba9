// The shared 0..32767 generator (see random.h).
#include "random.h"

int nextRandom(RandomSource& source) {
  // Unsigned arithmetic wraps mod 2^32 without an explicit modulo; from state 1 the first value is
  // (2745024 >> 16) & 32767 = 41.
  source.state = source.state * 214013u + 2531011u;
  ++source.drawCount;
  return static_cast<int>((source.state >> 16) & 32767u);
}

RandomSource& sharedRandom() {
  // One function-local static, so every caller draws from the same sequence.
  static RandomSource source;
  return source;
}
