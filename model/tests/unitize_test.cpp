// Centring and scaling by the largest bound sum, and unit facet normals,
// including the models and triangles that would divide by zero.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "model/objmodel.h"
#include "model/tests/model_test_files.h"

namespace {
// Builds a model with 1-based positions: element 0 is an unused zero vector, so vertices.size() is
// one more than vertexCount. glmCentreAndScale returns 1 unchanged unless vertices.size() exceeds
// vertexCount.
ObjModel modelWith(const std::vector<Vec3>& positions) {
  ObjModel model;
  model.vertexCount = static_cast<uint32_t>(positions.size());
  model.vertices.assign(positions.size() + 1, Vec3{});
  for (size_t i = 0; i < positions.size(); ++i) model.vertices[i + 1] = positions[i];
  return model;
}

// Keeps triangleCount equal to triangles.size(), because glmTriangleNormals visits only indices
// below both of them.
void addTriangle(ObjModel& model, int32_t a, int32_t b, int32_t c) {
  ObjTriangle t;
  t.vertexIndices[0] = a;
  t.vertexIndices[1] = b;
  t.vertexIndices[2] = c;
  model.triangles.push_back(t);
  model.triangleCount = static_cast<uint32_t>(model.triangles.size());
}

// An absolute tolerance of 1e-5 on each axis absorbs the float rounding from centring, scaling and
// normalising.
void expectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

struct CentreCase {
  const char* name;
  // Prints only the case name, so that failure output names the case instead of dumping the
  // vectors.
  friend void PrintTo(const CentreCase& c, std::ostream* os) { *os << c.name; }
  std::vector<Vec3> positions;
  // The value glmCentreAndScale returns: 2 divided by the largest per-axis sum of |min| and |max|,
  // capped at FLT_MAX, or 1 when that sum is 0.
  float scale;
  std::vector<Vec3> after;
};

class CentreAndScale : public testing::TestWithParam<CentreCase> {};

TEST_P(CentreAndScale, MovesTheBoxCentreToTheOriginAndScalesByTheLargestBoundSum) {
  const CentreCase& c = GetParam();
  ObjModel model = modelWith(c.positions);
  // In box_around_origin, the x bound sum is |3| + |-1| = 4 and the y and z sums are 2, so the
  // scale is 2 / 4 = 0.5. The centre is (1, 0, 0), which moves (3, 1, 1) to (2, 1, 1) and then to
  // (1, 0.5, 0.5).
  EXPECT_FLOAT_EQ(glmCentreAndScale(model), c.scale);
  ASSERT_EQ(model.vertices.size(), c.after.size() + 1);
  for (size_t i = 0; i < c.after.size(); ++i) {
    SCOPED_TRACE("position " + std::to_string(i + 1));
    expectNear(model.vertices[i + 1], c.after[i]);
    // Catches an infinity or NaN, which the huge and tiny cases could produce if the arithmetic
    // overflowed.
    EXPECT_TRUE(isFinite(model.vertices[i + 1]));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Unitize, CentreAndScale,
    testing::Values(
        // Box [-1,3]x[-1,1]x[-1,1]: sums 4, 2, 2; centre (1, 0, 0).
        CentreCase{"box_around_origin", {{-1, -1, -1}, {3, 1, 1}, {1, 0, 0}}, 0.5f,
                   {{-1, -0.5f, -0.5f}, {1, 0.5f, 0.5f}, {0, 0, 0}}},
        // Box [1,3]x[0,1]x[0,1]: sums 4, 1, 1 (not the extents); centre (2, .5, .5).
        CentreCase{"box_off_origin", {{1, 0, 0}, {3, 1, 1}}, 0.5f, {{-0.5f, -0.25f, -0.25f}, {0.5f, 0.25f, 0.25f}}},
        CentreCase{"single_position", {{2, -4, 1}}, 0.25f, {{0, 0, 0}}},
        CentreCase{"bounds_start_at_position_one", {{0, 0, 0}, {-2, 0, 0}, {2, 0, 0}}, 0.5f,
                   {{0, 0, 0}, {-1, 0, 0}, {1, 0, 0}}},
        // Every bound sum 0: only centred, scale 1, no division by zero.
        CentreCase{"all_at_origin", {{0, 0, 0}, {0, 0, 0}}, 1.0f, {{0, 0, 0}, {0, 0, 0}}},
        CentreCase{"no_positions", {}, 1.0f, {}},
        // Bound sums beyond the float range still give a finite scale.
        CentreCase{"huge_coordinates", {{-3e38f, 0, 0}, {3e38f, 0, 0}}, static_cast<float>(2.0 / 6e38),
                   {{-1, 0, 0}, {1, 0, 0}}},
        // A box so small that 2 / sum overflows a float still scales to [-1, 1].
        CentreCase{"tiny_coordinates", {{-1e-45f, 0, 0}, {1e-45f, 0, 0}}, FLT_MAX, {{-1, 0, 0}, {1, 0, 0}}}),
    [](const testing::TestParamInfo<CentreCase>& info) { return std::string(info.param.name); });

// Vertex 2 is (3, 1, 1) and maps to (1, 0.5, 0.5) as in box_around_origin. Only positions move;
// the normal stays (5, 5, 5).
TEST(CentreAndScale, WorksOnAModelAsRead) {
  ReadModel result = readText("v -1 -1 -1\nv 3 1 1\nvn 5 5 5\nf 1 2 1\n");
  ASSERT_TRUE(result.model);
  EXPECT_FLOAT_EQ(glmCentreAndScale(*result.model), 0.5f);
  expectNear(result.model->vertices[2], {1, 0.5f, 0.5f});
  EXPECT_EQ(result.model->normals[1], (Vec3{5, 5, 5}));  // normals are left as read
}

struct NormalCase {
  const char* name;
  friend void PrintTo(const NormalCase& c, std::ostream* os) { *os << c.name; }
  std::vector<Vec3> corners;
  Vec3 normal;
};

class FacetNormals : public testing::TestWithParam<NormalCase> {};

// Each case holds one triangle with corners 1, 2, 3. facetNormals also keeps an unused element 0,
// so its size is 2 and the triangle points at index 1.
TEST_P(FacetNormals, AreUnitAndFollowTheWinding) {
  const NormalCase& c = GetParam();
  ObjModel model = modelWith(c.corners);
  addTriangle(model, 1, 2, 3);
  glmTriangleNormals(model);
  ASSERT_EQ(model.facetNormalCount, 1u);
  ASSERT_EQ(model.facetNormals.size(), 2u);
  EXPECT_EQ(model.triangles[0].facetNormalIndex, 1);
  // The normal is (b - a) × (c - a) divided by its length. For counter_clockwise, (1,0,0) ×
  // (0,1,0) = (0,0,1). In tiny_but_not_zero the cross product is 1e-40, which is formed in double,
  // so it still normalises to (0,0,1).
  expectNear(model.facetNormals[1], c.normal);
}

INSTANTIATE_TEST_SUITE_P(
    Unitize, FacetNormals,
    testing::Values(NormalCase{"counter_clockwise", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 0, 1}},
                    NormalCase{"clockwise", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 0, -1}},
                    NormalCase{"scaled_triangle", {{0, 0, 0}, {0, 0, 5}, {5, 0, 0}}, {0, 1, 0}},
                    NormalCase{"tilted", {{0, 0, 0}, {1, 0, -1}, {0, 1, 0}}, {0.70710678f, 0, 0.70710678f}},
                    // No area, no direction: (0, 0, 0) rather than NaN.
                    NormalCase{"collinear", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, {0, 0, 0}},
                    NormalCase{"coincident", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, {0, 0, 0}},
                    NormalCase{"tiny_but_not_zero", {{0, 0, 0}, {1e-20f, 0, 0}, {0, 1e-20f, 0}}, {0, 0, 1}}),
    [](const testing::TestParamInfo<NormalCase>& info) { return std::string(info.param.name); });

