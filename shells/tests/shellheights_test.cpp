// The shell height table.
#include "shells/shellheights.h"

#include <gtest/gtest.h>

#include <cmath>

#include "presets/presets.h"

namespace {

struct LastEntryCase {
  int shellCount;
  float exponent;
};

class ShellHeights : public ::testing::TestWithParam<LastEntryCase> {};

TEST_P(ShellHeights, HasOneEntryPerShellRisingToExactlyOne) {
  const auto [count, exponent] = GetParam();
  const std::vector<float> heights = buildShellHeights(count, exponent);
  ASSERT_EQ(heights.size(), static_cast<size_t>(count));
  EXPECT_EQ(heights.back(), 1.0f);
  for (size_t i = 1; i < heights.size(); ++i) EXPECT_LT(heights[i - 1], heights[i]) << i;
  EXPECT_GT(heights.front(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Counts, ShellHeights,
                         ::testing::Values(LastEntryCase{1, 0.5f}, LastEntryCase{3, 1.5f}, LastEntryCase{7, 0.3f},
                                           LastEntryCase{30, 0.5f}, LastEntryCase{35, 1.5f},
                                           LastEntryCase{40, 1.5f}, LastEntryCase{128, 0.5f},
                                           LastEntryCase{128, 2.7f}));

TEST(ShellHeights, SingleShellIsOne) { EXPECT_EQ(buildShellHeights(1, 1.5f), std::vector<float>{1.0f}); }

TEST(ShellHeights, NoShellsGiveNoTable) { EXPECT_TRUE(buildShellHeights(0, 0.5f).empty()); }

TEST(ShellHeights, FurdogRisesQuicklyNearTheSkin) {
  const std::vector<float> h = buildShellHeights(furdogDeliverable.preset.shellCount, furdogDeliverable.shellHeightExponent);
  ASSERT_EQ(h.size(), 30u);
  EXPECT_NEAR(h[0], 0.1826f, 5e-5f);
  EXPECT_NEAR(h[1], 0.2582f, 5e-5f);
  EXPECT_NEAR(h[28], 0.9832f, 5e-5f);
  EXPECT_EQ(h[29], 1.0f);
}

TEST(ShellHeights, Furdog2StaysLowNearTheSkin) {
  const std::vector<float> h =
      buildShellHeights(furdog2Deliverable.preset.shellCount, furdog2Deliverable.shellHeightExponent);
  ASSERT_EQ(h.size(), 40u);
  EXPECT_NEAR(h[0], 0.0040f, 5e-5f);
  EXPECT_NEAR(h[1], 0.0112f, 5e-5f);
  EXPECT_NEAR(h[38], 0.9627f, 5e-5f);
  EXPECT_EQ(h[39], 1.0f);
}

TEST(ShellHeights, PowerIsTakenOfTheSingleRoundedHeight) {
  // 2/5 rounds to the float 0.4f; the table raises that float, not the exact
  // 0.4, and rounds once. For this entry the two roads give different floats.
  const std::vector<float> h = buildShellHeights(5, 1.5f);
  const float fromFloat = static_cast<float>(std::pow(static_cast<double>(0.4f), 1.5));
  const float fromExact = static_cast<float>(std::pow(0.4, 1.5));
  ASSERT_NE(fromFloat, fromExact);
  EXPECT_EQ(h[1], fromFloat);
}

}  // namespace
