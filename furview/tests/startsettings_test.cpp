// furview's first settings (file, preset, default, --skin on top) and where
// a skin file is looked for.
#include <gtest/gtest.h>

#include <unistd.h>

#include "furview/startsettings.h"
#include "testsupport/temp_folder.h"

namespace fs = std::filesystem;

namespace {

TEST(StartSettings, FurdogsWhenNothingIsGiven) {
  FurviewOptions options;
  options.modelPath = "m.obj";
  const StartSettings start = startSettings(options);
  ASSERT_TRUE(start.settings);
  EXPECT_EQ(*start.settings, *settingsForPreset("furdog"));
}

TEST(StartSettings, APresetByName) {
  FurviewOptions options;
  options.presetName = "fursp";
  const StartSettings start = startSettings(options);
  ASSERT_TRUE(start.settings);
  EXPECT_EQ(*start.settings, *settingsForPreset("fursp"));
}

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

struct InFolder {
  fs::path previous = fs::current_path();
  explicit InFolder(const fs::path& folder) { fs::current_path(folder); }
  ~InFolder() { fs::current_path(previous); }
};

TEST(SkinPath, FromTheWorkingFolderElseBelowTheRootElseAsGiven) {
  TempFolder folder("skin");
  folder.write("work/mine.png", "x");
  folder.write("root/textures/fur/gras.tga", "x");
  folder.write("root/mine.png", "x");
  const fs::path root = folder.path / "root";
  InFolder here(folder.path / "work");
  const fs::path work = fs::current_path();
  EXPECT_EQ(resolveSkinPath("mine.png", root), (work / "mine.png").string()) << "the working folder first";
  EXPECT_EQ(resolveSkinPath("./textures/fur/gras.tga", root), (root / "textures/fur/gras.tga").string());
  EXPECT_EQ(resolveSkinPath("absent.png", root), (work / "absent.png").string()) << "named as given";
  EXPECT_EQ(resolveSkinPath("/abs/skin.png", root), "/abs/skin.png");
  EXPECT_EQ(resolveSkinPath("", root), "");
}

}  // namespace
