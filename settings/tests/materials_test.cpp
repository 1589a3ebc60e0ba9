// The materials' fur switches in a settings file: saved by name after the
// fur values, read back in the file's order, whatever the names hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/settings.h"

namespace {

struct NamedSwitches {
  const char* name;
  std::vector<MaterialFur> saved;
  std::vector<MaterialFur> read;  // what a load gives back
};

class MaterialSwitchesRoundTrip : public ::testing::TestWithParam<NamedSwitches> {};

TEST_P(MaterialSwitchesRoundTrip, LoadGivesBackWhatWasSaved) {
  const FurPreset settings = *settingsForPreset("furgrass");
  const std::string text = formatSettings(settings, GetParam().saved);
  const SettingsReadResult result = parseSettingsText(text, "saved.toml");
  ASSERT_FALSE(result.failure.has_value()) << result.failure->messages.front().text << text;
  EXPECT_EQ(*result.settings, settings) << "the switches change none of the fur values";
  EXPECT_EQ(result.materialFur, GetParam().read) << text;
}

const NamedSwitches kSwitches[] = {
    {"None", {}, {}},
    {"BareNamesInTheModelsOrder",
     {{"Zebra", true}, {"apple", false}, {"mid_1-b", true}},
     {{"Zebra", true}, {"apple", false}, {"mid_1-b", true}}},
    {"NamesThatNeedQuotes",
     {{"Left eye", false}, {"a.b", true}, {"\"quoted\" \\ back", false}, {"", true}, {"Fell \xC3\xA4\xE2\x82\xAC", false}},
     {{"Left eye", false}, {"a.b", true}, {"\"quoted\" \\ back", false}, {"", true}, {"Fell \xC3\xA4\xE2\x82\xAC", false}}},
    // A model may repeat a name; the file holds one key, the first switch.
    {"NameTwiceKeepsTheFirst", {{"Body", false}, {"Eyes", true}, {"Body", true}}, {{"Body", false}, {"Eyes", true}}},
};

INSTANTIATE_TEST_SUITE_P(Files, MaterialSwitchesRoundTrip, ::testing::ValuesIn(kSwitches),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MaterialSwitches, ReadOnTopOfABasePresetInFileOrder) {
  const SettingsReadResult result = parseSettingsText(
      "preset = \"furdog\"\n[materials]\nwalls = false\n\"Red wall\" = true\n[view]\nwireframe = true\n", "mine.toml");
  ASSERT_FALSE(result.failure.has_value()) << result.failure->messages.front().text;
  EXPECT_TRUE(result.settings->display.showWireframe);
  const std::vector<MaterialFur> expected = {{"walls", false}, {"Red wall", true}};
  EXPECT_EQ(result.materialFur, expected);
}

TEST(MaterialSwitches, AFileWithoutThemReadsNone) {
  const SettingsReadResult result = parseSettingsText(formatSettings(*settingsForPreset("furdog")), "saved.toml");
  ASSERT_TRUE(result.settings.has_value());
  EXPECT_TRUE(result.materialFur.empty());
}

// The groom file a settings file names, kept as written next to the
// switches; a file without one names none.
class GroomFileRoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(GroomFileRoundTrip, LoadGivesBackTheNamedGroomFile) {
  const FurPreset settings = *settingsForPreset("furdog");
  const std::vector<MaterialFur> switches = {{"Body", false}};
  const std::string text = formatSettings(settings, switches, std::nullopt, GetParam());
  const SettingsReadResult result = parseSettingsText(text, "saved.toml");
  ASSERT_FALSE(result.failure.has_value()) << result.failure->messages.front().text << text;
  EXPECT_EQ(*result.settings, settings);
  EXPECT_EQ(result.materialFur, switches);
  EXPECT_EQ(result.groomFile, GetParam()) << text;
}

INSTANTIATE_TEST_SUITE_P(Files, GroomFileRoundTrip,
                         ::testing::Values("", "dog.groom", "sub dir/\"odd\" name.groom", "f\xC3\xA4ll.groom"));

}  // namespace
