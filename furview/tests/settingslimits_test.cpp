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

FurSettings furdog() { return *settingsForPreset("furdog"); }

struct LimitCase {
  const char* name;
  void (*edit)(FurSettings&);
  void (*check)(const FurSettings&);
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class KeepWithinLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(KeepWithinLimits, GivesValidSettingsWithTheExpectedValue) {
  const FurSettings previous = furdog();
  FurSettings edited = previous;
  GetParam().edit(edited);
  keepWithinLimits(edited, previous);
  EXPECT_FALSE(validateSettings(edited).has_value()) << validateSettings(edited)->key;
  GetParam().check(edited);
}

constexpr float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Edits, KeepWithinLimits,
    ::testing::Values(
        LimitCase{"count_above", [](FurSettings& s) { s.shellCount = 500; },
                  [](const FurSettings& s) { EXPECT_EQ(s.shellCount, 128); }},
        LimitCase{"count_below", [](FurSettings& s) { s.shellCount = -3; },
                  [](const FurSettings& s) {
                    EXPECT_EQ(s.shellCount, 1);
                    EXPECT_EQ(s.strandBend, 1);  // 1^2
                  }},
        LimitCase{"count_lowered_under_bend", [](FurSettings& s) { s.shellCount = 3; },
                  [](const FurSettings& s) {
                    EXPECT_EQ(s.shellCount, 3);
                    EXPECT_EQ(s.strandBend, 9);
                  }},
        LimitCase{"bend_at_square_kept",
                  [](FurSettings& s) {
                    s.shellCount = 5;
                    s.strandBend = 25;
                  },
                  [](const FurSettings& s) { EXPECT_EQ(s.strandBend, 25); }},
        LimitCase{"undercoat_height_lowered_under_bend", [](FurSettings& s) { s.undercoatHeight = 2; },
                  [](const FurSettings& s) { EXPECT_EQ(s.undercoatBend, 4); }},
        LimitCase{"undercoat_bend_above_while_off",
                  [](FurSettings& s) {
                    s.withUndercoat = false;
                    s.undercoatBend = 16384;
                  },
                  [](const FurSettings& s) { EXPECT_EQ(s.undercoatBend, 100); }},
        LimitCase{"texture_size_above", [](FurSettings& s) { s.textureSize = 1024; },
                  [](const FurSettings& s) { EXPECT_EQ(s.textureSize, 256); }},
        LimitCase{"densities_zero",
                  [](FurSettings& s) {
                    s.strandDensity = 0;
                    s.undercoatDensity = 0;
                    s.strandLengthVariation = 0;
                    s.undercoatLengthVariation = 0;
                  },
                  [](const FurSettings& s) {
                    EXPECT_EQ(s.strandDensity, 1);
                    EXPECT_EQ(s.undercoatDensity, 1);
                    EXPECT_EQ(s.strandLengthVariation, 1);
                    EXPECT_EQ(s.undercoatLengthVariation, 1);
                  }},
        LimitCase{"spacing_zero_becomes_positive", [](FurSettings& s) { s.shellSpacing = 0.0f; },
                  [](const FurSettings& s) { EXPECT_GT(s.shellSpacing, 0.0f); }},
        LimitCase{"spacing_above", [](FurSettings& s) { s.shellSpacing = 3.0f; },
                  [](const FurSettings& s) { EXPECT_EQ(s.shellSpacing, 0.1f); }},
        LimitCase{"exponent_negative", [](FurSettings& s) { s.shellHeightExponent = -1.0f; },
                  [](const FurSettings& s) { EXPECT_GT(s.shellHeightExponent, 0.0f); }},
        LimitCase{"gravity_both_ends",
                  [](FurSettings& s) {
                    s.gravityStrength = -1000.0f;
                    s.hairSpring = 1000.0f;
                    s.hairDamping = -0.5f;
                  },
                  [](const FurSettings& s) {
                    EXPECT_EQ(s.gravityStrength, -100.0f);
                    EXPECT_EQ(s.hairSpring, 100.0f);
                    EXPECT_EQ(s.hairDamping, 0.0f);
                  }},
        LimitCase{"not_a_number_put_back",
                  [](FurSettings& s) {
                    s.hairDamping = std::nanf("");
                    s.shellSpacing = kInf;
                    s.gravityStrength = -kInf;
                  },
                  [](const FurSettings& s) {
                    const FurSettings d = furdog();
                    EXPECT_EQ(s.hairDamping, d.hairDamping);
                    EXPECT_EQ(s.shellSpacing, d.shellSpacing);
                    EXPECT_EQ(s.gravityStrength, d.gravityStrength);
                  }}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

TEST(KeepWithinLimits, LeavesValidSettingsAsTheyAre) {
  for (const char* name : {"furdog", "furdog2", "furgrass", "fursp"}) {
    const FurSettings preset = *settingsForPreset(name);
    FurSettings edited = preset;
    keepWithinLimits(edited, preset);
    EXPECT_EQ(edited, preset) << name;
  }
}

// Every number at once far past either end still gives valid settings.
TEST(KeepWithinLimits, EveryNumberPastEitherEnd) {
  for (const double far : {-1e9, 1e9}) {
    const FurSettings previous = furdog();
    FurSettings edited = previous;
    for (const SettingsField& field : settingsFields()) {
      if (field.kind == FieldKind::integer) edited.*field.integer = far < 0 ? INT32_MIN : INT32_MAX;
      if (field.kind == FieldKind::decimal) edited.*field.decimal = static_cast<float>(far);
    }
    keepWithinLimits(edited, previous);
    const auto problem = validateSettings(edited);
    EXPECT_FALSE(problem.has_value()) << far << ": " << problem->key << " " << problem->problem;
  }
}

}  // namespace
