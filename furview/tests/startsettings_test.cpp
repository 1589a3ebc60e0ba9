// furview's first settings (file, preset, default, --skin on top), where
// a skin file is looked for, and a start skin that cannot be read.
#include <gtest/gtest.h>

#include <unistd.h>

#include "furview/startsettings.h"
#include "furview/startskin.h"
#include "testsupport/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// With neither a settings file nor a preset given, start falls back to furdog's values; the only
// difference expected is the shell detail, set to automatic.
TEST(StartSettings, FurdogsWhenNothingIsGiven) {
  FurviewOptions options;
  options.modelPath = "m.obj";
  const StartSettings start = startSettings(options);
  ASSERT_TRUE(start.settings);
  // The programs' values with furview's own shell detail.
  FurPreset expected = *settingsForPreset("furdog");
  expected.surface.shellDetail = kShellDetailAutomatic;
  EXPECT_EQ(*start.settings, expected);
}

// A preset named on the command line takes the same values as the default route, again with the
// shell detail forced to automatic.
TEST(StartSettings, APresetByName) {
  FurviewOptions options;
  options.presetName = "fursp";
  const StartSettings start = startSettings(options);
  ASSERT_TRUE(start.settings);
  FurPreset expected = *settingsForPreset("fursp");
  expected.surface.shellDetail = kShellDetailAutomatic;
  EXPECT_EQ(*start.settings, expected);
}

// A settings file's values come back exactly as saved, including shell count 7 and its own shell
// detail, which is not forced to automatic here; --skin then sets the texture path and turns the
// skin texture on.
TEST(StartSettings, ASettingsFileWithTheSkinOnTop) {
  TempFolder folder("start");
  FurPreset saved = *settingsForPreset("furgrass");
  saved.growth.shellCount = 7;
  FurviewOptions options;
  options.settingsPath = folder.write("s.toml", formatSettings(saved));
  options.skinPath = "skin.png";
  const StartSettings start = startSettings(options);
  ASSERT_TRUE(start.settings);
  saved.surface.skinTexturePath = "skin.png";
  saved.surface.useSkinTexture = true;
  EXPECT_EQ(*start.settings, saved);
}

// The groom to load: the one the settings file names, found in its folder
// (an absolute name as it is), or --groom's instead.
struct GroomStartCase {
  const char* name;
  const char* groomKey;                 // "" : the settings name none
  std::optional<std::string> groomOption;
  const char* expected;                 // below the folder, or as it stands when absolute or empty
};

class StartGroom : public ::testing::TestWithParam<GroomStartCase> {};

// The settings file is written into sub/, so a relative groom name in it resolves against sub/ and
// not against the working folder.
TEST_P(StartGroom, ComesFromTheOptionElseBesideTheSettings) {
  TempFolder folder("start-groom");
  FurviewOptions options;
  options.settingsPath = folder.write("sub/s.toml", formatSettings(*settingsForPreset("furdog"), {}, std::nullopt, GetParam().groomKey));
  options.groomPath = GetParam().groomOption;
  const StartSettings start = startSettings(options);
  ASSERT_TRUE(start.settings);
  const std::string expected = GetParam().expected;
  // Empty and absolute expectations compare as plain strings; relative ones are compared as paths
  // below the temporary folder, whose location changes from run to run.
  if (expected.empty() || expected[0] == '/') {
    EXPECT_EQ(start.groomPath, expected);
  } else {
    EXPECT_EQ(fs::path(start.groomPath), folder.path / expected);
  }
}

