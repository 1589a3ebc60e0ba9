// A model's own picture on its skin: a generated square whose picture is
// red on the left and green on the right shows both colours where its
// texture coordinates put them, not one colour per triangle (the triangles
// meet along the diagonal, so the corners beside it tell the two apart),
// whether the picture beside it is a PNG or a BMP.
// A picture that cannot be read or decoded leaves the material's colour
// and a warning naming it. The fur is left off (one shell: the skin alone).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "common/random.h"
#include "furview/modelload.h"
#include "furview/tests/runtime_scene_test.h"
#include "settings/settings.h"
#include "testsupport/gl_context.h"
#include "testsupport/temp_folder.h"
#include "testsupport/texturedquad.h"

namespace {

constexpr uint8_t kRed[3] = {230, 20, 20};
constexpr uint8_t kGreen[3] = {20, 230, 20};
// The material's own colour (the picture's tint): white.
constexpr uint8_t kWhite[3] = {255, 255, 255};

enum class Colour { left, right, material };

std::vector<uint8_t> halvesPng() { return twoColourPng(16, 16, kRed, kGreen); }

struct PictureCase {
  const char* name;
  // Writes the model (and what goes beside it) into the folder; its path.
  std::string (*write)(TempFolder& folder);
  bool pictureShows;
  const char* warning;  // the end of the warning when the picture does not show
};

std::string glbWithPicture(TempFolder& folder) { return folder.write("quad.glb", texturedQuadGlb(halvesPng())); }

std::string gltfBesidePicture(TempFolder& folder) {
  folder.write("quad.bin", texturedQuadBin());
  folder.write("halves.png", halvesPng());
  return folder.write("quad.gltf", texturedQuadGltf("quad.bin", "halves.png"));
}

std::string gltfBesideBmp(TempFolder& folder) {
  folder.write("quad.bin", texturedQuadBin());
  folder.write("halves.bmp", twoColourBmp(16, 16, kRed, kGreen));
  return folder.write("quad.gltf", texturedQuadGltf("quad.bin", "halves.bmp"));
}

std::string gltfPictureMissing(TempFolder& folder) {
  folder.write("quad.bin", texturedQuadBin());
  return folder.write("quad.gltf", texturedQuadGltf("quad.bin", "halves.png"));
}

std::string glbPictureDamaged(TempFolder& folder) {
  std::vector<uint8_t> png = halvesPng();
  png.resize(png.size() / 2);  // cut off in the middle of its pixels
  return folder.write("quad.glb", texturedQuadGlb(png));
}

const PictureCase kCases[] = {
    {"glb_embedded_picture", glbWithPicture, true, ""},
    {"gltf_picture_beside_it", gltfBesidePicture, true, ""},
    {"gltf_bmp_beside_it", gltfBesideBmp, true, ""},
    {"gltf_picture_missing", gltfPictureMissing, false,
     ": texture halves.png: cannot open file (No such file or directory)\n"},
    {"glb_picture_cut_short", glbPictureDamaged, false, ": cannot decode PNG (outofdata)\n"},
};

class ModelPicture : public RuntimeSceneTest, public testing::WithParamInterface<PictureCase> {
 protected:
  void start(const std::string& path) {
    sharedRandom() = RandomSource{};
    read = readUserModel(path);
    ASSERT_FALSE(read.failure.has_value());
    notes = read.notes;
    FurPreset settings = *settingsForPreset("furdog");
    settings.growth.shellCount = 1;  // no shell above the skin
    settings.growth.strandBend = 1;
    settings.growth.undercoatBend = 1;
    SceneStart started = startFurScene(settings, std::move(read.model), FUR_RUNTIME_DIR, nullptr);
    ASSERT_FALSE(started.failure.has_value()) << started.failure->messages.front().text;
    scene = std::move(started.scene);
    beginPerspectiveScene(kTestWindowWidth);
  }

  std::vector<uint8_t> drawFrame() {
    FramePath path;
    path.stepHair = [this](Viewer&) { stepHair(); };
    runFrame(*scene->viewer, path);
    glFinish();
    return readBackBuffer();
  }

