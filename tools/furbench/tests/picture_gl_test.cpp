// The streamed fur passes against the literal immediate-mode passes and
// against every furred face drawn on every shell: one frame of a small
// furred ball with leaning hair, a few bare faces and, in one variant, a skin
// texture, compared pixel by pixel. Runs in the runtime
// folder, which holds the textures and shaders the assembly reads.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "furmesh/furmesh.h"
#include "common/random.h"
#include "presets/presets.h"
#include "render/furobject.h"
#include "testsupport/gl_context.h"
#include "tools/furbench/literal_passes.h"

namespace {

constexpr int kSize = kTestWindowWidth;
// llvmpipe draws both paths through the same vertex pipeline from the same
// floats; allow one step of rounding per channel and no more.
constexpr int kLlvmpipeChannelTolerance = 1;

Deliverable smallDeliverable(bool skinTexture) {
  Deliverable d = skinTexture ? furgrassDeliverable : furdogDeliverable;
  d.name = "picture-test";
  d.preset.growth.textureSize = 64;
  d.preset.growth.shellCount = 12;
  d.preset.surface.shellSpacing = 0.02f;
  d.preset.surface.useFins = false;
  return d;
}

// The parameter: whether the preset has a skin texture.
struct PictureFixture : ::testing::TestWithParam<bool> {
  FurMesh mesh;
  FurObject object;
  FurPreset preset;  // what the object was assembled from

  // A ball of slices x stacks bands at z = -2.5 whose hairs lean sideways
  // and down;
  // every seventh face is bare and the faces take four colours.
  void build(bool skinTexture, int slices = 8, int stacks = 6) {
    const Vec3 centre{0, 0, -2.5f};
    mesh.vertices.resize((stacks + 1) * (slices + 1));
    for (int r = 0; r <= stacks; ++r) {
      for (int s = 0; s <= slices; ++s) {
        const float theta = float(M_PI) * r / stacks, phi = 2 * float(M_PI) * s / slices;
        const Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), -std::sin(theta) * std::sin(phi)};
        FurVertex& v = mesh.vertices[r * (slices + 1) + s];
        v.position = centre + n * 0.6f;
        v.prevPosition = v.position;
        v.normal = n;
      }
    }
    const auto at = [&](int r, int s) { return &mesh.vertices[r * (slices + 1) + s]; };
    const float colours[4][4] = {{0.8f, 0.4f, 0.2f, 1.0f}, {0.3f, 0.6f, 0.9f, 0.8f}, {0.9f, 0.9f, 0.5f, 1.0f},
                                 {0.5f, 0.2f, 0.6f, 0.9f}};
    for (int r = 0; r < stacks; ++r) {
      for (int s = 0; s < slices; ++s) {
        const FurVertex* quad[2][3] = {{at(r, s), at(r + 1, s), at(r + 1, s + 1)},
                                       {at(r, s), at(r + 1, s + 1), at(r, s + 1)}};
        for (const auto& tri : quad) {
          FurFace face;
          for (int k = 0; k < 3; ++k) face.corners[k] = const_cast<FurVertex*>(tri[k]);
          const size_t i = mesh.faces.size();
          face.furred = i % 7 != 3;
          for (int k = 0; k < 4; ++k) face.colour[k] = colours[i % 4][k];
          mesh.faces.push_back(face);
        }
      }
    }
    RandomSource random;
    computeFaceTexCoords(mesh, random);
    object.furMesh = &mesh;
    object.dynamic = false;  // both paths draw the same hair state
    preset = smallDeliverable(skinTexture).preset;
    ASSERT_FALSE(assembleFurObject(object, preset).has_value()) << "runtime textures missing?";
    ASSERT_TRUE(object.programs.ready()) << programsProblem(object);
    ASSERT_EQ(object.shellSet->skinSlot != -1, skinTexture);
    // Both ways of drawing see the per-shell face lists.
    ASSERT_TRUE(finishShellFaceIndex(object.shellIndex, true));
    for (FurVertex& v : mesh.vertices) {
      const Vec3 lean = v.normal + Vec3{0.5f, -0.4f, 0.2f};
      v.hairDir = lean * (1.0f / length(lean));
    }
  }

  template <typename Draw>
  std::vector<uint8_t> render(Draw draw) {
    beginPerspectiveScene(kSize);
    draw();
    return readBackBuffer(kSize, kSize);
  }

  bool streamedSkinTest = false;  // the compared streamed frame left out what the skin hides
  uint64_t streamedHiddenPairs = 0;

  // The streamed passes against a reference way of sending the geometry.
  void expectSamePicture(const FurGeometrySender& reference) {
    const auto literal = render([&] { drawFur(object, preset.surface, reference); });
    // Twice through the streamed path: the second frame refills and reuses
    // the buffer as every steady frame does.
    render([&] { drawFur(object, preset.surface); });
    // After a frame whose skin test hid little the test rests; the compared
    // frame runs it.
    object.visibility.restFrames = 0;
    const auto streamed = render([&] { drawFur(object, preset.surface); });
    streamedSkinTest = object.visibility.valid;
    streamedHiddenPairs = object.visibility.hiddenPairs;
    const int shellCount = object.shellSet->growth.shellCount;
    object.shellSet->growth.shellCount = 1;
    const auto skinOnly = render([&] { drawFur(object, preset.surface, kLiteralGeometry); });
    object.shellSet->growth.shellCount = shellCount;

    ASSERT_EQ(literal.size(), streamed.size());
    size_t mismatches = 0, furPixels = 0, covered = 0;
    int worst = 0;
    for (size_t i = 0; i < literal.size(); i += 4) {
      int pixelWorst = 0;
      for (size_t k = 0; k < 3; ++k) pixelWorst = std::max(pixelWorst, std::abs(int(literal[i + k]) - int(streamed[i + k])));
      worst = std::max(worst, pixelWorst);
      if (pixelWorst > kLlvmpipeChannelTolerance) ++mismatches;
      const bool background = literal[i] < 8 && literal[i + 1] < 8 && literal[i + 2] > 247;
      if (!background) ++covered;
      if (literal[i] != skinOnly[i] || literal[i + 1] != skinOnly[i + 1] || literal[i + 2] != skinOnly[i + 2]) ++furPixels;
    }
    // The comparison means something only if the ball and its fur are there.
    EXPECT_GT(covered, size_t(kSize * kSize / 20));
    EXPECT_GT(furPixels, size_t(kSize * kSize / 50));
    EXPECT_EQ(mismatches, 0u) << "worst channel difference " << worst;
  }
};

