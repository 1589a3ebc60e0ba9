// The clip an animated model plays in a settings file: saved after the fur
// values and read back as it was; a bad [animation] table refused with its
// line, key and problem like every other bad value.
#include <gtest/gtest.h>

#include <string>

#include "settings/settings.h"

namespace {

// name only labels the generated test; saved is what is written and must come back unchanged, with
// nullopt meaning no [animation] table.
struct ClipCase {
  const char* name;
  std::optional<AnimationSetting> saved;
};

class AnimationRoundTrip : public ::testing::TestWithParam<ClipCase> {};

// formatSettings writes no base preset, so this read needs every key in the text; it also checks
// that a material switch and the clip survive together.
TEST_P(AnimationRoundTrip, LoadGivesBackWhatWasSaved) {
  const FurPreset settings = *settingsForPreset("furdog2");
  const std::vector<MaterialFur> materials = {{"Body", false}};
  const std::string text = formatSettings(settings, materials, GetParam().saved);
  const SettingsReadResult result = parseSettingsText(text, "saved.toml");
  // The failure text and the whole file are streamed into the message, which gtest evaluates only
  // when the assertion fails.
  ASSERT_FALSE(result.failure.has_value()) << result.failure->messages.front().text << text;
  EXPECT_EQ(*result.settings, settings);
  EXPECT_EQ(result.materialFur, materials);
  EXPECT_EQ(result.animation, GetParam().saved) << text;
}

// Cases: no table, whole and negative speeds, a speed of zero, a name with quotes, a backslash and
// a pipe, and a speed with no clip.
const ClipCase kClips[] = {
    {"None", std::nullopt},
    {"NameAndSpeed", AnimationSetting{"Walk", 1.5}},
    {"WholeSpeed", AnimationSetting{"Run", 2.0}},
    {"BackwardsSlowly", AnimationSetting{"Take 001|mixamo.com", -0.1}},
    {"NameThatNeedsEscapes", AnimationSetting{"say \"hi\" \\ now", 0.0}},
    {"SpeedWithoutName", AnimationSetting{std::nullopt, 3.25}},
};

// The generated test names come from ClipCase.name, so each name must be a valid gtest name:
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Files, AnimationRoundTrip, ::testing::ValuesIn(kClips),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadAnimation {
  const char* name;
  const char* text;
  const char* message;
};

class BadAnimationTable : public ::testing::TestWithParam<BadAnimation> {};

TEST_P(BadAnimationTable, IsRefusedWithItsLineKeyAndProblem) {
  const SettingsReadResult result = parseSettingsText(GetParam().text, "bad.toml");
  EXPECT_FALSE(result.settings.has_value());
  ASSERT_TRUE(result.failure.has_value());
  EXPECT_EQ(result.failure->exitStatus, kSettingsExitStatus);
  ASSERT_EQ(result.failure->messages.size(), 1u);
  EXPECT_EQ(result.failure->messages[0].text, std::string(GetParam().message) + "\n");
}

const BadAnimation kBadTables[] = {
    {"SpeedTooFast", "preset = \"furdog\"\n[animation]\nclip = \"a\"\nspeed = 12.5\n",
     "bad.toml:4: animation.speed: 12.5 is outside -10 to 10"},
    {"SpeedNotANumber", "preset = \"furdog\"\n[animation]\nspeed = \"fast\"\n",
     "bad.toml:3: animation.speed: must be a number, not a string"},
    {"SpeedNotFinite", "preset = \"furdog\"\n[animation]\nspeed = nan\n",
     "bad.toml:3: animation.speed: nan is outside -10 to 10"},
    {"EmptyClip", "preset = \"furdog\"\n[animation]\nclip = \"\"\n", "bad.toml:3: animation.clip: must not be empty"},
    {"ClipNotAString", "preset = \"furdog\"\n[animation]\nclip = 2\n",
     "bad.toml:3: animation.clip: must be a string, not an integer"},
    {"UnknownKey", "preset = \"furdog\"\n[animation]\nloop = true\n", "bad.toml:3: animation.loop: unknown key"},
    {"NotATable", "preset = \"furdog\"\nanimation = 1\n", "bad.toml:2: animation: must be a table, not an integer"},
};

INSTANTIATE_TEST_SUITE_P(Files, BadAnimationTable, ::testing::ValuesIn(kBadTables),
                         [](const auto& info) { return std::string(info.param.name); });

// speed = 2 is an integer in TOML but is read as 2.0, and with no clip key the clip stays empty.
TEST(AnimationTable, IntegerSpeedReadsAsDecimal) {
  const SettingsReadResult result = parseSettingsText("preset = \"furdog\"\n[animation]\nspeed = 2\n", "mine.toml");
  ASSERT_TRUE(result.animation.has_value());
  EXPECT_EQ(result.animation->speed, 2.0);
  EXPECT_FALSE(result.animation->clip.has_value());
}

}  // namespace
