// The shell height table.
#include "shells/shellheights.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "presets/presets.h"

namespace {

struct LastEntryCase {
  int shellCount;
  float exponent;
};

class ShellHeights : public ::testing::TestWithParam<LastEntryCase> {};

// The last entry is compared with == rather than within a tolerance, and the strict < check rules
// out two equal neighbours.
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

// Zero shells give an empty table, not a failure.
TEST(ShellHeights, NoShellsGiveNoTable) { EXPECT_TRUE(buildShellHeights(0, 0.5f).empty()); }

// The first two and the last but one entries of a deliverable's table.
struct DeliverableCase {
  const char* name;
  const Deliverable* deliverable;
  size_t shellCount;
  float first, second, lastButOne;
};

// gtest prints only the case name, not the struct's raw bytes, which include a pointer.
void PrintTo(const DeliverableCase& c, std::ostream* os) { *os << c.name; }

class DeliverableHeights : public ::testing::TestWithParam<DeliverableCase> {};

// The expected values match ((i + 1) / n) raised to the exponent. For example, furdog's 0.1826 is
// the square root of 1/30, and its 0.9832 is the square root of 29/30. The 5e-5 tolerance fits
// four-decimal figures, while the last entry must still be exactly 1.
TEST_P(DeliverableHeights, FollowTheExponentFromTheSkinToOne) {
  const DeliverableCase& c = GetParam();
  const std::vector<float> h =
      buildShellHeights(c.deliverable->preset.growth.shellCount, c.deliverable->preset.surface.shellHeightExponent);
  ASSERT_EQ(h.size(), c.shellCount);
  EXPECT_NEAR(h[0], c.first, 5e-5f);
  EXPECT_NEAR(h[1], c.second, 5e-5f);
  EXPECT_NEAR(h[c.shellCount - 2], c.lastButOne, 5e-5f);
  EXPECT_EQ(h[c.shellCount - 1], 1.0f);
}

// The name generator returns each case's name field, so names must be valid test identifiers.
INSTANTIATE_TEST_SUITE_P(
    Programs, DeliverableHeights,
    ::testing::Values(DeliverableCase{"furdog_rises_quickly_near_the_skin", &furdogDeliverable, 30, 0.1826f,
                                      0.2582f, 0.9832f},
                      DeliverableCase{"furdog2_stays_low_near_the_skin", &furdog2Deliverable, 40, 0.0040f,
                                      0.0112f, 0.9627f}),
    [](const ::testing::TestParamInfo<DeliverableCase>& info) { return info.param.name; });

// Entry 1 of a 5-shell table uses 2/5.
TEST(ShellHeights, PowerIsTakenOfTheSingleRoundedHeight) {
  // 2/5 rounds to the float 0.4f; the table raises that float, not the exact
  // 0.4, and rounds once. For this entry the two roads give different floats.
  const std::vector<float> h = buildShellHeights(5, 1.5f);
  const float fromFloat = static_cast<float>(std::pow(static_cast<double>(0.4f), 1.5));
  const float fromExact = static_cast<float>(std::pow(0.4, 1.5));
  // This guards that the two roads really differ, so the check below can tell them apart.
  ASSERT_NE(fromFloat, fromExact);
  EXPECT_EQ(h[1], fromFloat);
}

}  // namespace
