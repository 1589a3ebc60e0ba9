// The groom on a fur mesh: channels filled or emptied, the comb's rest
// direction at its angle, turning with the model, and the fingerprint.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "furmesh/furmesh.h"
#include "furmesh/tests/mesh_fixtures.h"
#include "groom/groom.h"

using namespace furtest;

namespace {

float angleBetween(Vec3 a, Vec3 b) {
  const float c = dot(a, b) / (length(a) * length(b));
  // The cosine is clamped because rounding can push it just past ±1, where acos would return NaN.
  return std::acos(std::fmin(1.0f, std::fmax(-1.0f, c)));
}

// Two triangles of a unit square in the z = 0 plane, facing +z.
struct GroomedSquare : ::testing::Test {
  FurMesh mesh;
  std::vector<uint32_t> neighbours;
  void SetUp() override {
    makeMesh(mesh, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}});
    moveMesh(mesh, 0, 0, 0, 0);
    neighbours = groomFrameNeighbours(mesh);
  }
};

TEST_F(GroomedSquare, NeighboursAreTheNextCornerOfTheFirstFaceUsingTheVertex) {
  // Vertices 0, 1 and 2 first appear in face {0, 1, 2}, so they take corners 1, 2 and 0. Vertex 3
  // first appears in face {0, 2, 3}, where the corner after it wraps back to 0.
  EXPECT_EQ(neighbours, (std::vector<uint32_t>{1, 2, 0, 0}));
}

TEST_F(GroomedSquare, PlainGroomLeavesTheMeshWithoutChannels) {
  applyGroomToMesh(mesh, plainGroom(4), neighbours);
  EXPECT_TRUE(mesh.hairLength.empty());
  EXPECT_TRUE(mesh.hairDensity.empty());
  EXPECT_TRUE(mesh.hairRest.empty());
}

TEST_F(GroomedSquare, GroomOfAnotherVertexCountIsNotApplied) {
  // The groom has one value that differs from plain, yet its 3 vertices don't match the mesh's 4,
  // so no channel is filled.
  Groom groom = plainGroom(3);
  groom.vertices[0].length = 2.0f;
  applyGroomToMesh(mesh, groom, neighbours);
  EXPECT_TRUE(mesh.hairLength.empty());
}

TEST_F(GroomedSquare, ChannelsCarryLengthDensityAndRest) {
  Groom groom = plainGroom(4);
  groom.vertices[1].length = 2.5f;
  groom.vertices[2].density = 0.0f;
  groom.vertices[3].combU = 1.0f;
  applyGroomToMesh(mesh, groom, neighbours);
  // Untouched vertices carry the plain values 1 and 1, and a vertex with no comb rests along its
  // normal.
  EXPECT_EQ(mesh.hairLength, (std::vector<float>{1.0f, 2.5f, 1.0f, 1.0f}));
  EXPECT_EQ(mesh.hairDensity, (std::vector<float>{1.0f, 1.0f, 0.0f, 1.0f}));
  ASSERT_EQ(mesh.hairRest.size(), 4u);
  EXPECT_EQ(mesh.hairRest[0], mesh.vertices[0].normal);
  // Vertex 3's tangent runs to vertex 0 (-y): the full comb lays it that way.
  EXPECT_NEAR(angleBetween(mesh.hairRest[3], mesh.vertices[3].normal), kMaxCombRadians, 1e-5f);
  EXPECT_LT(mesh.hairRest[3].y, -0.9f);
}

// The comb stays put on the surface while the model turns: the rest
// direction turns with it, at the same angle from the normal.
TEST_F(GroomedSquare, RestDirectionTurnsWithTheModel) {
  Groom groom = plainGroom(4);
  // Half comb strength is expected to lean the rest direction half the maximum angle.
  groom.vertices[0].combV = 0.5f;
  applyGroomToMesh(mesh, groom, neighbours);
  const Vec3 before = mesh.hairRest[0];
  const Vec3 edgeBefore = mesh.vertices[1].position - mesh.vertices[0].position;
  // A quarter turn of the model; updateGroomRest must then be called to recompute the rest
  // directions from the turned mesh.
  moveMesh(mesh, 0.0f, std::numbers::pi_v<float> / 2, 0, 0);
  updateGroomRest(mesh, groom, neighbours);
  const Vec3 after = mesh.hairRest[0];
  const Vec3 edgeAfter = mesh.vertices[1].position - mesh.vertices[0].position;
  EXPECT_NEAR(angleBetween(after, mesh.vertices[0].normal), 0.5f * kMaxCombRadians, 1e-5f);
  // The rest direction keeps the same component along the turned edge to vertex 1, i.e. it stays
  // put relative to the surface.
  EXPECT_NEAR(dot(after, edgeAfter), dot(before, edgeBefore), 1e-5f);
  // More than one radian of change shows that the rest direction really followed the quarter turn
  // (about 1.57).
  EXPECT_GT(angleBetween(before, after), 1.0f);
}