// Triangle 3 has corners 1, 4, 2, giving (0,0,1) × (1,0,0) = (0,1,0). Swapping corners 2 and 3 in
// triangle 2 flips the sign of triangle 1's normal.
TEST(FacetNormals, TriangleKUsesFacetNormalKPlusOneAndRecomputingReplaces) {
  ObjModel model = modelWith({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  addTriangle(model, 1, 2, 3);
  addTriangle(model, 1, 3, 2);
  addTriangle(model, 1, 4, 2);
  glmTriangleNormals(model);
  ASSERT_EQ(model.facetNormalCount, 3u);
  ASSERT_EQ(model.facetNormals.size(), 4u);
  for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(model.triangles[k].facetNormalIndex, k + 1);
  expectNear(model.facetNormals[1], {0, 0, 1});
  expectNear(model.facetNormals[2], {0, 0, -1});
  expectNear(model.facetNormals[3], {0, 1, 0});

  // With vertex 3 at (0,-1,0), triangle 1 gives (1,0,0) × (0,-1,0) = (0,0,-1). facetNormals is
  // rebuilt at size 3, not appended to.
  model.triangles.pop_back();
  model.triangleCount = 2;
  model.vertices[3] = {0, -1, 0};
  glmTriangleNormals(model);
  ASSERT_EQ(model.facetNormalCount, 2u);
  ASSERT_EQ(model.facetNormals.size(), 3u);
  expectNear(model.facetNormals[1], {0, 0, -1});
}

// Index 9 is above vertexCount and index 0 is below 1. Both triangles therefore skip the cross
// product and keep (0,0,0), though each still receives its facetNormalIndex.
TEST(FacetNormals, ATriangleWithABadIndexGetsNoDirection) {
  ObjModel model = modelWith({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  addTriangle(model, 1, 2, 9);
  addTriangle(model, 0, 2, 3);
  glmTriangleNormals(model);
  expectNear(model.facetNormals[1], {0, 0, 0});
  expectNear(model.facetNormals[2], {0, 0, 0});
}

// With no triangles, only the unused element 0 is allocated.
TEST(FacetNormals, AModelWithoutTrianglesGetsTheUnusedElementOnly) {
  ObjModel model = modelWith({});
  glmTriangleNormals(model);
  EXPECT_EQ(model.facetNormalCount, 0u);
  EXPECT_EQ(model.facetNormals.size(), 1u);
}
}  // namespace
