// The fur passes on llvmpipe: a small square combed sideways, drawn with its
// skin and shells, checked in the picture. Runs in the runtime folder, which
// holds the textures and shaders the assembly reads.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "common/random.h"
#include "furmesh/furmesh.h"
#include "furmesh/tests/mesh_fixtures.h"
#include "render/furobject.h"
#include "render/tests/square_scene.h"
#include "testsupport/gl_context.h"
#include "testsupport/png_image.h"

namespace {

constexpr int kSize = kTestWindowWidth;
constexpr float kDepth = 2.0f;       // the square lies at z = -2
constexpr float kHalfWidth = 0.3f;   // x and y in [-0.3, 0.3]
constexpr int kShellCount = 20;
constexpr float kSpacing = 0.01f;

// Pixel column of x on the plane z = -kDepth.
float columnOf(float x) { return kSize / 2 + furtest::pixelsFromCentre(x, kDepth); }

struct PassesFixture : ::testing::Test {
  FurMesh mesh;
  FurObject object;
  FurPreset preset;  // what the object was assembled from

  // Two triangles of a square facing the eye. Normals and hair point along
  // +X, so the shells leave the square's silhouette within the picture plane
  // and the hair stays put at rest.
  void build(bool furred, bool fins, int strandDensity = 4) {
    furtest::makeMesh(mesh,
                      {{-kHalfWidth, -kHalfWidth, -kDepth},
                       {kHalfWidth, -kHalfWidth, -kDepth},
                       {kHalfWidth, kHalfWidth, -kDepth},
                       {-kHalfWidth, kHalfWidth, -kDepth}},
                      {{0, 1, 2}, {0, 2, 3}});
    for (FurVertex& vertex : mesh.vertices) {
      vertex.prevPosition = vertex.position;
      vertex.normal = Vec3{1, 0, 0};
    }
    for (FurFace& face : mesh.faces) face.furred = furred;
    RandomSource random;
    computeFaceTexCoords(mesh, random);
    object.furMesh = &mesh;
    object.dynamic = true;
    // Every test grows the same strands, whatever ran before it in this
    // process: the volume draws from the shared sequence.
    sharedRandom() = RandomSource{};
    const Deliverable deliverable =
        furtest::smallFurDeliverable("passes-test", kSpacing, kShellCount, strandDensity, fins);
    preset = deliverable.preset;
    ASSERT_FALSE(assembleFurObject(object, preset).has_value()) << "runtime textures missing?";
    ASSERT_TRUE(object.programs.ready()) << programsProblem(object);
  }

  RgbaPicture render(bool withShells) {
    beginPerspectiveScene(kSize);
    if (withShells) {
      drawFur(object, preset.surface);
    } else {
      const int count = object.shellSet->growth.shellCount;
      object.shellSet->growth.shellCount = 1;  // a single shell: the skin and nothing else
      drawFur(object, preset.surface);
      object.shellSet->growth.shellCount = count;
    }
    return pictureFromGlRows(readBackBuffer(kSize, kSize), kSize, kSize);
  }

