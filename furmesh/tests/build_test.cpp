// The two mesh builds: counts and order, normals, colours and fur flags,
// what models with missing or bad data turn into, and the faces that show
// a model's own picture on their skin.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "common/random.h"
#include "furmesh/furmesh.h"
#include "furmesh/tests/model_builder.h"

using namespace furtest;

namespace {

const Vec3 kUp{0.0f, 1.0f, 0.0f};

// Five vertices, three triangles; the head group holds triangles 2 and 0,
// the "default" group at the end of the list holds triangle 1.
ObjModel twoGroupModel() {
  ObjModel model = modelOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}}, {{1, 2, 3}, {2, 4, 3}, {1, 5, 2}});
  setGroups(model, {group("  legs", {2, 0}, 1), group("default", {1}, 0)});
  return model;
}

// The colour and fur a face gets when no material gives it any.
void expectDefaultCoat(const FurFace& face) {
  EXPECT_EQ(face.colour[0], 0.8f);
  EXPECT_EQ(face.colour[1], 0.4f);
  EXPECT_EQ(face.colour[2], 0.2f);
  EXPECT_EQ(face.colour[3], 1.0f);
  EXPECT_TRUE(face.furred);
}

TEST(SharedVertexBuild, OneVertexPerModelVertexAndFacesInGroupListOrder) {
  ObjModel model = twoGroupModel();
  RandomSource random;
  auto mesh = buildFurMesh(model, MeshBuild::sharedVertices, random);

  ASSERT_EQ(mesh->vertices.size(), 5u);
  for (size_t k = 0; k < 5; ++k) {
    EXPECT_EQ(mesh->vertices[k].position, model.vertices[k + 1]) << k;
    EXPECT_EQ(mesh->vertices[k].hairDir, kUp);
    EXPECT_FALSE(mesh->vertices[k].onBoundary);
  }
  // Group list order first, then the order of the group's own triangles.
  const uint32_t expectedTriangles[] = {2, 0, 1};
  const int32_t expectedGroups[] = {0, 0, 1};
  ASSERT_EQ(mesh->faces.size(), 3u);
  for (size_t f = 0; f < 3; ++f) {
    const ObjTriangle& triangle = model.triangles[expectedTriangles[f]];
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(mesh->faces[f].corners[k], &mesh->vertices[triangle.vertexIndices[k] - 1]) << f << "/" << k;
    }
    EXPECT_EQ(mesh->faces[f].groupIndex, expectedGroups[f]);
    EXPECT_EQ(mesh->faces[f].facetNormal, model.facetNormals[expectedTriangles[f] + 1]);
  }
  EXPECT_EQ(mesh->texMode, 3);
  EXPECT_TRUE(mesh->skinInShells);
  EXPECT_TRUE(mesh->finEdges.empty());
  EXPECT_EQ(mesh->centre, Vec3{});
}

TEST(SharedVertexBuild, SharedVertexKeepsTheNormalOfTheLastTriangleVisited) {
  ObjModel model = twoGroupModel();
  const int a = addNormal(model, {1, 0, 0});
  const int b = addNormal(model, {0, 1, 0});
  const int c = addNormal(model, {0, 0, 1});
  // Vertex 1 is corner 0 of triangles 0 and 2; vertex 2 is in all three.
  model.triangles[0].normalIndices[0] = a;
  model.triangles[0].normalIndices[1] = a;
  model.triangles[0].normalIndices[2] = a;
  model.triangles[1].normalIndices[0] = c;
  model.triangles[1].normalIndices[1] = c;
  model.triangles[1].normalIndices[2] = c;
  model.triangles[2].normalIndices[0] = b;
  model.triangles[2].normalIndices[1] = b;
  model.triangles[2].normalIndices[2] = b;
  RandomSource random;
  auto mesh = buildFurMesh(model, MeshBuild::sharedVertices, random);

  // Visit order is triangle 2, 0, 1.
  EXPECT_EQ(mesh->vertices[0].normal, (Vec3{1, 0, 0}));  // 2 then 0
  EXPECT_EQ(mesh->vertices[1].normal, (Vec3{0, 0, 1}));  // 2, 0, then 1
  EXPECT_EQ(mesh->vertices[4].normal, (Vec3{0, 1, 0}));  // only in 2
}