TEST_P(PictureFixture, StreamedPassesDrawTheLiteralPicture) {
  FUR_REQUIRE_GL();
  build(GetParam());
  expectSamePicture(kLiteralGeometry);
}

// Leaving out, shell by shell, the faces whose footprint holds no strand
// and the faces the skin hides changes nothing: the same picture as every
// furred face on every shell.
TEST_P(PictureFixture, ShellFaceListsDrawTheEveryFacePicture) {
  FUR_REQUIRE_GL();
  // Fine enough that runs of consecutive faces lie on the ball's far side.
  build(GetParam(), 128, 32);
  const ShellFaceIndexData& index = object.shellIndex.data;
  const size_t everyPair = index.furredFaces.size() * static_cast<size_t>(object.shellSet->growth.shellCount - 1);
  // Only meaningful when some shell leaves faces out.
  ASSERT_LT(index.faces.size(), everyPair);
  EXPECT_GT(index.faces.size(), 0u);
  expectSamePicture(FurGeometrySender{prepareStreamedGeometry, drawSkin, drawEveryShellFace});
  // The far side of the ball is behind its skin: the compared frame left
  // those faces out as well.
  EXPECT_TRUE(streamedSkinTest);
  EXPECT_GT(streamedHiddenPairs, 0u);
}

INSTANTIATE_TEST_SUITE_P(SkinTexture, PictureFixture, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "WithASkinTexture" : "WithoutASkinTexture";
                         });

}  // namespace
