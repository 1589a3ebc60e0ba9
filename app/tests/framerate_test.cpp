// The overlay's rate text changes only once more than 1000 ms have passed.
#include <gtest/gtest.h>

#include <string>

#include "app/overlay.h"

namespace {

TEST(FrameRate, ExactlyOneSecondDoesNotUpdate) {
  OverlayState state;
  for (int i = 0; i < 9; ++i) EXPECT_FALSE(countFrame(state, 100 * i));
  EXPECT_FALSE(countFrame(state, 1000));
  EXPECT_STREQ(state.fpsText, "");
  EXPECT_EQ(state.frameCount, 10);
}

TEST(FrameRate, MoreThanOneSecondUpdatesAndCountsTheTriggeringFrame) {
  OverlayState state;
  for (int i = 0; i < 10; ++i) countFrame(state, 100 * i);
  EXPECT_TRUE(countFrame(state, 1001));  // 11 frames over 1001 ms
  EXPECT_STREQ(state.fpsText, "FPS:10.99");
  EXPECT_EQ(state.frameCount, 0);
  EXPECT_EQ(state.fpsTimeBase, 1001);
}

TEST(FrameRate, TextKeptBetweenUpdates) {
  OverlayState state;
  countFrame(state, 2000);  // first interval: one frame over two seconds
  EXPECT_STREQ(state.fpsText, "FPS:0.50");
  EXPECT_FALSE(countFrame(state, 2500));
  EXPECT_STREQ(state.fpsText, "FPS:0.50");
  EXPECT_TRUE(countFrame(state, 3002));
  EXPECT_STREQ(state.fpsText, "FPS:2.00");
}

}  // namespace