TEST(SharedVertexBuild, WithoutModelNormalsTheLastFaceDecidesAndAnUnusedVertexPointsUp) {
  // Vertex 5 is used by no triangle; the first triangle is counter-clockwise
  // seen from +z, the second seen from -y.
  const ObjModel model = modelOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {5, 5, 5}}, {{1, 2, 3}, {1, 2, 4}});
  RandomSource random;
  auto mesh = buildFurMesh(model, MeshBuild::sharedVertices, random);

  EXPECT_TRUE(near(mesh->vertices[0].normal, {0, -1, 0}, 1e-6f));
  EXPECT_TRUE(near(mesh->vertices[1].normal, {0, -1, 0}, 1e-6f));
  EXPECT_TRUE(near(mesh->vertices[2].normal, {0, 0, 1}, 1e-6f));
  EXPECT_TRUE(near(mesh->vertices[3].normal, {0, -1, 0}, 1e-6f));
  EXPECT_EQ(mesh->vertices[4].normal, kUp);

  HairDynamics dynamics;
  dynamics.mesh = mesh.get();
  initHairState(dynamics);
  EXPECT_EQ(mesh->vertices[4].hairDir, kUp);
}

TEST(SharedVertexBuild, CornerWithoutNormalIndexTakesTheFacetNormal) {
  ObjModel model = emptyModel();
  addVertex(model, {0, 0, 0});
  addVertex(model, {1, 0, 0});
  addVertex(model, {0, 1, 0});
  addVertex(model, {0, 0, 1});
  const int n = addNormal(model, {0.6f, 0.8f, 0});
  addTriangle(model, 2, 3, 4, n, n, n);
  addTriangle(model, 1, 2, 3);        // written without normals
  addTriangle(model, 4, 3, 2, n, 99, n);  // index 99 does not exist
  putAllInDefaultGroup(model);
  giveFacetNormals(model);
  RandomSource random;
  auto mesh = buildFurMesh(model, MeshBuild::sharedVertices, random);

  EXPECT_EQ(mesh->vertices[0].normal, (Vec3{0, 0, 1}));  // facet normal of triangle 1
  EXPECT_EQ(mesh->vertices[3].normal, (Vec3{0.6f, 0.8f, 0}));
  EXPECT_EQ(mesh->vertices[2].normal, model.facetNormals[3]);  // bad index in triangle 2
}

TEST(SharedVertexBuild, ColourAndFurFromTheGroupMaterial) {
  ObjModel model = twoGroupModel();
  model.materials = {material("default", 0.8f, 0.8f, 0.8f, 1.0f, 0), material("fur", 0.1f, 0.2f, 0.3f, 0.5f, 1)};
  model.materialCount = 2;
  RandomSource random;
  auto mesh = buildFurMesh(model, MeshBuild::sharedVertices, random);

  EXPECT_TRUE(mesh->hasMaterials);
  struct Expected { float colour[4]; bool furred; };
  const Expected expected[] = {{{0.1f, 0.2f, 0.3f, 0.5f}, true}, {{0.1f, 0.2f, 0.3f, 0.5f}, true},
                               {{0.8f, 0.8f, 0.8f, 1.0f}, false}};
  for (size_t f = 0; f < 3; ++f) {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(mesh->faces[f].colour[i], expected[f].colour[i]) << f;
    EXPECT_EQ(mesh->faces[f].furred, expected[f].furred) << f;
  }
}

TEST(SharedVertexBuild, WithoutMaterialsEveryFaceIsOrangeBrownAndFurred) {
  ObjModel model = twoGroupModel();  // the groups name materials 1 and 0, but there are none
  RandomSource random;
  auto mesh = buildFurMesh(model, MeshBuild::sharedVertices, random);

  EXPECT_FALSE(mesh->hasMaterials);
  for (const FurFace& face : mesh->faces) expectDefaultCoat(face);
}

