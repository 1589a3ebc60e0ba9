// Rigid motion of the mesh data and the face normals that follow it.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "furmesh/furmesh.h"
#include "furmesh/tests/mesh_fixtures.h"
#include "furmesh/tests/model_builder.h"

using namespace furtest;

namespace {

constexpr float kHalfTurn = std::numbers::pi_v<float> / 2.0f;

struct RotationCase {
  const char* name;
  bool aboutX;
  Vec3 centre;
  Vec3 from;
  Vec3 to;  // after a quarter turn by +pi/2
};

void PrintTo(const RotationCase& c, std::ostream* os) { *os << c.name; }

class QuarterTurn : public ::testing::TestWithParam<RotationCase> {};

TEST_P(QuarterTurn, TurnsAboutTheCentreInTheRightSense) {
  const RotationCase& c = GetParam();
  FurMesh mesh;
  makeMesh(mesh, {c.from}, {});
  mesh.centre = c.centre;
  if (c.aboutX) {
    rotateMeshX(mesh, kHalfTurn);
  } else {
    rotateMeshY(mesh, kHalfTurn);
  }
  EXPECT_TRUE(near(mesh.vertices[0].position, c.to, 1e-6f)) << ::testing::PrintToString(mesh.vertices[0].position);
  EXPECT_EQ(mesh.centre, c.centre);
}

INSTANTIATE_TEST_SUITE_P(
    RigidMotion, QuarterTurn,
    ::testing::Values(RotationCase{"xTurnsUpTowardsMinusZ", true, {0, 0, 0}, {0, 1, 0}, {0, 0, -1}},
                      RotationCase{"xLeavesXAlone", true, {0, 0, 0}, {2, 0, 1}, {2, 1, 0}},
                      RotationCase{"yTurnsXTowardsMinusZ", false, {0, 0, 0}, {1, 0, 0}, {0, 0, -1}},
                      RotationCase{"yLeavesYAlone", false, {0, 0, 0}, {0, 3, 1}, {1, 3, 0}},
                      RotationCase{"xAboutMovedCentre", true, {1, 1, 1}, {1, 2, 1}, {1, 1, 0}},
                      RotationCase{"yAboutMovedCentre", false, {1, 1, 1}, {2, 1, 1}, {1, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RigidMotion, RotatingAndBackRestoresThePositions) {
  FurMesh mesh;
  makeMesh(mesh, {{0.3f, -0.7f, 0.2f}, {-0.9f, 0.1f, 0.5f}, {0.6f, 0.4f, -0.8f}}, {{0, 1, 2}});
  translateMesh(mesh, 0.1f, -0.2f, 0.3f);
  const std::vector<FurVertex> before = mesh.vertices;
  for (float angle : {0.37f, -1.2f, 2.9f}) {
    rotateMeshX(mesh, angle);
    rotateMeshX(mesh, -angle);
    rotateMeshY(mesh, angle);
    rotateMeshY(mesh, -angle);
  }
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_TRUE(near(mesh.vertices[i].position, before[i].position, 2e-6f)) << i;
  }
}

TEST(RigidMotion, TranslationMovesVerticesAndCentre) {
  FurMesh mesh;
  makeMesh(mesh, {{1, 2, 3}, {-1, 0, 0}}, {});
  translateMesh(mesh, 0.5f, -1.0f, 2.0f);
  translateMesh(mesh, 0.5f, 0.0f, 0.0f);
  EXPECT_EQ(mesh.centre, (Vec3{1.0f, -1.0f, 2.0f}));
  EXPECT_EQ(mesh.vertices[0].position, (Vec3{2, 1, 5}));
  EXPECT_EQ(mesh.vertices[1].position, (Vec3{0, -1, 2}));
}

TEST(RigidMotion, OnlyTheXRotationSavesThePreviousPosition) {
  FurMesh mesh;
  makeMesh(mesh, {{1, 2, 3}}, {});
  const Vec3 marker{9, 9, 9};
  mesh.vertices[0].prevPosition = marker;

  translateMesh(mesh, 1, 1, 1);
  EXPECT_EQ(mesh.vertices[0].prevPosition, marker);
  rotateMeshY(mesh, 0.4f);
  EXPECT_EQ(mesh.vertices[0].prevPosition, marker);

  // A frame without motion still refreshes it.
  const Vec3 here = mesh.vertices[0].position;
  rotateMeshX(mesh, 0.0f);
  EXPECT_EQ(mesh.vertices[0].prevPosition, here);
  EXPECT_EQ(mesh.vertices[0].position, here);
}

TEST(RigidMotion, AfterAFrameThePreviousPositionIsWhereTheFrameStarted) {
  FurMesh mesh;
  makeMesh(mesh, {{0.2f, 0.5f, -0.1f}, {0.7f, -0.3f, 0.4f}}, {});
  const Vec3 start0 = mesh.vertices[0].position;
  const Vec3 start1 = mesh.vertices[1].position;
  moveMesh(mesh, 0.3f, -0.2f, 0.05f, -0.1f);
  EXPECT_EQ(mesh.vertices[0].prevPosition, start0);
  EXPECT_EQ(mesh.vertices[1].prevPosition, start1);
  EXPECT_FALSE(near(mesh.vertices[0].position, start0, 1e-3f));
}

TEST(FaceNormal, UnitNormalOnTheCounterClockwiseSideForAllCorners) {
  FurMesh mesh;
  makeMesh(mesh, {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 2}, {3, 4, 5}});
  updateFaceNormal(mesh.faces[0]);
  updateFaceNormal(mesh.faces[1]);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(near(mesh.vertices[i].normal, {0, 0, 1}, 1e-7f)) << i;
  for (int i = 3; i < 6; ++i) EXPECT_TRUE(near(mesh.vertices[i].normal, {-1, 0, 0}, 1e-7f)) << i;
}

TEST(FaceNormal, SharedVertexKeepsTheNormalOfTheLastFace) {
  FurMesh mesh;
  makeMesh(mesh, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 2}, {0, 3, 1}});
  for (FurFace& face : mesh.faces) updateFaceNormal(face);
  EXPECT_TRUE(near(mesh.vertices[0].normal, {0, 1, 0}, 1e-7f));
  EXPECT_TRUE(near(mesh.vertices[1].normal, {0, 1, 0}, 1e-7f));
  EXPECT_TRUE(near(mesh.vertices[2].normal, {0, 0, 1}, 1e-7f));
}

TEST(FaceNormal, FaceWithoutAreaLeavesItsCornersNormals) {
  FurMesh mesh;
  makeMesh(mesh, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {5, 5, 5}}, {{0, 1, 2}, {3, 3, 3}});
  const Vec3 before{0.6f, 0.0f, 0.8f};
  for (FurVertex& vertex : mesh.vertices) vertex.normal = before;
  for (FurFace& face : mesh.faces) updateFaceNormal(face);
  for (const FurVertex& vertex : mesh.vertices) EXPECT_EQ(vertex.normal, before);
}

TEST(FaceNormal, NormalsFollowTheRotation) {
  FurMesh mesh;
  makeMesh(mesh, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  moveMesh(mesh, kHalfTurn, 0.0f, 0.0f, 0.0f);
  // +z turns towards +y under a positive x rotation.
  EXPECT_TRUE(near(mesh.vertices[0].normal, {0, 1, 0}, 1e-6f));
}

}  // namespace
