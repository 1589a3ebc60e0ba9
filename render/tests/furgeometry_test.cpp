// The vertex records of the skin and shell passes: half colour for the skin,
// the hair direction packed into position w and texture r, q for the shells,
// unfurred faces only in the skin.
#include <gtest/gtest.h>

#include "furmesh/furmesh.h"
#include "render/furgeometry.h"

namespace {

struct TwoFaceMesh : ::testing::Test {
  FurMesh mesh;
  void SetUp() override {
    mesh.vertices.resize(4);
    for (int i = 0; i < 4; ++i) {
      mesh.vertices[i].position = Vec3{float(i), float(i * 2), float(i * 3)};
      mesh.vertices[i].normal = Vec3{0, 0, 1};
      mesh.vertices[i].hairDir = Vec3{0.6f, 0.0f, 0.8f + i * 0.0f};
    }
    FurFace furred;
    furred.corners[0] = &mesh.vertices[0];
    furred.corners[1] = &mesh.vertices[1];
    furred.corners[2] = &mesh.vertices[2];
    furred.texCoords[1][0] = 0.25f;
    furred.texCoords[2][1] = 0.5f;
    furred.colour[0] = 0.8f;
    furred.colour[1] = 0.4f;
    furred.colour[2] = 0.2f;
    furred.colour[3] = 0.6f;
    FurFace bare = furred;
    bare.corners[0] = &mesh.vertices[3];
    bare.furred = false;
    mesh.faces = {bare, furred};
  }
};

TEST_F(TwoFaceMesh, SkinHasEveryFaceInHalfColourOpaque) {
  FurGeometry geometry;
  fillFurGeometry(geometry, mesh);
  ASSERT_EQ(geometry.skin.size(), 6u);
  const FurVertexRecord& r = geometry.skin[0];  // corner 0 of the unfurred face
  EXPECT_EQ(r.position[0], 3.0f);
  EXPECT_EQ(r.position[3], 1.0f);
  EXPECT_FLOAT_EQ(r.colour[0], 0.4f);
  EXPECT_FLOAT_EQ(r.colour[1], 0.2f);
  EXPECT_FLOAT_EQ(r.colour[2], 0.1f);
  EXPECT_EQ(r.colour[3], 1.0f);
  EXPECT_EQ(r.texCoord[2], 0.0f);
  EXPECT_EQ(r.texCoord[3], 1.0f);
}

TEST_F(TwoFaceMesh, ShellsCarryOnlyFurredFacesWithPackedHairDirection) {
  FurGeometry geometry;
  fillFurGeometry(geometry, mesh);
  ASSERT_EQ(geometry.shell.size(), 3u);
  const FurVertexRecord& second = geometry.shell[1];  // corner 1 of the furred face
  EXPECT_EQ(second.position[0], 1.0f);
  EXPECT_EQ(second.position[1], 2.0f);
  EXPECT_EQ(second.position[2], 3.0f);
  EXPECT_FLOAT_EQ(second.position[3], 0.6f);   // hairDir.x
  EXPECT_EQ(second.texCoord[0], 0.25f);
  EXPECT_FLOAT_EQ(second.texCoord[2], 0.0f);   // hairDir.y
  EXPECT_FLOAT_EQ(second.texCoord[3], 0.8f);   // hairDir.z
  EXPECT_FLOAT_EQ(second.colour[3], 0.6f);     // face colour unchanged
  EXPECT_EQ(geometry.shell[2].texCoord[1], 0.5f);
}

TEST_F(TwoFaceMesh, RefillFollowsTheMeshAndKeepsCapacity) {
  FurGeometry geometry;
  fillFurGeometry(geometry, mesh);
  const auto* storage = geometry.shell.data();
  mesh.vertices[1].hairDir = Vec3{0, 1, 0};
  mesh.vertices[1].position.x = 9.0f;
  fillFurGeometry(geometry, mesh);
  EXPECT_EQ(geometry.shell.data(), storage);  // no reallocation in a steady frame
  EXPECT_EQ(geometry.shell[1].position[0], 9.0f);
  EXPECT_EQ(geometry.shell[1].position[3], 0.0f);
  EXPECT_EQ(geometry.shell[1].texCoord[2], 1.0f);
  EXPECT_FALSE(geometry.uploaded);
}

}  // namespace
