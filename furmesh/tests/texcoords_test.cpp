// Face texture coordinates: a flat, length-true unfolding of every face with
// one random offset per face, the same in every run.
#include <gtest/gtest.h>

#include <cmath>

#include "common/random.h"
#include "furmesh/furmesh.h"
#include "furmesh/tests/mesh_fixtures.h"
#include "furmesh/tests/model_builder.h"

using namespace furtest;

namespace {

// A handful of triangles of different shapes and orientations.
ObjModel mixedTriangles() {
  return modelOf({{0, 0, 0}, {0.9f, 0.1f, -0.2f}, {0.3f, 0.7f, 0.4f}, {-0.5f, 0.2f, 0.8f}, {-0.1f, -0.6f, -0.3f},
                  {0.4f, -0.2f, 0.9f}},
                 {{1, 2, 3}, {2, 4, 3}, {4, 5, 6}, {6, 1, 5} /* obtuse at corner 0 */, {3, 5, 2}});
}

float distance2d(const float a[2], const float b[2]) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

TEST(FaceTexCoords, UnfoldingKeepsEdgeLengthsAndPutsCorner2AboveTheSAxis) {
  ObjModel model = mixedTriangles();
  for (MeshBuild build : {MeshBuild::sharedVertices, MeshBuild::verticesPerTriangle}) {
    RandomSource random;
    auto mesh = buildFurMesh(model, build, random);
    for (const FurFace& face : mesh->faces) {
      const Vec3 p0 = face.corners[0]->position;
      const Vec3 p1 = face.corners[1]->position;
      const Vec3 p2 = face.corners[2]->position;
      EXPECT_NEAR(distance2d(face.texCoords[0], face.texCoords[1]), length(p1 - p0), 1e-5f);
      EXPECT_NEAR(distance2d(face.texCoords[0], face.texCoords[2]), length(p2 - p0), 1e-5f);
      EXPECT_NEAR(distance2d(face.texCoords[1], face.texCoords[2]), length(p2 - p1), 1e-5f);
      EXPECT_GT(face.texCoords[2][1], face.texCoords[0][1]);
    }
  }
}

TEST(FaceTexCoords, Corner0SitsOnTheFaceOffsetAndCorner1OnTheSameT) {
  ObjModel model = mixedTriangles();
  RandomSource random;
  auto mesh = buildFurMesh(model, MeshBuild::sharedVertices, random);

  RandomSource replay;  // the same sequence again, to see which draw each face got
  float first = -1.0f;
  bool offsetsDiffer = false;
  for (const FurFace& face : mesh->faces) {
    const float j = face.texCoords[0][0];
    EXPECT_EQ(face.texCoords[0][1], j);
    EXPECT_EQ(face.texCoords[1][1], j);
    EXPECT_GE(j, 0.0f);
    EXPECT_LE(j, 0.5f);
    // The offset is half the face's own draw scaled to [0, 1].
    EXPECT_NEAR(j * 2.0f * 32767.0f, static_cast<float>(nextRandom(replay)), 0.01f);
    if (first < 0.0f) first = j;
    offsetsDiffer = offsetsDiffer || j != first;
  }
  EXPECT_TRUE(offsetsDiffer);
  EXPECT_EQ(random.drawCount, mesh->faces.size());
  EXPECT_EQ(random.state, replay.state);
}

TEST(FaceTexCoords, TwoRunsGiveIdenticalCoordinates) {
  ObjModel model = mixedTriangles();
  RandomSource firstRun, secondRun;
  auto a = buildFurMesh(model, MeshBuild::sharedVertices, firstRun);
  auto b = buildFurMesh(model, MeshBuild::sharedVertices, secondRun);
  ASSERT_EQ(a->faces.size(), b->faces.size());
  for (size_t f = 0; f < a->faces.size(); ++f) {
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(a->faces[f].texCoords[k][0], b->faces[f].texCoords[k][0]);
      EXPECT_EQ(a->faces[f].texCoords[k][1], b->faces[f].texCoords[k][1]);
    }
  }
}

TEST(FaceTexCoords, OtherModesDrawNothingAndStartEveryFaceAtTheOrigin) {
  ObjModel model = mixedTriangles();
  RandomSource random;
  auto mesh = buildFurMesh(model, MeshBuild::sharedVertices, random);
  mesh->texMode = 2;
  RandomSource second;
  computeFaceTexCoords(*mesh, second);

  EXPECT_EQ(second.drawCount, 0u);
  for (const FurFace& face : mesh->faces) {
    EXPECT_EQ(face.texCoords[0][0], 0.0f);
    EXPECT_EQ(face.texCoords[0][1], 0.0f);
    EXPECT_EQ(face.texCoords[1][1], 0.0f);
    EXPECT_NEAR(face.texCoords[1][0], length(face.corners[1]->position - face.corners[0]->position), 1e-6f);
  }
}

struct DegenerateCase {
  const char* name;
  Vec3 p0, p1, p2;
  float s1, s2, t2;  // expected corner 1 s, corner 2 (s, t), without offset
};

void PrintTo(const DegenerateCase& c, std::ostream* os) { *os << c.name; }

class DegenerateFace : public ::testing::TestWithParam<DegenerateCase> {};

TEST_P(DegenerateFace, GetsFiniteCoordinates) {
  const DegenerateCase& c = GetParam();
  FurMesh mesh;
  makeMesh(mesh, {c.p0, c.p1, c.p2}, {{0, 1, 2}});
  mesh.texMode = 2;
  RandomSource random;
  computeFaceTexCoords(mesh, random);

  const FurFace& out = mesh.faces[0];
  for (int k = 0; k < 3; ++k) {
    EXPECT_TRUE(std::isfinite(out.texCoords[k][0]) && std::isfinite(out.texCoords[k][1])) << k;
  }
  EXPECT_NEAR(out.texCoords[1][0], c.s1, 1e-6f);
  EXPECT_NEAR(out.texCoords[2][0], c.s2, 1e-6f);
  // The height of a corner on the line is the root of a rounding residue.
  EXPECT_NEAR(out.texCoords[2][1], c.t2, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    FaceTexCoords, DegenerateFace,
    ::testing::Values(
        // Corners 0 and 1 coincide: corner 2 goes straight up at its distance.
        DegenerateCase{"corners01Coincide", {1, 1, 1}, {1, 1, 1}, {1, 4, 5}, 0.0f, 0.0f, 5.0f},
        // Corner 2 on the line through 0 and 1, beyond corner 1.
        DegenerateCase{"collinear", {0.1f, 0.2f, 0.3f}, {0.4f, 0.6f, 0.3f}, {0.7f, 1.0f, 0.3f}, 0.5f, 1.0f, 0.0f},
        // All three corners on one spot.
        DegenerateCase{"allCoincide", {2, 2, 2}, {2, 2, 2}, {2, 2, 2}, 0.0f, 0.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
