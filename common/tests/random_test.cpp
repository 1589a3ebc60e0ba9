// The shared pseudo-random sequence: its first numbers are pinned, so a
// changed constant, shift or mask shows at once, and every user of the
// process-wide source draws from the same sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/random.h"

TEST(RandomSequence, StartsWithTheKnownNumbersAndCountsTheDraws) {
  // state = state * 214013 + 2531011 (mod 2^32) from 1, value = bits 16..30.
  const std::vector<int> expected = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
  RandomSource source;
  std::vector<int> drawn;
  for (size_t i = 0; i < expected.size(); ++i) drawn.push_back(nextRandom(source));
  EXPECT_EQ(drawn, expected);
  EXPECT_EQ(source.drawCount, expected.size());
}

TEST(RandomSequence, StaysWithinZeroToRandomMaxAndReachesBothEnds) {
  RandomSource source;
  int low = kRandomMax, high = 0;
  for (int i = 0; i < 1 << 20; ++i) {
    const int value = nextRandom(source);
    ASSERT_GE(value, 0);
    ASSERT_LE(value, kRandomMax);
    low = std::min(low, value);
    high = std::max(high, value);
  }
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, kRandomMax);
}

TEST(RandomSequence, SharedSourceIsOneSequenceForEveryCaller) {
  RandomSource& first = sharedRandom();
  RandomSource& second = sharedRandom();
  EXPECT_EQ(&first, &second);
  RandomSource replay = first;
  nextRandom(first);
  nextRandom(replay);
  // A draw through one reference moves the sequence for the other.
  EXPECT_EQ(nextRandom(second), nextRandom(replay));
  EXPECT_EQ(second.drawCount, replay.drawCount);
}