  void save(const RgbaPicture& picture, const char* name) {
    writePng(std::string(FUR_BINARY_DIR) + "/render-" + name + ".png", picture);
  }
};

// Share of non-background pixels in columns [from, to) of the middle rows.
double coverage(const RgbaPicture& picture, int from, int to) {
  int covered = 0, total = 0;
  for (int y = kSize / 2 - 20; y < kSize / 2 + 20; ++y) {
    for (int x = std::max(from, 0); x < std::min(to, kSize); ++x) {
      covered += furtest::isBackground(picture.at(x, y)) ? 0 : 1;
      ++total;
    }
  }
  return total == 0 ? 0.0 : double(covered) / total;
}

TEST_F(PassesFixture, ShellsGrowOutsideTheSilhouetteUpToTheOutermostShell) {
  FUR_REQUIRE_GL();
  ASSERT_NO_FATAL_FAILURE(build(true, false));
  const RgbaPicture skinOnly = render(false);
  const RgbaPicture fur = render(true);
  save(skinOnly, "skin-only");
  save(fur, "sideways-fur");

  const int edge = static_cast<int>(std::lround(columnOf(kHalfWidth)));
  const int outermost = static_cast<int>(std::lround(columnOf(kHalfWidth + (kShellCount - 1) * kSpacing)));
  ASSERT_GT(outermost - edge, 12) << "the test needs a visible band";
  // Inside: the skin covers the square either way.
  EXPECT_GT(coverage(skinOnly, edge - 20, edge - 2), 0.99);
  // Beyond the right edge only the shells can draw.
  EXPECT_EQ(coverage(skinOnly, edge + 2, outermost + 10), 0.0);
  const double band = coverage(fur, edge + 2, outermost - 2);
  EXPECT_GT(band, 0.3);
  // Shells are see-through where no strand passes (partial coverage).
  EXPECT_LT(coverage(fur, outermost - 6, outermost - 2), 0.98);
  // Nothing further out than the last shell (2 px of slack for llvmpipe's
  // edge rules and the linear texture filter).
  EXPECT_EQ(coverage(fur, outermost + 3, outermost + 30), 0.0);
  // The left edge: the shells move right, so nothing grows to the left.
  const int left = static_cast<int>(std::lround(columnOf(-kHalfWidth)));
  EXPECT_EQ(coverage(fur, left - 30, left - 2), 0.0);
}

// Programs that cannot be made leave no half of them behind and draw
// nothing of the fur: the picture is the skin alone.
TEST_F(PassesFixture, ProgramsThatCannotBeMadeDrawTheSkinAlone) {
  FUR_REQUIRE_GL();
  ASSERT_NO_FATAL_FAILURE(build(true, false));
  const RgbaPicture skinOnly = render(false);
  Deliverable deliverable = furtest::smallFurDeliverable("passes-test", kSpacing, kShellCount, 4, false);
  sharedRandom() = RandomSource{};
  ASSERT_FALSE(assembleFurObject(object, deliverable.preset).has_value());
  // The object's fragment program is then asked for from a file that is not there.
  object.fragmentProgramPath = "shader/absent.cg";
  object.programs = FurPrograms{};
  ASSERT_FALSE(initCgPrograms(object, deliverable.preset.surface.shellSpacing));
  ASSERT_FALSE(object.programs.ready());
  EXPECT_EQ(object.programs.vertexProgram, nullptr) << "the stage that compiled is not kept";
  EXPECT_NE(programsProblem(object).find("shader/absent.cg"), std::string::npos) << programsProblem(object);
  const RgbaPicture fur = render(true);
  EXPECT_EQ(fur.pixels, skinOnly.pixels);
}

TEST_F(PassesFixture, ShellsBlendOverTheSkin) {
  FUR_REQUIRE_GL();
  ASSERT_NO_FATAL_FAILURE(build(true, false, /*strandDensity=*/16));  // sparse enough to leave skin between the strands
  const RgbaPicture skinOnly = render(false);
  const RgbaPicture fur = render(true);
  // Over the square the shells change the colour without covering every
  // pixel fully: some pixels differ from the skin, some keep it.
  int changed = 0, kept = 0;
  const int centre = kSize / 2;
  for (int y = centre - 10; y < centre + 10; ++y) {
    for (int x = centre - 10; x < centre + 10; ++x) {
      const uint8_t* a = skinOnly.at(x, y);
      const uint8_t* b = fur.at(x, y);
      const int diff = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
      (diff > 6 ? changed : kept) += 1;
    }
  }
  EXPECT_GT(changed, 20) << kept << " pixels kept the skin";
  EXPECT_GT(kept, 0) << changed << " pixels changed";
}

TEST_F(PassesFixture, UnfurredFacesGrowNothing) {
  FUR_REQUIRE_GL();
  ASSERT_NO_FATAL_FAILURE(build(false, false));
  const RgbaPicture skinOnly = render(false);
  const RgbaPicture fur = render(true);
  EXPECT_EQ(skinOnly.pixels, fur.pixels);
}

TEST_F(PassesFixture, FinsStandOnTheBoundaryEdges) {
  FUR_REQUIRE_GL();
  ASSERT_NO_FATAL_FAILURE(build(true, true));
  ASSERT_FALSE(mesh.finEdges.empty());
  for (const FinEdge& edge : mesh.finEdges) {
    EXPECT_FLOAT_EQ(edge.height, kShellCount * kSpacing);
    EXPECT_FLOAT_EQ(edge.shellRatio, float(kShellCount) / 64.0f);
  }
  const RgbaPicture withFins = render(true);
  save(withFins, "fins");
  std::vector<FinEdge> edges;
  edges.swap(mesh.finEdges);
  const RgbaPicture without = render(true);
  mesh.finEdges.swap(edges);
  EXPECT_NE(withFins.pixels, without.pixels) << "the fin quads draw something";
}

}  // namespace
