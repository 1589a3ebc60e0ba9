// Rigid motion of the mesh data and the face normals that follow it.
#include <gtest/gtest.h>

#include <algorithm>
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

// A flat block (2 x 1 x 0.25) whose eight corners each serve three sides,
// wound outward.
void makeSharedCornerBlock(FurMesh& mesh) {
  makeMesh(mesh,
           {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}, {0, 0, 0.25f}, {2, 0, 0.25f}, {2, 1, 0.25f}, {0, 1, 0.25f}},
           {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
            {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}});
}

Vec3 facetNormalOf(const FurFace& face) {
  const Vec3 p0 = face.corners[0]->position;
  const Vec3 raw = cross(p0 - face.corners[1]->position, p0 - face.corners[2]->position);
  return raw * (1.0f / length(raw));
}

// The least lean of any corner's normal onto its face's own side, over the
// faces: at 0 or below some face has a corner whose hair, sprung to that
// normal, lies along the face or off it.
float leastLeanOntoOwnFace(const FurMesh& mesh) {
  float least = 1.0f;
  for (const FurFace& face : mesh.faces) {
    const Vec3 n = facetNormalOf(face);
    for (const FurVertex* corner : face.corners) least = std::min(least, dot(corner->normal, n));
  }
  return least;
}

TEST(FaceNormal, SharedBlockCornersLeaveSomeFaceWithNoCornerOnItsSide) {
  // Why a face of a block goes bald: each face in turn takes over its
  // corners, and a face whose three corners were all taken over by later
  // faces keeps none of its own.
  FurMesh mesh;
  makeSharedCornerBlock(mesh);
  for (FurFace& face : mesh.faces) updateFaceNormal(face);
  bool someFaceHasNone = false;
  for (const FurFace& face : mesh.faces) {
    const Vec3 n = facetNormalOf(face);
    float most = -1.0f;
    for (const FurVertex* corner : face.corners) most = std::max(most, dot(corner->normal, n));
    someFaceHasNone = someFaceHasNone || most < 1e-6f;
  }
  EXPECT_TRUE(someFaceHasNone);
}

TEST(VertexNormals, EveryCornerOfASharedBlockLeansEquallyOntoItsThreeSides) {
  FurMesh mesh;
  makeSharedCornerBlock(mesh);
  updateVertexNormals(mesh);
  // 1 / sqrt(3): the diagonal of a right-angled corner, whatever the sides'
  // sizes and their cut into triangles.
  EXPECT_NEAR(leastLeanOntoOwnFace(mesh), 1.0f / std::sqrt(3.0f), 1e-5f);
  for (const FurVertex& vertex : mesh.vertices) EXPECT_NEAR(length(vertex.normal), 1.0f, 1e-6f);
}

TEST(VertexNormals, AGentleFoldKeepsTheLastFacesNormalsExactly) {
  // Two faces sharing an edge, 20 degrees apart: below a crease, so the
  // normals are those each face in turn leaves (the programs' pictures).
  const float fold = 20.0f * std::numbers::pi_v<float> / 180.0f;
  const std::vector<Vec3> positions{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -std::cos(fold), std::sin(fold)}};
  FurMesh perFace, followed;
  makeMesh(perFace, positions, {{0, 1, 2}, {0, 3, 1}});
  makeMesh(followed, positions, {{0, 1, 2}, {0, 3, 1}});
  for (FurFace& face : perFace.faces) updateFaceNormal(face);
  updateVertexNormals(followed);
  for (size_t v = 0; v < positions.size(); ++v) EXPECT_EQ(followed.vertices[v].normal, perFace.vertices[v].normal) << v;
}

TEST(VertexNormals, LoneFacesKeepTheirOwnNormalAndFacesWithoutAreaTheirCorners) {
  FurMesh mesh;
  makeMesh(mesh, {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {5, 5, 5}},
           {{0, 1, 2}, {3, 4, 5}, {6, 6, 6}});
  const Vec3 before{0.6f, 0.0f, 0.8f};
  mesh.vertices[6].normal = before;
  updateVertexNormals(mesh);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(near(mesh.vertices[i].normal, {0, 0, 1}, 1e-7f)) << i;
  for (int i = 3; i < 6; ++i) EXPECT_TRUE(near(mesh.vertices[i].normal, {-1, 0, 0}, 1e-7f)) << i;
  EXPECT_EQ(mesh.vertices[6].normal, before);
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