// Cases: no groom named gives an empty path, relative names (subfolders included) land beside the
// settings file, an absolute name stays as it is, and --groom overrides the file's name.
INSTANTIATE_TEST_SUITE_P(
    Starts, StartGroom,
    ::testing::Values(GroomStartCase{"None", "", std::nullopt, ""},
                      GroomStartCase{"BesideTheSettings", "dog.groom", std::nullopt, "sub/dog.groom"},
                      GroomStartCase{"InAFolderBesideThem", "g/dog.groom", std::nullopt, "sub/g/dog.groom"},
                      GroomStartCase{"Absolute", "/x/dog.groom", std::nullopt, "/x/dog.groom"},
                      GroomStartCase{"OptionWins", "dog.groom", std::string("/y/other.groom"), "/y/other.groom"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a settings file, a relative --groom is kept exactly as given and is joined to no folder.
TEST(StartGroom, TheOptionAloneWithAPreset) {
  FurviewOptions options;
  options.presetName = "furdog";
  options.groomPath = "my.groom";
  EXPECT_EQ(startSettings(options).groomPath, "my.groom");
}

TEST(StartSettings, ABadFileIsTheReadersFailureWithStatus2) {
  TempFolder folder("start");
  FurviewOptions options;
  options.settingsPath = folder.write("bad.toml", "preset = \"furdog\"\n[shells]\ncount = 0\n");
  const StartSettings start = startSettings(options);
  EXPECT_FALSE(start.settings);
  ASSERT_TRUE(start.failure);
  EXPECT_EQ(start.failure->exitStatus, 2);
  EXPECT_EQ(start.failure->messages.at(0).text, *options.settingsPath + ":3: shells.count: 0 is outside 1 to 128\n");
}

// InFolder switches the working folder for its lifetime and restores the previous one in its
// destructor, so a test that stops early on a failed ASSERT still leaves later tests in the right
// folder.
struct InFolder {
  fs::path previous = fs::current_path();
  explicit InFolder(const fs::path& folder) { fs::current_path(folder); }
  ~InFolder() { fs::current_path(previous); }
};

// Order: the working folder first, then below the root, then the name joined to the working
// folder; absolute and empty names come back unchanged.
TEST(SkinPath, FromTheWorkingFolderElseBelowTheRootElseAsGiven) {
  TempFolder folder("skin");
  folder.write("work/mine.png", "x");
  folder.write("root/textures/fur/gras.tga", "x");
  folder.write("root/mine.png", "x");
  const fs::path root = folder.path / "root";
  InFolder here(folder.path / "work");
  const fs::path work = fs::current_path();
  // mine.png exists both in work and under root, and the working folder's copy wins.
  EXPECT_EQ(resolveSkinPath("mine.png", root), (work / "mine.png").string()) << "the working folder first";
  EXPECT_EQ(resolveSkinPath("./textures/fur/gras.tga", root), (root / "textures/fur/gras.tga").string());
  EXPECT_EQ(resolveSkinPath("absent.png", root), (work / "absent.png").string()) << "named as given";
  EXPECT_EQ(resolveSkinPath("/abs/skin.png", root), "/abs/skin.png");
  EXPECT_EQ(resolveSkinPath("", root), "");
}


// ---- A start skin that cannot be read ----

// A 1 x 1 uncompressed 24-bit TGA.
const std::vector<uint8_t> kTinyTga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 10, 20, 30};

struct SkinCase {
  const char* name;
  std::vector<std::string> args;  // after the model; "@" is the test's folder
  std::string err;                // the one line on standard error, "@" for the folder; "" for no failure
};

// Each '@' is replaced in turn by the folder path, so one case text can name the folder several
// times.
std::string placed(std::string text, const std::string& folder) {
  for (size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, folder);
  return text;
}

class StartSkin : public ::testing::TestWithParam<SkinCase> {};

TEST_P(StartSkin, NamesWhereTheSkinWasAskedFor) {
  TempFolder folder("start-skin");
  folder.write("heavy.toml", "preset = \"furdog\"\n\n[shells]\ncount = 60\n\n[skin]\ntexture = \"./fur.tga\"\n"
                             "textured = true\n");
  folder.write("dotted.toml", "preset = \"furdog\"\nskin.textured = true\nskin.texture = \"broken.png\"\n");
  folder.write("untextured.toml", "preset = \"furdog\"\n[skin]\ntextured = false\ntexture = \"./fur.tga\"\n");
  folder.write("grass.toml", "preset = \"furgrass\"\n");
  folder.write("good.toml", "preset = \"furdog\"\n[skin]\ntextured = true\ntexture = \"tiny.tga\"\n");
  folder.write("tiny.tga", kTinyTga);
  // broken.png claims to be a PNG but is not a decodable image, so it fails while decoding rather
  // than as a missing file.
  folder.write("broken.png", "\x89PNG\r\n\x1a\nnot really");
  folder.write("root/textures/fur/gras.tga", kTinyTga);
  // argv mimics a real command line: program name, model, then the case's arguments with '@'
  // placed.
  std::vector<std::string> args = {"furview", "dog.obj"};
  for (const std::string& arg : GetParam().args) args.push_back(placed(arg, folder.path.string()));
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  const FurviewCommandLine line = parseFurviewCommandLine(static_cast<int>(argv.size()), argv.data());
  ASSERT_TRUE(line.options) << line.exit->text;
  const StartSettings start = startSettings(*line.options);
  ASSERT_TRUE(start.settings);

  // The check runs with the working folder at the test folder, so relative names such as tiny.tga
  // and ./fur.tga are looked up there, and the root is its root subfolder.
  InFolder here(folder.path);
  const std::optional<Failure> failure = checkStartSkin(*line.options, *start.settings, folder.path / "root");
  if (GetParam().err.empty()) {
    EXPECT_FALSE(failure) << failure->messages.at(0).text;
    return;
  }
  ASSERT_TRUE(failure);
  // An unreadable start skin exits with status 1, unlike a bad settings file's 2, and prints one
  // line on standard error.
  EXPECT_EQ(failure->exitStatus, 1);
  ASSERT_EQ(failure->messages.size(), 1u);
  EXPECT_EQ(failure->messages[0].stream, Stream::err);
  EXPECT_EQ(failure->messages[0].text, placed(GetParam().err, folder.path.string()));
}

// A file's skin failure names file, line and key; a --skin failure names the option even when a
// file is also given; an untextured skin is never read; preset skins are found below the root.
const SkinCase kSkinCases[] = {
    {"SettingsFileMissingSkin", {"--settings", "@/heavy.toml"},
     "@/heavy.toml:7: skin.texture: cannot read ./fur.tga (No such file or directory)\n"},
    {"SettingsFileDottedKeyNotAnImage", {"--settings", "@/dotted.toml"},
     "@/dotted.toml:3: skin.texture: cannot read broken.png (cannot decode PNG header (unknown image type))\n"},
    {"SkinOptionMissing", {"--skin", "./fur.tga"}, "furview: --skin: cannot read ./fur.tga (No such file or directory)\n"},
    {"SkinOptionOverTheFile", {"--settings", "@/good.toml", "--skin", "@/none.png"},
     "furview: --skin: cannot read @/none.png (No such file or directory)\n"},
    {"SkinOptionReadable", {"--skin", "tiny.tga"}, ""},
    {"SettingsFileReadable", {"--settings", "@/good.toml"}, ""},
    {"UntexturedSkinIsNotRead", {"--settings", "@/untextured.toml"}, ""},
    {"BasePresetsSkinBelowTheRoot", {"--settings", "@/grass.toml"}, ""},
    {"PresetsSkinBelowTheRoot", {"--preset", "furgrass"}, ""},
};

INSTANTIATE_TEST_SUITE_P(Starts, StartSkin, ::testing::ValuesIn(kSkinCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Here the root folder is empty, so the preset's skin is missing; the message names --preset
// furgrass and the texture path as the settings hold it.
TEST(StartSkin, APresetsSkinMissingFromTheRuntimeFolderNamesThePreset) {
  TempFolder folder("start-skin-root");
  FurviewOptions options;
  options.presetName = "furgrass";
  const StartSettings start = startSettings(options);
  ASSERT_TRUE(start.settings);
  InFolder here(folder.path);
  const std::optional<Failure> failure = checkStartSkin(options, *start.settings, folder.path / "root");
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->messages.at(0).text, "furview: --preset furgrass: skin.texture: cannot read " +
                                              start.settings->surface.skinTexturePath +
                                              " (No such file or directory)\n");
}

}  // namespace