TEST(SharedVertexBuild, GroupWithMissingMaterialGetsTheDefaultCoat) {
  ObjModel model = twoGroupModel();
  model.materials = {material("default", 0.1f, 0.1f, 0.1f, 1.0f, 0)};
  model.materialCount = 1;  // the head group names material 1, which does not exist
  RandomSource random;
  auto mesh = buildFurMesh(model, MeshBuild::sharedVertices, random);

  expectDefaultCoat(mesh->faces[0]);
  EXPECT_EQ(mesh->faces[2].colour[0], 0.1f);
  EXPECT_FALSE(mesh->faces[2].furred);
}

TEST(SharedVertexBuild, OnlyGroupWithoutTrianglesGivesVerticesNoFacesAndDrawsNothing) {
  const ObjModel model = modelOf({{0, 0, 0}, {1, 0, 0}}, {});
  RandomSource random;
  auto mesh = buildFurMesh(model, MeshBuild::sharedVertices, random);

  EXPECT_EQ(mesh->vertices.size(), 2u);
  EXPECT_TRUE(mesh->faces.empty());
  EXPECT_EQ(random.drawCount, 0u);
}

TEST(SharedVertexBuild, TrianglesWithIndicesOutsideTheModelAreLeftOut) {
  ObjModel model = twoGroupModel();
  model.triangles[1].vertexIndices[2] = 6;   // one past the last vertex
  model.triangles[0].vertexIndices[0] = -1;  // an unresolved relative index
  ObjGroup& head = model.groups.front();
  head.triangleIndices.push_back(40);  // no such triangle
  RandomSource random;
  auto mesh = buildFurMesh(model, MeshBuild::sharedVertices, random);

  ASSERT_EQ(mesh->faces.size(), 1u);
  EXPECT_EQ(mesh->faces[0].corners[1], &mesh->vertices[4]);  // triangle 2: 1, 5, 2
  EXPECT_EQ(random.drawCount, 1u);
}