TEST(CombDirection, SetTowardThenRestLaysTheHairAlongTheStroke) {
  const Vec3 normal{0, 0, 1};
  // The edge (1, 0, 0.5) loses its part along the normal and is scaled to unit length, giving a
  // tangent in the z = 0 plane.
  const Vec3 tangent = groomTangent(normal, Vec3{1, 0, 0.5f});
  EXPECT_NEAR(length(tangent), 1.0f, 1e-6f);
  EXPECT_NEAR(dot(tangent, normal), 0.0f, 1e-6f);
  GroomVertex v;
  // The target's part along the normal (z = 3) plays no part; only its direction across the
  // surface, (0.6, 0.8), and strength 1 count.
  setCombToward(v, normal, tangent, Vec3{0.6f, 0.8f, 3.0f}, 1.0f);
  const Vec3 rest = combRestDirection(normal, tangent, v);
  EXPECT_NEAR(angleBetween(rest, normal), kMaxCombRadians, 1e-5f);
  EXPECT_NEAR(angleBetween(Vec3{rest.x, rest.y, 0}, Vec3{0.6f, 0.8f, 0}), 0.0f, 1e-3f);
}

TEST(CombDirection, TangentAlongTheNormalStillGivesADirectionAcrossIt) {
  // The edge lies along the normal, with nothing across it, yet a unit tangent perpendicular to
  // the normal still comes out.
  const Vec3 tangent = groomTangent(Vec3{0, 1, 0}, Vec3{0, 2, 0});
  EXPECT_NEAR(length(tangent), 1.0f, 1e-6f);
  EXPECT_NEAR(tangent.y, 0.0f, 1e-6f);
}

struct ClampCase {
  const char* name;
  GroomVertex in;
  GroomVertex out;
};

class ClampTable : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ClampTable, ValuesComeInsideTheirLimits) {
  const GroomVertex got = clampGroomVertex(GetParam().in);
  const GroomVertex& want = GetParam().out;
  EXPECT_FLOAT_EQ(got.length, want.length);
  EXPECT_FLOAT_EQ(got.density, want.density);
  EXPECT_FLOAT_EQ(got.combU, want.combU);
  EXPECT_FLOAT_EQ(got.combV, want.combV);
}

INSTANTIATE_TEST_SUITE_P(
    Groom, ClampTable,
    ::testing::Values(ClampCase{"inside", {2.0f, 0.5f, 0.3f, 0.4f}, {2.0f, 0.5f, 0.3f, 0.4f}},
                      ClampCase{"too_long_and_negative_density", {7.0f, -1.0f, 0, 0}, {3.0f, 0.0f, 0, 0}},
                      ClampCase{"nan_back_to_default", {NAN, NAN, NAN, 0.5f}, {1.0f, 1.0f, 0, 0}},
                      ClampCase{"comb_over_full_strength", {1, 1, 3.0f, 4.0f}, {1, 1, 0.6f, 0.8f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GroomFingerprint, ChangesWithPositionsAndCornersOnly) {
  FurMesh a, b, c;
  makeMesh(a, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  makeMesh(b, {{5, 5, 5}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  makeMesh(c, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 2, 1}});
  const std::vector<Vec3> offsets{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const std::vector<Vec3> moved{{0, 0, 0}, {1, 0, 0}, {0, 1, 0.001f}};
  // b's positions differ but the offsets given are the same: the mesh's
  // current (turned) positions do not count.
  EXPECT_EQ(groomFingerprint(offsets, a), groomFingerprint(offsets, b));
  // Raising one offset by 0.001 changes the fingerprint, and so does reordering a face's corners
  // (mesh c).
  EXPECT_NE(groomFingerprint(offsets, a), groomFingerprint(moved, a));
  EXPECT_NE(groomFingerprint(offsets, a), groomFingerprint(offsets, c));
}

}  // namespace
