// Keyboard pushes: which vertices 'k' and 'l' reach, and where those land in
// the model for each build.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "common/random.h"
#include "furmesh/furmesh.h"
#include "furmesh/tests/model_builder.h"
#include "keypush_cases.h"

using namespace furtest;

namespace {

// Runs once per row of kKeyPushCases and is named by the row's name.
class KeyPush : public ::testing::TestWithParam<KeyPushCase> {};

TEST_P(KeyPush, ChangesExactlyTheListedPositionsOnce) {
  const KeyPushCase& c = GetParam();
  FurMesh mesh;
  // Sixty vertices exceed the 48 the table needs, so every listed position exists.
  mesh.vertices.assign(60, FurVertex{});
  // A push adds to force rather than replacing it; unlisted positions must keep this value
  // exactly.
  for (FurVertex& v : mesh.vertices) v.force = Vec3{0.5f, 0.25f, -1.0f};  // earlier, unconsumed pushes
  c.push(mesh);
  for (int i = 0; i < 60; ++i) {
    // For 'k' at position 10: (0.5, 0.25, -1) + (-3, 1, 0) = (-2.5, 1.25, -1).
    const Vec3 expected = c.positions.count(i) ? Vec3{0.5f, 0.25f, -1.0f} + c.force : Vec3{0.5f, 0.25f, -1.0f};
    EXPECT_EQ(mesh.vertices[i].force, expected) << "position " << i;
  }
}

TEST_P(KeyPush, SkipsPositionsPastTheEndOfASmallMesh) {
  const KeyPushCase& c = GetParam();
  FurMesh mesh;
  // With 20 vertices only 'k' positions 9 to 11 and 'l' positions 17 to 19 remain; positions past
  // the end are absent from the loop.
  mesh.vertices.assign(20, FurVertex{});
  c.push(mesh);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(mesh.vertices[i].force, c.positions.count(i) ? c.force : Vec3{}) << "position " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Keyboard, KeyPush, ::testing::ValuesIn(kKeyPushCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A model of 20 triangles over 60 distinct vertices.
ObjModel manyTriangles() {
  ObjModel model = emptyModel();
  // Each x equals i, so all positions differ and a position identifies its 1-based OBJ vertex i +
  // 1.
  for (int i = 0; i < 60; ++i) addVertex(model, {static_cast<float>(i), static_cast<float>(i % 7), static_cast<float>(i % 5)});
  // Triangle t uses vertices 60 - 3t, 59 - 3t, 58 - 3t: triangle 0 is 60, 59, 58 and triangle 19
  // is 3, 2, 1.
  for (int t = 0; t < 20; ++t) addTriangle(model, 60 - 3 * t, 59 - 3 * t, 58 - 3 * t);
  putAllInDefaultGroup(model);
  giveFacetNormals(model);
  return model;
}

TEST(KeyPushLanding, SharedBuildPushesOneBasedObjVertices) {
  ObjModel model = manyTriangles();
  // Each set is the table's positions plus one, e.g. 9 to 11 become 10 to 12.
  const std::pair<void (*)(FurMesh&), std::set<int>> cases[] = {
      {pushVerticesK, joined(inclusiveRange(10, 12), inclusiveRange(25, 36))},
      {pushVerticesL, joined(inclusiveRange(18, 24), inclusiveRange(37, 48))},
  };
  for (const auto& [push, objVertices] : cases) {
    RandomSource random;
    auto mesh = buildFurMesh(model, MeshBuild::sharedVertices, random);
    push(*mesh);
    std::set<int> pushed;
    for (const FurVertex& v : mesh->vertices) {
      if (v.force == Vec3{}) continue;
      // Starts at 1 because OBJ arrays keep a placeholder at index 0.
      for (int k = 1; k <= 60; ++k) {
        if (model.vertices[k] == v.position) pushed.insert(k);
      }
    }
    EXPECT_EQ(pushed, objVertices);
  }
}

TEST(KeyPushLanding, PerTriangleBuildPushesCornersOfTriangles) {
  ObjModel model = manyTriangles();
  using Corners = std::set<std::pair<int, int>>;  // (triangle, corner)
  auto allCorners = [](std::set<int> triangles) {
    Corners out;
    for (int t : triangles) {
      for (int c = 0; c < 3; ++c) out.insert({t, c});
    }
    return out;
  };
  // The expected corners treat mesh position p as triangle p / 3, corner p % 3: 'l' position 17 is
  // triangle 5 corner 2, positions 18 to 23 are triangles 6 and 7, and 36 to 47 are triangles 12
  // to 15.
  Corners lCorners = allCorners(joined({6, 7}, inclusiveRange(12, 15)));
  lCorners.insert({5, 2});
  const std::pair<void (*)(FurMesh&), Corners> cases[] = {
      {pushVerticesK, allCorners(joined({3}, inclusiveRange(8, 11)))},
      {pushVerticesL, lCorners},
  };
  for (const auto& [push, expected] : cases) {
    RandomSource random;
    auto mesh = buildFurMesh(model, MeshBuild::verticesPerTriangle, random);
    push(*mesh);
    Corners pushed;
    for (size_t t = 0; t < mesh->faces.size(); ++t) {
      for (int c = 0; c < 3; ++c) {
        const FurVertex* corner = mesh->faces[t].corners[c];
        if (corner->force == Vec3{}) continue;
        pushed.insert({static_cast<int>(t), c});
        // The pushed vertex is that triangle's own copy of its OBJ corner.
        EXPECT_EQ(corner->position, model.vertices[model.triangles[t].vertexIndices[c]]);
      }
    }
    EXPECT_EQ(pushed, expected);
  }
}

}  // namespace