  // Where the point (s, t) of the square (0..1 from its (-1, -1) corner)
  // lands in the window: the viewer's 60 degree perspective, identity
  // modelview, so the mesh's positions are the eye's.
  std::array<int, 2> pixelOf(float s, float t) const {
    const FurMesh& mesh = *scene->viewer->scene.object->furMesh;
    Vec3 corner[4];  // lower left, lower right, upper left, by the square's own axes
    float best[3] = {1e9f, -1e9f, -1e9f};
    for (const FurVertex& vertex : mesh.vertices) {
      const Vec3 p = vertex.position;
      if (p.x + p.y < best[0]) best[0] = p.x + p.y, corner[0] = p;
      if (p.x - p.y > best[1]) best[1] = p.x - p.y, corner[1] = p;
      if (p.y - p.x > best[2]) best[2] = p.y - p.x, corner[2] = p;
    }
    const Vec3 p = corner[0] + (corner[1] - corner[0]) * s + (corner[2] - corner[0]) * t;
    const float focal = 1.0f / std::tan(30.0f * std::numbers::pi_v<float> / 180.0f);
    const float half = kTestWindowWidth / 2.0f;
    return {static_cast<int>(std::lround(half + half * focal * p.x / -p.z)),
            static_cast<int>(std::lround(half + half * focal * p.y / -p.z))};
  }

  ObjReadResult read;
  std::vector<Message> notes;
  TempFolder folder{"modelpicture"};
};

// The skin draws half the colour it is given (picture times tint).
std::array<int, 3> skinOf(const uint8_t picture[3], const uint8_t tint[3]) {
  std::array<int, 3> out{};
  for (int c = 0; c < 3; ++c) out[c] = picture[c] * tint[c] / 255 / 2;
  return out;
}

TEST_P(ModelPicture, SkinShowsThePictureWhereTheTextureCoordinatesPutIt) {
  const PictureCase& c = GetParam();
  start(c.write(folder));
  ASSERT_FALSE(HasFatalFailure());
  if (c.pictureShows) {
    EXPECT_TRUE(notes.empty());
  } else {
    ASSERT_EQ(notes.size(), 1u);
    const std::string& text = notes[0].text;
    EXPECT_EQ(text.rfind("furview: warning: ", 0), 0u) << text;
    EXPECT_NE(text.find(folder.path.string()), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with(c.warning)) << text;
  }
  drawFrame();
  const std::vector<uint8_t> picture = drawFrame();

  // (s, t) on the square and the half of the picture it lies in; the first
  // two lie on the other side of the diagonal from their triangle's middle.
  struct Spot {
    float s, t;
    Colour half;
  };
  const Spot spots[] = {{0.25f, 0.1f, Colour::left},  {0.75f, 0.9f, Colour::right},
                        {0.1f, 0.9f, Colour::left},   {0.9f, 0.1f, Colour::right},
                        {0.4f, 0.5f, Colour::left},   {0.6f, 0.5f, Colour::right}};
  for (const Spot& spot : spots) {
    const std::array<int, 3> want =
        !c.pictureShows ? skinOf(kWhite, kWhite) : skinOf(spot.half == Colour::left ? kRed : kGreen, kWhite);
    const std::array<int, 2> at = pixelOf(spot.s, spot.t);
    ASSERT_TRUE(at[0] >= 1 && at[0] < kTestWindowWidth - 1 && at[1] >= 1 && at[1] < kTestWindowHeight - 1)
        << "the square is not in the window";
    // The 3 x 3 pixels around the spot, each channel within a few steps.
    int off = 0;
    std::string first;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const uint8_t* p = &picture[(static_cast<size_t>(at[1] + dy) * kTestWindowWidth + at[0] + dx) * 4];
        bool near = true;
        for (int ch = 0; ch < 3; ++ch) near = near && std::abs(p[ch] - want[ch]) <= 12;
        if (!near && off++ == 0) {
          first = std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]);
        }
      }
    }
    EXPECT_EQ(off, 0) << "at (" << spot.s << ", " << spot.t << "), pixel " << at[0] << " " << at[1] << ": " << first
                      << " where " << want[0] << " " << want[1] << " " << want[2] << " belongs";
  }
}

INSTANTIATE_TEST_SUITE_P(Files, ModelPicture, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
