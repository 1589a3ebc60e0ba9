// A groom carried between the shared and the separate build of one square:
// each vertex takes the values at its position, the comb keeps its
// direction on the surface, corners that disagree meet at their mean, a
// round trip gives the groom back, and a vertex at a new position is plain.
#include <gtest/gtest.h>

#include <cmath>

#include "furmesh/furmesh.h"
#include "furmesh/tests/mesh_fixtures.h"
#include "groom/groomcarry.h"

using namespace furtest;

namespace {

// A square folded along its diagonal (so the two faces' normals differ),
// as one mesh with shared vertices and as one with each face's own corners.
const std::vector<Vec3> kSharedPositions{{0, 0, 0}, {1, 0, 0}, {1, 1, 0.5f}, {0, 1, 0}};
const std::vector<std::array<int, 3>> kSharedFaces{{0, 1, 2}, {0, 2, 3}};
const std::vector<Vec3> kSeparatePositions{{0, 0, 0}, {1, 0, 0}, {1, 1, 0.5f}, {0, 0, 0}, {1, 1, 0.5f}, {0, 1, 0}};
const std::vector<std::array<int, 3>> kSeparateFaces{{0, 1, 2}, {3, 4, 5}};

struct Build {
  FurMesh mesh;
  std::vector<Vec3> offsets;
  std::vector<uint32_t> neighbours;

  Build(const std::vector<Vec3>& positions, const std::vector<std::array<int, 3>>& faces) : offsets(positions) {
    makeMesh(mesh, positions, faces);
    neighbours = groomFrameNeighbours(mesh);
  }
  GroomBuild view() const { return {mesh, offsets, neighbours}; }
};

// The comb as a direction on the surface (its length the strength).
Vec3 combOnSurface(const Build& build, const Groom& groom, size_t i) {
  const std::vector<Vec3> normals = unturnedGroomNormals(build.view());
  const Vec3 n = normals[i];
  const Vec3 t = groomTangent(n, build.offsets[build.neighbours[i]] - build.offsets[i]);
  return t * groom.vertices[i].combU + cross(n, t) * groom.vertices[i].combV;
}

struct CarriedGroom : ::testing::Test {
  Build shared{kSharedPositions, kSharedFaces};
  Build separate{kSeparatePositions, kSeparateFaces};
  Groom groom = plainGroom(4);

  void SetUp() override {
    groom.vertices[0] = {2.0f, 0.5f, 0.0f, 0.0f};
    groom.vertices[1] = {0.5f, 1.0f, 0.6f, -0.2f};
    groom.vertices[2] = {1.5f, 0.25f, -0.3f, 0.7f};
    groom.vertices[3] = {0.0f, 0.0f, 0.0f, 0.9f};
  }
};

TEST_F(CarriedGroom, EachCornerTakesTheValuesAtItsPositionWithTheCombsDirection) {
  const Groom carried = carryGroomByPosition(shared.view(), groom, separate.view());
  ASSERT_EQ(carried.vertices.size(), 6u);
  const size_t sharedAt[6] = {0, 1, 2, 0, 2, 3};
  for (size_t i = 0; i < 6; ++i) {
    const GroomVertex& was = groom.vertices[sharedAt[i]];
    EXPECT_EQ(carried.vertices[i].length, was.length) << "corner " << i;
    EXPECT_EQ(carried.vertices[i].density, was.density) << "corner " << i;
    // Both frames lie across the normals; where the two builds' normals
    // agree the comb keeps its direction and strength.
    const Vec3 before = combOnSurface(shared, groom, sharedAt[i]);
    const Vec3 after = combOnSurface(separate, carried, i);
    const std::vector<Vec3> n0 = unturnedGroomNormals(shared.view());
    const std::vector<Vec3> n1 = unturnedGroomNormals(separate.view());
    if (length(n0[sharedAt[i]] - n1[i]) < 1e-6f) {
      EXPECT_LT(length(before - after), 1e-5f) << "corner " << i;
    } else {
      // Across the fold the direction is the old one laid onto the new surface.
      EXPECT_LT(length(after - (before - n1[i] * dot(before, n1[i]))), 1e-5f) << "corner " << i;
    }
  }
}

TEST_F(CarriedGroom, CornersThatDisagreeMeetAtTheirMean) {
  Groom corners = carryGroomByPosition(shared.view(), groom, separate.view());
  corners.vertices[3].length = 1.0f;  // vertex 0's second corner
  corners.vertices[3].density = 1.0f;
  const Groom back = carryGroomByPosition(separate.view(), corners, shared.view());
  EXPECT_FLOAT_EQ(back.vertices[0].length, 1.5f);
  EXPECT_FLOAT_EQ(back.vertices[0].density, 0.75f);
  EXPECT_FLOAT_EQ(back.vertices[1].length, 0.5f);
}

TEST_F(CarriedGroom, ThereAndBackGivesTheGroomBack) {
  const Groom there = carryGroomByPosition(shared.view(), groom, separate.view());
  const Groom back = carryGroomByPosition(separate.view(), there, shared.view());
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(back.vertices[i].length, groom.vertices[i].length) << "vertex " << i;
    EXPECT_FLOAT_EQ(back.vertices[i].density, groom.vertices[i].density) << "vertex " << i;
    // Vertices 0 and 2 sit on the fold: their corners' frames differ, and
    // the mean of the comb laid on each face is what comes back there.
    if (i == 1 || i == 3) {
      EXPECT_NEAR(back.vertices[i].combU, groom.vertices[i].combU, 1e-5f) << "vertex " << i;
      EXPECT_NEAR(back.vertices[i].combV, groom.vertices[i].combV, 1e-5f) << "vertex " << i;
    }
  }
}

TEST_F(CarriedGroom, AVertexAtANewPlaceIsPlainAndAGroomOfAnotherSizeCarriesNothing) {
  Build grown{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0.5f}, {0, 1, 0}, {2, 2, 2}}, {{0, 1, 2}, {0, 2, 3}, {2, 4, 3}}};
  const Groom carried = carryGroomByPosition(shared.view(), groom, grown.view());
  ASSERT_EQ(carried.vertices.size(), 5u);
  EXPECT_EQ(carried.vertices[0].length, 2.0f);
  EXPECT_EQ(carried.vertices[4], GroomVertex{});
  EXPECT_EQ(carryGroomByPosition(shared.view(), plainGroom(3), separate.view()), plainGroom(6));
}

}  // namespace
