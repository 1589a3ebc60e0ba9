// The four programs' presets as settings: the programs' own records, with
// the dynamics and drawing state the programs start with.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "furmesh/furmesh.h"
#include "presets/presets.h"
#include "settings/settings.h"

namespace {

class PresetSettings : public ::testing::TestWithParam<const char*> {};

// For each program, the lookup must equal the deliverable's own preset record. Only furgrass gets
// the grass shader pair; the other three get the fur pair.
TEST_P(PresetSettings, AreTheDeliverablesPreset) {
  const Deliverable* d = findDeliverable(GetParam());
  ASSERT_NE(d, nullptr);
  const std::optional<FurPreset> found = settingsForPreset(GetParam());
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(*found, d->preset);
  EXPECT_EQ(found->surface.shaders, std::string(GetParam()) == "furgrass" ? ShaderPair::grass : ShaderPair::fur);
  // The hair the programs start with: the hair step's own constants.
  const FurDynamics& dynamics = found->dynamics;
  // The dynamics must start at the hair-step constants with gravity off, and the display must
  // equal a default FurDisplay.
  EXPECT_EQ(dynamics.hairDriver, HairDriver::hairStep);
  EXPECT_FALSE(dynamics.gravityOn);
  EXPECT_EQ(dynamics.gravityStrength, kGravityStrength);
  EXPECT_EQ(dynamics.hairSpring, kHairSpring);
  EXPECT_EQ(dynamics.hairDamping, kHairDamping);
  EXPECT_EQ(found->display, FurDisplay{});
}

TEST_P(PresetSettings, PassValidation) {
  const std::optional<SettingsProblem> problem = validateSettings(*settingsForPreset(GetParam()));
  // The text after << is built only when the expectation fails, so problem is dereferenced only
  // when it holds a value.
  EXPECT_FALSE(problem.has_value()) << problem->key << ": " << problem->problem;
}

INSTANTIATE_TEST_SUITE_P(Programs, PresetSettings, ::testing::Values("furdog", "furdog2", "furgrass", "fursp"),
                         [](const auto& info) { return std::string(info.param); });

// Names match exactly: an unknown name, the empty string or a different letter case all give
// nothing.
TEST(PresetSettingsLookup, KnowsNoOtherName) {
  EXPECT_FALSE(settingsForPreset("furcat").has_value());
  EXPECT_FALSE(settingsForPreset("").has_value());
  EXPECT_FALSE(settingsForPreset("FURDOG").has_value());
}

// shaderPathsOf gives paths under ./shader/, while shaderFilesOf gives bare file names. The grass
// pair's vertex file is notLinearVertex.cg.
TEST(ShaderFiles, NameThePairsFilesWithAndWithoutFolder) {
  EXPECT_STREQ(shaderPathsOf(ShaderPair::fur).vertex, "./shader/furVertex.cg");
  EXPECT_STREQ(shaderPathsOf(ShaderPair::grass).fragment, "./shader/grassFragment.cg");
  EXPECT_STREQ(shaderFilesOf(ShaderPair::fur).vertex, "furVertex.cg");
  EXPECT_STREQ(shaderFilesOf(ShaderPair::fur).fragment, "furFragment.cg");
  EXPECT_STREQ(shaderFilesOf(ShaderPair::grass).vertex, "notLinearVertex.cg");
  EXPECT_STREQ(shaderFilesOf(ShaderPair::grass).fragment, "grassFragment.cg");
}

}  // namespace
