// The four programs' presets as settings: the same values as the programs,
// the dynamics and drawing state the programs start with, and the way back
// to the fur preset the shell code takes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "presets/presets.h"
#include "settings/settings.h"

namespace {

class PresetSettings : public ::testing::TestWithParam<const char*> {};

TEST_P(PresetSettings, CarryTheDeliverablesValues) {
  const Deliverable* d = findDeliverable(GetParam());
  ASSERT_NE(d, nullptr);
  const std::optional<FurSettings> found = settingsForPreset(GetParam());
  ASSERT_TRUE(found.has_value());
  const FurSettings& s = *found;
  const FurPreset& p = d->preset;
  EXPECT_EQ(s.shellCount, p.shellCount);
  EXPECT_EQ(s.shellSpacing, p.shellSpacing);
  EXPECT_EQ(s.textureSize, p.textureSize);
  EXPECT_EQ(s.shellHeightExponent, d->shellHeightExponent);
  EXPECT_EQ(s.strandDensity, p.strandDensity);
  EXPECT_EQ(s.strandBend, p.strandBend);
  EXPECT_EQ(s.strandLengthVariation, p.strandLengthVariation);
  EXPECT_EQ(s.withUndercoat, p.withUndercoat);
  EXPECT_EQ(s.undercoatDensity, p.undercoatDensity);
  EXPECT_EQ(s.undercoatBend, p.undercoatBend);
  EXPECT_EQ(s.undercoatLengthVariation, p.undercoatLengthVariation);
  EXPECT_EQ(s.undercoatHeight, p.undercoatHeight);
  EXPECT_EQ(s.useSkinTexture, p.useSkinTexture);
  EXPECT_EQ(s.skinTexturePath, p.skinTexturePath);
  EXPECT_EQ(s.meshBuild, d->meshBuild);
  EXPECT_EQ(s.useFins, p.useFins);
  EXPECT_EQ(s.shaders, std::string(GetParam()) == "furgrass" ? ShaderPair::grass : ShaderPair::fur);
  // What every program starts with.
  EXPECT_EQ(s.hairDriver, HairDriver::hairStep);
  EXPECT_FALSE(s.gravityOn);
  EXPECT_EQ(s.gravityStrength, -2.81f);
  EXPECT_EQ(s.hairSpring, 4.0f);
  EXPECT_EQ(s.hairDamping, 0.9f);
  EXPECT_TRUE(s.renderFur);
  EXPECT_FALSE(s.showNormals);
  EXPECT_FALSE(s.showHairDirections);
  EXPECT_FALSE(s.showWireframe);
}

TEST_P(PresetSettings, PassValidation) {
  const std::optional<SettingsProblem> problem = validateSettings(*settingsForPreset(GetParam()));
  EXPECT_FALSE(problem.has_value()) << problem->key << ": " << problem->problem;
}

TEST_P(PresetSettings, GiveBackTheDeliverablesFurPreset) {
  const FurPreset& expected = findDeliverable(GetParam())->preset;
  const FurSettings settings = *settingsForPreset(GetParam());
  const FurPreset p = furPresetOf(settings);
  EXPECT_EQ(p.shellSpacing, expected.shellSpacing);
  EXPECT_EQ(p.textureSize, expected.textureSize);
  EXPECT_EQ(p.shellCount, expected.shellCount);
  EXPECT_EQ(p.strandBend, expected.strandBend);
  EXPECT_EQ(p.strandLengthVariation, expected.strandLengthVariation);
  EXPECT_EQ(p.strandDensity, expected.strandDensity);
  EXPECT_EQ(p.withUndercoat, expected.withUndercoat);
  EXPECT_EQ(p.undercoatBend, expected.undercoatBend);
  EXPECT_EQ(p.undercoatLengthVariation, expected.undercoatLengthVariation);
  EXPECT_EQ(p.undercoatDensity, expected.undercoatDensity);
  EXPECT_EQ(p.undercoatHeight, expected.undercoatHeight);
  EXPECT_EQ(p.useSkinTexture, expected.useSkinTexture);
  EXPECT_STREQ(p.skinTexturePath, expected.skinTexturePath);
  EXPECT_EQ(p.skinTexturePath, settings.skinTexturePath.c_str());
  EXPECT_EQ(p.useFins, expected.useFins);
  EXPECT_STREQ(p.fragmentProgramPath, expected.fragmentProgramPath);
  EXPECT_STREQ(p.vertexProgramPath, expected.vertexProgramPath);
}

INSTANTIATE_TEST_SUITE_P(Programs, PresetSettings, ::testing::Values("furdog", "furdog2", "furgrass", "fursp"),
                         [](const auto& info) { return std::string(info.param); });

TEST(PresetSettingsLookup, KnowsNoOtherName) {
  EXPECT_FALSE(settingsForPreset("furcat").has_value());
  EXPECT_FALSE(settingsForPreset("").has_value());
  EXPECT_FALSE(settingsForPreset("FURDOG").has_value());
}

TEST(ShaderFiles, NameThePairsFilesWithoutFolder) {
  EXPECT_STREQ(shaderFilesOf(ShaderPair::fur).vertex, "furVertex.cg");
  EXPECT_STREQ(shaderFilesOf(ShaderPair::fur).fragment, "furFragment.cg");
  EXPECT_STREQ(shaderFilesOf(ShaderPair::grass).vertex, "notLinearVertex.cg");
  EXPECT_STREQ(shaderFilesOf(ShaderPair::grass).fragment, "grassFragment.cg");
}

}  // namespace
