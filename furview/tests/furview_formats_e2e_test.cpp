// furview on models of every common format: each opens, settles and is
// saved with fur on it (its picture against the same model bald, the fur
// pixels counted), and a screenshot on a clip that plays in a loop, where
// the hair never rests, comes once the clip has played through.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "animation/skinnedtube.h"
#include "app/tests/e2e_support.h"
#include "furview/tests/furview_e2e_support.h"
#include "settings/settings.h"
#include "testsupport/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Debian's assimp-testmodels (scripts/install-deps.sh).
const fs::path kSampleModels = "/usr/share/assimp/models";

std::string inFolder(const TempFolder& folder, const std::string& name) { return (folder.path / name).string(); }

// Small windows keep the runs short; the overlay's corner is left out.
constexpr const char* kWindow = "320x240";

struct FormatCase {
  const char* name;
  const char* sample;  // below kSampleModels
};

const FormatCase kFormats[] = {
    {"glb", "glTF2/BoxTextured-glTF-Binary/BoxTextured.glb"},
    {"gltf_with_its_bin", "glTF2/BoxTextured-glTF/BoxTextured.gltf"},
    {"fbx", "FBX/box.fbx"},
    {"dae", "Collada/cube_triangulate.dae"},
    {"x", "X/test_cube_text.x"},
    {"ply", "PLY/cube.ply"},
    {"stl", "STL/sphereWithHole.stl"},
};

// furdog's fur, and the same with one shell: the skin alone.
FurPreset baldSettings() {
  FurPreset settings = *settingsForPreset("furdog");
  settings.growth.shellCount = 1;
  settings.growth.strandBend = 1;
  settings.growth.undercoatBend = 1;
  return settings;
}

class EachFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(EachFormat, OpensWithFurAndASettledScreenshot) {
  const fs::path model = kSampleModels / GetParam().sample;
  if (!fs::exists(model)) GTEST_SKIP() << model << " is not there: assimp-testmodels is not installed";
  TempFolder folder("furview-format");
  const std::string furred = inFolder(folder, "furred.png");
  const ProgramRun run = runFurview({model.string(), "--no-panel", "--size", kWindow, "--screenshot", furred});
  ASSERT_EQ(run.exitStatus, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("the hair settled"), std::string::npos) << run.out;
  RgbaPicture withFur;
  ASSERT_TRUE(readPng(furred, withFur));

  const std::string settings = folder.write("bald.toml", formatSettings(baldSettings()));
  const RgbaPicture bald = furviewPicture({model.string(), "--settings", settings, "--no-panel", "--size", kWindow},
                                          inFolder(folder, "bald.png"));
  ASSERT_FALSE(bald.pixels.empty());
  savePicture(withFur, std::string("furview-format-") + GetParam().name);
  const PictureDifference fur = comparePictures(bald, withFur, 24);
  std::printf("%s: %d pixels of fur over the bald model\n", GetParam().name, fur.differing);
  // A model of any size is framed to fill much of the window: its fur
  // changes a clear share of it.
  EXPECT_GT(fur.differing, 320 * 240 / 50) << "too little fur on the model";
}

INSTANTIATE_TEST_SUITE_P(Formats, EachFormat, testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

// The tube's 1 s clip loops at the fixed step of 1/30 s: the picture
// comes after its 30 frames, the hair still moving.
TEST(LoopingClip, ScreenshotComesOnceTheClipHasPlayedThrough) {
  TempFolder folder("furview-loop");
  SkinnedTubeShape tube;
  tube.clipSeconds = 1.0f;
  const std::string model = folder.write("tube.gltf", skinnedTubeGltf(tube));
  const ProgramRun run =
      runFurview({model, "--no-panel", "--size", kWindow, "--screenshot", inFolder(folder, "shot.png")});
  ASSERT_EQ(run.exitStatus, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("screenshot after 30 frames"), std::string::npos) << run.out;
  EXPECT_TRUE(fs::exists(folder.path / "shot.png"));
}

}  // namespace
