// Edited settings kept within the limits validation accepts: each number at
// and past both ends of its range, the bends following their heights, and
// values that are no number put back.
#include "furview/settingslimits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "settings/fields.h"

namespace {

// A copy of the furdog preset, used both as the starting point and as the fallback for values that
// are no number.
FurPreset furdog() { return *settingsForPreset("furdog"); }

struct LimitCase {
  const char* name;
  void (*edit)(FurPreset&);
  void (*check)(const FurPreset&);
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class KeepWithinLimits : public ::testing::TestWithParam<LimitCase> {};

// previous is the unedited preset; keepWithinLimits may fall back to it for values it cannot
// clamp.
TEST_P(KeepWithinLimits, GivesValidSettingsWithTheExpectedValue) {
  const FurPreset previous = furdog();
  FurPreset edited = previous;
  GetParam().edit(edited);
  keepWithinLimits(edited, previous);
  // gtest evaluates the streamed message only when the expectation fails, so ->key is reached only
  // when a problem is present.
  EXPECT_FALSE(validateSettings(edited).has_value()) << validateSettings(edited)->key;
  GetParam().check(edited);
}

constexpr float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Edits, KeepWithinLimits,
    ::testing::Values(
        LimitCase{"count_above", [](FurPreset& s) { s.growth.shellCount = 500; },
                  [](const FurPreset& s) { EXPECT_EQ(s.growth.shellCount, 128); }},
        LimitCase{"count_below", [](FurPreset& s) { s.growth.shellCount = -3; },
                  [](const FurPreset& s) {
                    // -3 is raised to the minimum of 1 shell.
                    EXPECT_EQ(s.growth.shellCount, 1);
                    EXPECT_EQ(s.growth.strandBend, 1);  // 1^2
                  }},
        LimitCase{"count_lowered_under_bend", [](FurPreset& s) { s.growth.shellCount = 3; },
                  [](const FurPreset& s) {
                    // The bend follows its height: furdog's bend is above 3² = 9, so it is brought
                    // down to 9.
                    EXPECT_EQ(s.growth.shellCount, 3);
                    EXPECT_EQ(s.growth.strandBend, 9);
                  }},
        LimitCase{"bend_at_square_kept",
                  [](FurPreset& s) {
                    // A bend exactly at the square, 25 = 5², is within the limit and left as it
                    // is.
                    s.growth.shellCount = 5;
                    s.growth.strandBend = 25;
                  },
                  [](const FurPreset& s) { EXPECT_EQ(s.growth.strandBend, 25); }},
        LimitCase{"undercoat_height_lowered_under_bend", [](FurPreset& s) { s.growth.undercoatHeight = 2; },
                  [](const FurPreset& s) { EXPECT_EQ(s.growth.undercoatBend, 4); }},
        LimitCase{"undercoat_bend_above_while_off",
                  [](FurPreset& s) {
                    // The bend is limited even while the undercoat is off; 16384 comes down to
                    // 100.
                    s.growth.withUndercoat = false;
                    s.growth.undercoatBend = 16384;
                  },
                  [](const FurPreset& s) { EXPECT_EQ(s.growth.undercoatBend, 100); }},
        LimitCase{"texture_size_above", [](FurPreset& s) { s.growth.textureSize = 1024; },
                  [](const FurPreset& s) { EXPECT_EQ(s.growth.textureSize, 256); }},
        LimitCase{"densities_zero",
                  [](FurPreset& s) {
                    // Zero is raised to 1 for each of these four values.
                    s.growth.strandDensity = 0;
                    s.growth.undercoatDensity = 0;
                    s.growth.strandLengthVariation = 0;
                    s.growth.undercoatLengthVariation = 0;
                  },
                  [](const FurPreset& s) {
                    EXPECT_EQ(s.growth.strandDensity, 1);
                    EXPECT_EQ(s.growth.undercoatDensity, 1);
                    EXPECT_EQ(s.growth.strandLengthVariation, 1);
                    EXPECT_EQ(s.growth.undercoatLengthVariation, 1);
                  }},
        LimitCase{"spacing_zero_becomes_positive", [](FurPreset& s) { s.surface.shellSpacing = 0.0f; },
                  [](const FurPreset& s) { EXPECT_GT(s.surface.shellSpacing, 0.0f); }},
        LimitCase{"spacing_above", [](FurPreset& s) { s.surface.shellSpacing = 3.0f; },
                  [](const FurPreset& s) { EXPECT_EQ(s.surface.shellSpacing, 0.1f); }},
        LimitCase{"exponent_negative", [](FurPreset& s) { s.surface.shellHeightExponent = -1.0f; },
                  [](const FurPreset& s) { EXPECT_GT(s.surface.shellHeightExponent, 0.0f); }},
        LimitCase{"gravity_both_ends",
                  [](FurPreset& s) {
                    // Each value lands on the end it passed: gravity at -100, spring at 100,
                    // damping at 0.
                    s.dynamics.gravityStrength = -1000.0f;
                    s.dynamics.hairSpring = 1000.0f;
                    s.dynamics.hairDamping = -0.5f;
                  },
                  [](const FurPreset& s) {
                    EXPECT_EQ(s.dynamics.gravityStrength, -100.0f);
                    EXPECT_EQ(s.dynamics.hairSpring, 100.0f);
                    EXPECT_EQ(s.dynamics.hairDamping, 0.0f);
                  }},
        LimitCase{"not_a_number_put_back",
                  [](FurPreset& s) {
                    // NaN and both infinities cannot be clamped; the value from previous is put
                    // back instead.
                    s.dynamics.hairDamping = std::nanf("");
                    s.surface.shellSpacing = kInf;
                    s.dynamics.gravityStrength = -kInf;
                  },
                  [](const FurPreset& s) {
                    // previous was furdog in this test, so each restored value must equal
                    // furdog's.
                    const FurPreset d = furdog();
                    EXPECT_EQ(s.dynamics.hairDamping, d.dynamics.hairDamping);
                    EXPECT_EQ(s.surface.shellSpacing, d.surface.shellSpacing);
                    EXPECT_EQ(s.dynamics.gravityStrength, d.dynamics.gravityStrength);
                  }}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

// Already valid presets pass through unchanged when given themselves as previous.
TEST(KeepWithinLimits, LeavesValidSettingsAsTheyAre) {
  for (const char* name : {"furdog", "furdog2", "furgrass", "fursp"}) {
    const FurPreset preset = *settingsForPreset(name);
    FurPreset edited = preset;
    keepWithinLimits(edited, preset);
    EXPECT_EQ(edited, preset) << name;
  }
}

// Every number at once far past either end still gives valid settings.
TEST(KeepWithinLimits, EveryNumberPastEitherEnd) {
  // Runs twice, once with every number far below its range and once far above.
  for (const double far : {-1e9, 1e9}) {
    const FurPreset previous = furdog();
    FurPreset edited = previous;
    for (const SettingsField& field : settingsFields()) {
      // Integers take the int32 extremes and decimals take ±1e9, all at once, so limits that
      // depend on other values, such as a bend on its height, meet extremes on both sides.
      if (field.kind == FieldKind::integer) field.integer(edited) = far < 0 ? INT32_MIN : INT32_MAX;
      if (field.kind == FieldKind::decimal) field.decimal(edited) = static_cast<float>(far);
    }
    keepWithinLimits(edited, previous);
    const auto problem = validateSettings(edited);
    // problem is dereferenced in the message only when the expectation fails, that is, when it
    // holds a value.
    EXPECT_FALSE(problem.has_value()) << far << ": " << problem->key << " " << problem->problem;
  }
}

}  // namespace
