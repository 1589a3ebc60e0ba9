// The fin pass on llvmpipe: a square facing the eye, made of four triangles
// around an inner vertex, with its hair standing towards the eye. Each fin
// stands on one boundary edge and, seen in perspective, shows as a band just
// beyond that edge of the skin; the inner edges grow none. Drawn with the
// skin and fins only (no shells), checked in the picture and in the fin list.
// Runs in the runtime folder, which holds the textures and shaders.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/random.h"
#include "furmesh/furmesh.h"
#include "furmesh/tests/mesh_fixtures.h"
#include "render/furobject.h"
#include "render/tests/square_scene.h"
#include "testsupport/gl_context.h"
#include "testsupport/png_image.h"

namespace {

constexpr int kSize = kTestWindowWidth;
constexpr int kCentre = kSize / 2;
constexpr float kDepth = 2.0f;      // the square lies at z = -2
constexpr float kHalfWidth = 0.4f;  // x and y in [-0.4, 0.4]
constexpr int kShellCount = 20;
constexpr float kSpacing = 0.04f;
constexpr float kFinHeight = kShellCount * kSpacing;  // fins reach z = -1.2
constexpr int kInner = 4;  // the inner vertex; 0 to 3 are the corners

using furtest::pixelsFromCentre;
const int kEdge = static_cast<int>(std::lround(pixelsFromCentre(kHalfWidth, kDepth)));
const int kFinTop = static_cast<int>(std::lround(pixelsFromCentre(kHalfWidth, kDepth - kFinHeight)));

enum class Side { right, top, left, bottom };
const Side kSides[] = {Side::right, Side::top, Side::left, Side::bottom};
const char* sideName(Side side) {
  constexpr const char* names[] = {"right", "top", "left", "bottom"};
  return names[static_cast<int>(side)];
}

// At this strand density the fin image is almost full; the few gaps are
// where no strand crosses the fin's slab of the volume.
constexpr double kFinBandCoverage = 0.9;

struct Region {
  int x0, x1, y0, y1;  // [x0, x1) x [y0, y1), picture rows from the top
};

// The band from..to pixels out from the centre on one side, 40 pixels wide
// across the middle.
Region beyond(Side side, int from, int to) {
  switch (side) {
    case Side::right: return {kCentre + from, kCentre + to, kCentre - 20, kCentre + 20};
    case Side::left: return {kCentre - to, kCentre - from, kCentre - 20, kCentre + 20};
    case Side::top: return {kCentre - 20, kCentre + 20, kCentre - to, kCentre - from};
    case Side::bottom: return {kCentre - 20, kCentre + 20, kCentre + from, kCentre + to};
  }
  return {};
}

// The skin's inside, 2 pixels in from its silhouette.
Region insideTheSkin() { return {kCentre - kEdge + 2, kCentre + kEdge - 2, kCentre - kEdge + 2, kCentre + kEdge - 2}; }

double coverage(const RgbaPicture& picture, Region r) {
  int covered = 0, total = 0;
  for (int y = std::max(r.y0, 0); y < std::min(r.y1, kSize); ++y) {
    for (int x = std::max(r.x0, 0); x < std::min(r.x1, kSize); ++x) {
      covered += furtest::isBackground(picture.at(x, y)) ? 0 : 1;
      ++total;
    }
  }
  return total == 0 ? 0.0 : double(covered) / total;
}

int differingPixels(const RgbaPicture& a, const RgbaPicture& b, Region r) {
  int count = 0;
  for (int y = r.y0; y < r.y1; ++y) {
    for (int x = r.x0; x < r.x1; ++x) count += std::equal(a.at(x, y), a.at(x, y) + 4, b.at(x, y)) ? 0 : 1;
  }
  return count;
}

Deliverable finDeliverable() { return furtest::smallFurDeliverable("fins-test", kSpacing, kShellCount, 4, true); }

std::pair<int, int> unordered(int a, int b) { return {std::min(a, b), std::max(a, b)}; }

struct FinsFixture : ::testing::Test {
  FurMesh mesh;
  FurObject object;
  FurPreset preset;  // what the object was assembled from