TEST(PerTriangleBuild, ThreeOwnVerticesPerTriangleInTriangleAndCornerOrder) {
  ObjModel model = twoGroupModel();
  const int a = addNormal(model, {1, 0, 0});
  const int b = addNormal(model, {0, 1, 0});
  const int c = addNormal(model, {0, 0, 1});
  for (ObjTriangle& t : model.triangles) {
    t.normalIndices[0] = a;
    t.normalIndices[1] = b;
    t.normalIndices[2] = c;
  }
  RandomSource random;
  auto mesh = buildFurMesh(model, MeshBuild::verticesPerTriangle, random);

  ASSERT_EQ(mesh->vertices.size(), 3 * model.triangles.size());
  ASSERT_EQ(mesh->faces.size(), model.triangles.size());
  const Vec3 normals[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (size_t t = 0; t < mesh->faces.size(); ++t) {
    const FurFace& face = mesh->faces[t];
    for (int k = 0; k < 3; ++k) {
      const FurVertex* corner = face.corners[k];
      EXPECT_EQ(corner, &mesh->vertices[3 * t + k]);
      EXPECT_EQ(corner->position, model.vertices[model.triangles[t].vertexIndices[k]]);
      EXPECT_EQ(corner->normal, normals[k]);
      EXPECT_EQ(corner->hairDir, normals[k]);
      EXPECT_FALSE(corner->onBoundary);
    }
    EXPECT_EQ(face.groupIndex, -1);
    expectDefaultCoat(face);
  }
  EXPECT_EQ(random.drawCount, model.triangles.size());
}

TEST(PerTriangleBuild, ModelWithoutNormalsUsesTheFacetNormals) {
  ObjModel model = twoGroupModel();
  RandomSource random;
  auto mesh = buildFurMesh(model, MeshBuild::verticesPerTriangle, random);

  for (size_t t = 0; t < mesh->faces.size(); ++t) {
    for (const FurVertex* corner : mesh->faces[t].corners) {
      EXPECT_EQ(corner->normal, model.facetNormals[t + 1]) << t;
      EXPECT_EQ(corner->hairDir, model.facetNormals[t + 1]) << t;
    }
    EXPECT_EQ(mesh->faces[t].facetNormal, model.facetNormals[t + 1]);
  }
}

TEST(PerTriangleBuild, DegenerateTriangleWithoutNormalsPointsUp) {
  const ObjModel model = modelOf({{0, 0, 0}, {1, 0, 0}}, {{1, 2, 2}});
  RandomSource random;
  auto mesh = buildFurMesh(model, MeshBuild::verticesPerTriangle, random);

  ASSERT_EQ(mesh->vertices.size(), 3u);
  for (const FurVertex& vertex : mesh->vertices) EXPECT_EQ(vertex.normal, kUp);
}


// ---- a model's own pictures ----

struct PictureBuild {
  const char* name;
  MeshBuild build;
  uint32_t triangleOfFace[3];  // the model triangle each face is made from
};

const PictureBuild kPictureBuilds[] = {
    {"shared_vertices", MeshBuild::sharedVertices, {2, 0, 1}},
    {"vertices_per_triangle", MeshBuild::verticesPerTriangle, {0, 1, 2}},
};

class PictureOnTheSkin : public ::testing::TestWithParam<PictureBuild> {};

// The "fur" material has a picture, "default" none; triangle 0 has no
// texture coordinates. A face of the pictured material with coordinates
// shows the picture there, tinted by the material's colour; every other
// face shows none.
TEST_P(PictureOnTheSkin, FacesOfAPicturedMaterialCarryItsCoordinatesAndTint) {
  ObjModel model = twoGroupModel();
  model.materials = {material("default", 0.8f, 0.8f, 0.8f, 1.0f, 0), material("fur", 0.1f, 0.2f, 0.3f, 0.5f, 1)};
  model.materialCount = 2;
  model.texCoords = {{0, 0}, {0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}, {0.7f, 0.8f}, {0.9f, 1.0f}};
  model.texCoordCount = 5;
  for (size_t t = 1; t < model.triangles.size(); ++t) {
    for (int k = 0; k < 3; ++k) model.triangles[t].texCoordIndices[k] = model.triangles[t].vertexIndices[k];
  }
  model.materialPictures = {nullptr, std::make_shared<const TgaImage>()};
  RandomSource random;
  auto mesh = buildFurMesh(model, GetParam().build, random);

  EXPECT_EQ(mesh->pictures, model.materialPictures);
  ASSERT_EQ(mesh->faces.size(), 3u);
  for (size_t f = 0; f < 3; ++f) {
    const uint32_t t = GetParam().triangleOfFace[f];
    const FacePicture& picture = mesh->faces[f].skinPicture;
    if (t != 2) {
      // Triangle 0 lacks coordinates; triangle 1 is "default"'s.
      EXPECT_EQ(picture.picture, -1) << "face " << f;
      continue;
    }
    EXPECT_EQ(picture.picture, 1) << "face " << f;
    for (int k = 0; k < 3; ++k) {
      const std::array<float, 2>& uv = model.texCoords[model.triangles[t].vertexIndices[k]];
      EXPECT_EQ(picture.texCoords[k][0], uv[0]) << "face " << f << " corner " << k;
      EXPECT_EQ(picture.texCoords[k][1], uv[1]) << "face " << f << " corner " << k;
    }
    const float tint[4] = {0.1f, 0.2f, 0.3f, 0.5f};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(picture.tint[c], tint[c]) << "face " << f;
  }
}

// Without pictures (every OBJ model) no face shows one.
TEST_P(PictureOnTheSkin, ModelWithoutPicturesGivesNone) {
  ObjModel model = twoGroupModel();
  RandomSource random;
  auto mesh = buildFurMesh(model, GetParam().build, random);
  EXPECT_TRUE(mesh->pictures.empty());
  for (const FurFace& face : mesh->faces) EXPECT_EQ(face.skinPicture.picture, -1);
}

INSTANTIATE_TEST_SUITE_P(Builds, PictureOnTheSkin, ::testing::ValuesIn(kPictureBuilds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
