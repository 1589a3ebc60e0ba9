// Groom masks on a small generated model with texture coordinates: each
// vertex takes the grey under its coordinate, in either mesh build.
#include <gtest/gtest.h>

#include "common/random.h"
#include "furmesh/furmesh.h"
#include "furmesh/tests/model_builder.h"
#include "groom/groommask.h"
#include "image/tgaimage.h"

using namespace furtest;

namespace {

// A quad of two triangles whose corners sit on the four texels of a 2 x 2
// mask, and a fifth vertex no triangle uses.
ObjModel quadWithTexCoords() {
  ObjModel model = emptyModel();
  // Triangles use vertices 1 to 4, so the fifth vertex gets no texture coordinate. Coordinates 1
  // to 4 are the centres of the four texels, and entry 0 is never referenced.
  for (Vec3 p : {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{1, 1, 0}, Vec3{0, 1, 0}, Vec3{5, 5, 5}}) addVertex(model, p);
  model.texCoords = {{0, 0}, {0.25f, 0.25f}, {0.75f, 0.25f}, {0.75f, 0.75f}, {0.25f, 0.75f}};
  model.texCoordCount = 4;
  const uint32_t a = addTriangle(model, 1, 2, 3);
  const uint32_t b = addTriangle(model, 1, 3, 4);
  for (int k = 0; k < 3; ++k) {
    // Each corner takes the coordinate with the same index as its vertex, so model vertex i reads
    // coordinate i.
    model.triangles[a].texCoordIndices[k] = std::array<int, 3>{1, 2, 3}[k];
    model.triangles[b].texCoordIndices[k] = std::array<int, 3>{1, 3, 4}[k];
  }
  putAllInDefaultGroup(model);
  giveFacetNormals(model);
  return model;
}

// Texels (row 0 first): black, white / grey 0.5, white.
TgaImage twoByTwoMask() {
  TgaImage image;
  image.width = 2;
  image.height = 2;
  image.bytesPerPixel = 3;
  // Three bytes per texel. The grey is the channel sum over 765 (3 × 255), so 128 + 127 + 127
  // gives 382/765, and white gives 1.
  image.pixels = {0, 0, 0, 255, 255, 255, 128, 127, 127, 255, 255, 255};
  return image;
}

struct MaskCase {
  const char* name;
  MeshBuild build;
  MaskChannel channel;
};

class GroomMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(GroomMask, EachVertexTakesTheGreyUnderItsCoordinate) {
  const ObjModel model = quadWithTexCoords();
  RandomSource random;
  const std::unique_ptr<FurMesh> mesh = buildFurMesh(model, GetParam().build, random);
  const auto coords = vertexTexCoords(model, *mesh, GetParam().build);
  Groom groom = plainGroom(mesh->vertices.size());
  // The count returned is the number of mesh vertices that took a value from the mask.
  const size_t taken = applyGroomMask(groom, twoByTwoMask(), coords, GetParam().channel);
  // Grey per model vertex 1..4: texels (0,0), (1,0), (1,1), (0,1).
  const float greys[] = {0.0f, 1.0f, 1.0f, 382.0f / 765.0f};
  const bool density = GetParam().channel == MaskChannel::density;
  size_t expected = 0;
  for (size_t i = 0; i < mesh->vertices.size(); ++i) {
    const Vec3 p = mesh->vertices[i].position;
    const GroomVertex& v = groom.vertices[i];
    if (p.x == 5.0f) {
      EXPECT_EQ(v, GroomVertex{}) << "a vertex without coordinates keeps its groom";
      continue;
    }
    ++expected;
    // The corner is recovered from the position: (0,0) → 0, (1,0) → 1, (1,1) → 2, (0,1) → 3. In
    // the separate build one model vertex may appear as several mesh vertices, each counted.
    const int corner = p.x == 0.0f ? (p.y == 0.0f ? 0 : 3) : (p.y == 0.0f ? 1 : 2);
    const float grey = greys[corner];
    // The density channel takes the grey as it is, and the length channel takes grey ×
    // kMaxGroomLength; the other channel keeps its plain value of 1.
    EXPECT_FLOAT_EQ(density ? v.density : v.length, density ? grey : grey * kMaxGroomLength) << "vertex " << i;
    EXPECT_FLOAT_EQ(density ? v.length : v.density, 1.0f);
  }
  EXPECT_EQ(taken, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Groom, GroomMask,
    ::testing::Values(MaskCase{"shared_density", MeshBuild::sharedVertices, MaskChannel::density},
                      MaskCase{"shared_length", MeshBuild::sharedVertices, MaskChannel::length},
                      MaskCase{"separate_density", MeshBuild::verticesPerTriangle, MaskChannel::density}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GroomMaskValue, WrapsOutsideTheUnitSquare) {
  const TgaImage image = twoByTwoMask();
  // Coordinates wrap into the unit square: u 1.25 becomes 0.25 (black texel), u -0.25 becomes 0.75
  // (white), and v -0.25 becomes 0.75 (the grey texel in row 1).
  EXPECT_FLOAT_EQ(maskValue(image, 1.25f, 0.25f), 0.0f);
  EXPECT_FLOAT_EQ(maskValue(image, -0.25f, 0.25f), 1.0f);
  EXPECT_FLOAT_EQ(maskValue(image, 0.25f, -0.25f), 382.0f / 765.0f);
}

}  // namespace