  int indexOf(const FurVertex* vertex) const { return static_cast<int>(vertex - mesh.vertices.data()); }
  std::pair<int, int> endsOf(const FinEdge& fin) const { return unordered(indexOf(fin.end0), indexOf(fin.end1)); }

  // Four triangles around an inner vertex placed off the view axis, so that
  // no inner edge's fin would be seen exactly edge-on. Normals and hair
  // point at the eye (+Z), so every fin stands towards it.
  void build() {
    furtest::makeMesh(mesh,
                      {{-kHalfWidth, -kHalfWidth, -kDepth},
                       {kHalfWidth, -kHalfWidth, -kDepth},
                       {kHalfWidth, kHalfWidth, -kDepth},
                       {-kHalfWidth, kHalfWidth, -kDepth},
                       {0.1f, -0.15f, -kDepth}},
                      {{kInner, 0, 1}, {kInner, 1, 2}, {kInner, 2, 3}, {kInner, 3, 0}});
    for (FurVertex& vertex : mesh.vertices) {
      vertex.prevPosition = vertex.position;
      vertex.normal = Vec3{0, 0, 1};
    }
    RandomSource random;
    computeFaceTexCoords(mesh, random);
    object.furMesh = &mesh;
    object.dynamic = true;
    sharedRandom() = RandomSource{};  // the same strands whatever ran before
    preset = finDeliverable().preset;
    ASSERT_FALSE(assembleFurObject(object, preset).has_value()) << "runtime textures missing?";
    ASSERT_FALSE(mesh.finEdges.empty());
    ASSERT_TRUE(object.programs.ready()) << programsProblem(object);
  }

  // The skin and the fins of the given list, without shells: with a single
  // shell the shell loop draws nothing, while the fin pass still runs.
  RgbaPicture render(const std::vector<FinEdge>& fins) {
    std::vector<FinEdge> built = mesh.finEdges;
    mesh.finEdges = fins;
    object.shellSet->growth.shellCount = 1;
    beginPerspectiveScene(kSize);
    drawFur(object, preset.surface);
    object.shellSet->growth.shellCount = kShellCount;
    mesh.finEdges = built;
    return pictureFromGlRows(readBackBuffer(kSize, kSize), kSize, kSize);
  }

  const FinEdge& finOn(std::pair<int, int> ends) const {
    for (const FinEdge& fin : mesh.finEdges) {
      if (endsOf(fin) == ends) return fin;
    }
    ADD_FAILURE() << "no fin on " << ends.first << "-" << ends.second;
    return mesh.finEdges.front();
  }

  float shadowValue() const {
    const GLuint program = shadeProgramObject(object.programs.fragmentProgram);
    float value = -1.0f;
    glGetUniformfv(program, glGetUniformLocation(program, "shadow"), &value);
    return value;
  }
};

TEST_F(FinsFixture, OneFinOnEveryBoundaryEdgeAndNoneOnInnerEdges) {
  FUR_REQUIRE_GL();
  ASSERT_NO_FATAL_FAILURE(build());
  // Boundary edges counted here on their own: edges of exactly one face.
  std::map<std::pair<int, int>, int> uses;
  for (const FurFace& face : mesh.faces) {
    for (int k = 0; k < 3; ++k) ++uses[unordered(indexOf(face.corners[k]), indexOf(face.corners[(k + 1) % 3]))];
  }
  std::set<std::pair<int, int>> boundary;
  for (const auto& [edge, count] : uses) {
    if (count == 1) boundary.insert(edge);
  }
  ASSERT_EQ(boundary, (std::set<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 3}, {0, 3}}));

  std::multiset<std::pair<int, int>> finned;
  for (const FinEdge& fin : mesh.finEdges) {
    finned.insert(endsOf(fin));
    EXPECT_FLOAT_EQ(fin.height, kFinHeight);
    EXPECT_FLOAT_EQ(fin.shellRatio, float(kShellCount) / 64.0f);
  }
  EXPECT_EQ(finned, (std::multiset<std::pair<int, int>>(boundary.begin(), boundary.end())));
}

