// The vertex records of the skin and shell passes: half colour for the skin,
// the hair direction packed into position w and texture r, q for the shells,
// unfurred faces only in the skin; a model's pictures on the skin in runs.
#include <gtest/gtest.h>

#include <iterator>

#include "furmesh/furmesh.h"
#include "furmesh/tests/mesh_fixtures.h"
#include "render/furgeometry.h"

namespace {

// Face 0 unfurred over vertices 3, 1, 2; face 1 furred over 0, 1, 2. The
// records are filled once; a test may change the mesh and fill again.
struct TwoFaceMesh : ::testing::Test {
  FurMesh mesh;
  FurGeometry geometry;
  void SetUp() override {
    furtest::makeMesh(mesh, {{0, 0, 0}, {1, 2, 3}, {2, 4, 6}, {3, 6, 9}}, {{3, 1, 2}, {0, 1, 2}});
    for (FurVertex& vertex : mesh.vertices) {
      vertex.normal = Vec3{0, 0, 1};
      vertex.hairDir = Vec3{0.6f, 0.0f, 0.8f};
    }
    for (FurFace& face : mesh.faces) {
      face.texCoords[1][0] = 0.25f;
      face.texCoords[2][1] = 0.5f;
      face.colour[0] = 0.8f;
      face.colour[1] = 0.4f;
      face.colour[2] = 0.2f;
      face.colour[3] = 0.6f;
    }
    mesh.faces[0].furred = false;
    fillFurGeometry(geometry, mesh);
  }
};

TEST_F(TwoFaceMesh, SkinHasEveryFaceInHalfColourOpaque) {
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

TEST_F(TwoFaceMesh, ShellsGoOverTheShellSurfaceWhileTheSkinKeepsEveryFace) {
  // One shell face over vertices 3, 0, 2 with a layout and colour of its
  // own, and one without fur: the shells take the first alone.
  FurFace shellFace;
  shellFace.corners[0] = &mesh.vertices[3];
  shellFace.corners[1] = &mesh.vertices[0];
  shellFace.corners[2] = &mesh.vertices[2];
  shellFace.texCoords[1][0] = 0.75f;
  shellFace.colour[1] = 0.9f;
  FurFace bare = shellFace;
  bare.furred = false;
  mesh.shellFaces = {shellFace, bare};
  mesh.shellFaceSources = {1, 0};
  fillFurGeometry(geometry, mesh);
  ASSERT_EQ(geometry.skin.size(), 6u);  // the skin: both faces of the mesh
  EXPECT_EQ(geometry.skin[0].position[0], 3.0f);
  ASSERT_EQ(geometry.shell.size(), 3u);
  EXPECT_EQ(geometry.shell[0].position[0], 3.0f);
  EXPECT_EQ(geometry.shell[1].position[0], 0.0f);
  EXPECT_EQ(geometry.shell[1].texCoord[0], 0.75f);
  EXPECT_FLOAT_EQ(geometry.shell[1].colour[1], 0.9f);
  EXPECT_FLOAT_EQ(geometry.shell[1].position[3], 0.6f);  // the shared vertex's hair
  // Without a shell surface the shells go over the mesh's furred faces again.
  mesh.shellFaces.clear();
  mesh.shellFaceSources.clear();
  fillFurGeometry(geometry, mesh);
  ASSERT_EQ(geometry.shell.size(), 3u);
  EXPECT_EQ(geometry.shell[1].position[0], 1.0f);
}

// A mesh with pictures: the skin records of a pictured face carry the
// model's texture coordinates and half its tint, and the skin is cut into
// runs of one picture each; the shells keep the face's own colour and layout.
TEST(PicturedSkin, RecordsTakeThePicturesCoordinatesInRunsOfOnePicture) {
  FurMesh mesh;
  furtest::makeMesh(mesh, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
                    {{0, 1, 2}, {1, 3, 2}, {0, 1, 3}, {0, 3, 2}, {2, 1, 0}});
  mesh.pictures.resize(2);  // what they hold is the GL side's business
  const int32_t pictureOf[5] = {-1, 0, 0, -1, 1};
  for (size_t f = 0; f < mesh.faces.size(); ++f) {
    FurFace& face = mesh.faces[f];
    face.colour[0] = 0.8f;
    face.skinPicture.picture = pictureOf[f];
    face.skinPicture.texCoords[1][0] = 0.75f;
    face.skinPicture.texCoords[2][1] = 0.125f;
    face.skinPicture.tint[0] = 0.5f;
  }
  FurGeometry geometry;
  fillFurGeometry(geometry, mesh);

  struct Run {
    int32_t picture;
    uint32_t first, count;
  };
  const Run runs[] = {{-1, 0, 3}, {0, 3, 6}, {-1, 9, 3}, {1, 12, 3}};
  ASSERT_EQ(geometry.skinRuns.size(), std::size(runs));
  for (size_t r = 0; r < std::size(runs); ++r) {
    EXPECT_EQ(geometry.skinRuns[r].picture, runs[r].picture) << r;
    EXPECT_EQ(geometry.skinRuns[r].first, runs[r].first) << r;
    EXPECT_EQ(geometry.skinRuns[r].count, runs[r].count) << r;
  }
  ASSERT_EQ(geometry.skin.size(), 15u);
  // Face 1 (records 3 to 5) shows picture 0; face 0 (records 0 to 2) none.
  EXPECT_EQ(geometry.skin[4].texCoord[0], 0.75f);
  EXPECT_EQ(geometry.skin[5].texCoord[1], 0.125f);
  EXPECT_FLOAT_EQ(geometry.skin[3].colour[0], 0.25f);
  EXPECT_FLOAT_EQ(geometry.skin[0].colour[0], 0.4f);
  EXPECT_EQ(geometry.skin[1].texCoord[0], mesh.faces[0].texCoords[1][0]);
  // The shells: the face's colour, its own layout.
  EXPECT_FLOAT_EQ(geometry.shell[3].colour[0], 0.8f);
  EXPECT_EQ(geometry.shell[4].texCoord[0], mesh.faces[1].texCoords[1][0]);
}

TEST(PicturedSkin, MeshWithoutPicturesHasOneSkinDraw) {
  FurMesh mesh;
  furtest::makeMesh(mesh, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  mesh.faces[0].skinPicture.picture = 0;  // no pictures to show: ignored
  mesh.faces[0].skinPicture.texCoords[1][0] = 0.75f;
  FurGeometry geometry;
  fillFurGeometry(geometry, mesh);
  EXPECT_TRUE(geometry.skinRuns.empty());
  EXPECT_EQ(geometry.skin[1].texCoord[0], mesh.faces[0].texCoords[1][0]);
}

}  // namespace