struct FinCase {
  const char* name;
  std::pair<int, int> ends;
  Side side;  // where the edge lies in the picture
};

void PrintTo(const FinCase& c, std::ostream* out) { *out << c.name; }

class FinAlone : public FinsFixture, public ::testing::WithParamInterface<FinCase> {};

TEST_P(FinAlone, ShowsBeyondItsOwnEdgeOnly) {
  FUR_REQUIRE_GL();
  ASSERT_NO_FATAL_FAILURE(build());
  const FinCase& c = GetParam();
  const RgbaPicture skin = render({});
  const RgbaPicture fin = render({finOn(c.ends)});
  writePng(std::string(FUR_BINARY_DIR) + "/fins-" + c.name + ".png", fin);
  ASSERT_GT(kFinTop - kEdge, 20) << "the test needs a visible band";

  EXPECT_GT(coverage(skin, insideTheSkin()), 0.99);
  for (Side side : kSides) {
    SCOPED_TRACE(sideName(side));
    // Beyond the silhouette only a fin can draw.
    EXPECT_EQ(coverage(skin, beyond(side, kEdge + 2, kFinTop + 30)), 0.0);
    if (side == c.side) {
      EXPECT_GT(coverage(fin, beyond(side, kEdge + 2, kFinTop - 2)), kFinBandCoverage);
      // Nothing further out than the fin's top (2 px of slack for
      // llvmpipe's edge rules and the linear texture filter).
      EXPECT_EQ(coverage(fin, beyond(side, kFinTop + 3, kFinTop + 30)), 0.0);
    } else {
      EXPECT_EQ(coverage(fin, beyond(side, kEdge + 2, kFinTop + 30)), 0.0);
    }
  }
  // A fin stands outwards of the skin as seen from the eye: none of it
  // lies over the skin.
  EXPECT_EQ(differingPixels(skin, fin, insideTheSkin()), 0);
}

INSTANTIATE_TEST_SUITE_P(BoundaryEdges, FinAlone,
                         ::testing::Values(FinCase{"bottom", {0, 1}, Side::bottom},
                                           FinCase{"right", {1, 2}, Side::right},
                                           FinCase{"top", {2, 3}, Side::top},
                                           FinCase{"left", {0, 3}, Side::left}),
                         [](const ::testing::TestParamInfo<FinCase>& info) { return std::string(info.param.name); });

TEST_F(FinsFixture, InnerEdgesShowNoFinOverTheSkin) {
  FUR_REQUIRE_GL();
  ASSERT_NO_FATAL_FAILURE(build());
  const RgbaPicture skin = render({});
  const RgbaPicture fins = render(mesh.finEdges);
  writePng(std::string(FUR_BINARY_DIR) + "/fins-all.png", fins);
  for (Side side : kSides) {
    EXPECT_GT(coverage(fins, beyond(side, kEdge + 2, kFinTop - 2)), kFinBandCoverage) << sideName(side);
  }
  EXPECT_EQ(differingPixels(skin, fins, insideTheSkin()), 0);

  // The check above can see a fin on an inner edge: one added by hand from
  // the inner vertex to a corner draws over the skin.
  FinEdge inner = finOn({1, 2});
  inner.end0 = &mesh.vertices[kInner];
  std::vector<FinEdge> withInner = mesh.finEdges;
  withInner.push_back(inner);
  EXPECT_GT(differingPixels(skin, render(withInner), insideTheSkin()), 300);
}

TEST_F(FinsFixture, FinPassDrawsWithShadowPointSeven) {
  FUR_REQUIRE_GL();
  ASSERT_NO_FATAL_FAILURE(build());
  // Without shells nothing but the fin pass sets the parameter.
  setShadeParam1f(object.programs.shadowParam, 0.25f);
  ASSERT_EQ(shadowValue(), 0.25f);
  render(mesh.finEdges);
  EXPECT_EQ(shadowValue(), 0.7f);
}

}  // namespace
