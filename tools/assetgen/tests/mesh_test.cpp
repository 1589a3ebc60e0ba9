// The generated meshes as geometry: closed, consistently wound outwards,
// normals agreeing with the winding, sizes as intended, and a dog whose
// parts sit where a dog's do.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <utility>

#include "tools/assetgen/models.h"

namespace {

// Bounds start inverted, so the first vertex taken sets both corners; if no vertex is taken, lo
// stays above hi and size() comes out negative.
struct Box {
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  Vec3 size() const { return hi - lo; }
};

// With a negative part (the default) every vertex counts, otherwise only vertices whose part tag
// matches; this relies on m.part having one entry per position, which IsWellFormed asserts.
Box boundsOf(const Mesh& m, int part = -1) {
  Box b;
  for (size_t i = 0; i < m.positions.size(); ++i) {
    if (part >= 0 && m.part[i] != part) continue;
    Vec3 p = m.positions[i];
    b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y), std::min(b.lo.z, p.z)};
    b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y), std::max(b.hi.z, p.z)};
  }
  return b;
}

// Mean position of one part's vertices, which DogAnatomy uses to compare where two parts sit
// relative to each other.
Vec3 centroidOf(const Mesh& m, int part) {
  Vec3 sum;
  int n = 0;
  for (size_t i = 0; i < m.positions.size(); ++i) {
    if (m.part[i] == part) {
      sum = sum + m.positions[i];
      ++n;
    }
  }
  return sum * (1.0f / static_cast<float>(n));
}

// Concatenates the triangles of every group in group order, so the edge, volume and normal checks
// see the whole mesh however it is split into groups.
std::vector<std::array<int, 3>> allTriangles(const Mesh& m) {
  std::vector<std::array<int, 3>> all;
  for (const MeshGroup& g : m.groups) all.insert(all.end(), g.triangles.begin(), g.triangles.end());
  return all;
}

// Closed and consistently wound: every directed edge once, its reverse once.
bool closedAndConsistent(const Mesh& m) {
  // Counts each directed edge across all triangles. With {0,1,2} and {1,0,3}, edge 0->1 and its
  // reverse 1->0 each count 1, as required. A neighbour with flipped winding repeats an edge
  // (count 2), and an open border edge has no reverse.
  std::map<std::pair<int, int>, int> edges;
  for (const auto& t : allTriangles(m)) {
    for (int k = 0; k < 3; ++k) ++edges[{t[k], t[(k + 1) % 3]}];
  }
  for (const auto& [edge, count] : edges) {
    auto reverse = edges.find({edge.second, edge.first});
    if (count != 1 || reverse == edges.end() || reverse->second != 1) return false;
  }
  return true;
}

// Signed volume enclosed by the triangles of one part; positive when they
// wind counter-clockwise seen from outside.
double signedVolume(const Mesh& m, int part) {
  // Sums tetrahedron volumes a·(b×c)/6 from the origin to each triangle; for a closed part the
  // total does not depend on the origin, so its sign gives the winding. Triangles are picked by
  // their first corner's tag, which is enough because IsWellFormed checks that all three corners
  // share it.
  double v = 0.0;
  for (const auto& t : allTriangles(m)) {
    if (m.part[t[0]] != part) continue;
    Vec3 a = m.positions[t[0]], b = m.positions[t[1]], c = m.positions[t[2]];
    v += dot(a, cross(b, c)) / 6.0;
  }
  return v;
}

// Compares the facet normal, taken from the cross product in winding order, with the sum of the
// three vertex normals. A zero dot product also counts as bad, so degenerate zero-area triangles
// fail.
int trianglesAgainstTheirNormals(const Mesh& m) {
  int bad = 0;
  for (const auto& t : allTriangles(m)) {
    Vec3 a = m.positions[t[0]], b = m.positions[t[1]], c = m.positions[t[2]];
    Vec3 facet = cross(b - a, c - a);
    Vec3 smooth = m.normals[t[0]] + m.normals[t[1]] + m.normals[t[2]];
    if (dot(facet, smooth) <= 0.0f) ++bad;
  }
  return bad;
}

// One model under test: closed says what the edge check must return, parts is how many part tags
// get the volume check, and the two bounds limit the triangle count.
struct ModelCase {
  const char* name;
  std::function<Mesh()> build;
  bool closed;
  int parts;
  size_t minTriangles, maxTriangles;
};

class GeneratedMesh : public ::testing::TestWithParam<ModelCase> {};

}  // namespace

TEST_P(GeneratedMesh, IsWellFormed) {
  const ModelCase& c = GetParam();
  Mesh m = c.build();
  // ASSERT rather than EXPECT, because every later check indexes these arrays by vertex.
  ASSERT_EQ(m.normals.size(), m.positions.size());
  ASSERT_EQ(m.texCoords.size(), m.positions.size());
  ASSERT_EQ(m.part.size(), m.positions.size());
  size_t triangles = triangleCount(m);
  EXPECT_GE(triangles, c.minTriangles);
  EXPECT_LE(triangles, c.maxTriangles);
  // Indices must be in range, and each triangle's corners must carry one part tag, which
  // signedVolume relies on.
  for (const auto& t : allTriangles(m)) {
    for (int k : t) ASSERT_LT(static_cast<size_t>(k), m.positions.size());
    EXPECT_EQ(m.part[t[0]], m.part[t[1]]);
    EXPECT_EQ(m.part[t[0]], m.part[t[2]]);
  }
  for (Vec3 n : m.normals) EXPECT_NEAR(length(n), 1.0f, 1e-4f);
  EXPECT_EQ(trianglesAgainstTheirNormals(m), 0);
  // The ground is open, so for it the check must come out false; the closed models must pass it.
  EXPECT_EQ(closedAndConsistent(m), c.closed);
  if (c.closed) {
    // Part numbers are taken to run from 0 to parts-1 without gaps.
    for (int p = 0; p < c.parts; ++p) EXPECT_GT(signedVolume(m, p), 0.0) << "part " << p << " is wound inwards";
  }
  for (const MeshGroup& g : m.groups) EXPECT_FALSE(g.triangles.empty()) << g.name;
}

INSTANTIATE_TEST_SUITE_P(
    Models, GeneratedMesh,
    ::testing::Values(ModelCase{"Dog", buildDogMesh, true, kDogPartCount, 2000, 6000},
                      ModelCase{"Ground", buildGroundMesh, false, 1, 2000, 6000},
                      ModelCase{"Sphere", buildSphereMesh, true, 1, 1000, 3000}),
    [](const ::testing::TestParamInfo<ModelCase>& info) { return std::string(info.param.name); });

TEST(DogMesh, KeyPushedVerticesLieOnTailAndLeftEar) {
  Mesh m = buildDogMesh();
  std::vector<int> plan = dogKeyVertexPlan();
  // The plan names a part for each of the first 48 vertices. The listed numbers are 1-based (v - 1
  // indexes the mesh) and spot-check the tail and left ear before the full comparison.
  ASSERT_EQ(plan.size(), 48u);
  for (int v : {10, 11, 12, 25, 30, 36}) EXPECT_EQ(m.part[v - 1], kDogTail) << "vertex " << v;
  for (int v : {18, 24, 37, 42, 48}) EXPECT_EQ(m.part[v - 1], kDogEarLeft) << "vertex " << v;
  for (size_t k = 0; k < plan.size(); ++k) EXPECT_EQ(m.part[k], plan[k]) << "vertex " << k + 1;
  // The first triangles of the file are at the free end of the tail, not
  // buried in the body.
  const MeshGroup& first = m.groups.front();
  // The tail group must come first, and every corner of its first 16 triangles must lie in the top
  // 30% of the tail's height. For a tail spanning y 0.2 to 1.2, each corner must be above 0.9.
  ASSERT_EQ(first.name, "tail");
  Box tail = boundsOf(m, kDogTail);
  for (int t = 0; t < 16; ++t) {
    for (int k : first.triangles[t]) EXPECT_GT(m.positions[k].y, tail.hi.y - 0.3f * tail.size().y) << "triangle " << t;
  }
}

TEST(DogMesh, StandsInProfileAlongX) {
  Mesh m = buildDogMesh();
  Box all = boundsOf(m);
  // Length along X must exceed 1.2 times the height, and the height must exceed the depth, so the
  // dog is seen side-on when looking along Z; the bounds centre must sit at the origin within
  // 1e-5.
  EXPECT_GT(all.size().x, 1.2f * all.size().y);
  EXPECT_GT(all.size().y, all.size().z);
  Vec3 centre = (all.lo + all.hi) * 0.5f;
  EXPECT_NEAR(centre.x, 0.0f, 1e-5f);
  EXPECT_NEAR(centre.y, 0.0f, 1e-5f);
  EXPECT_NEAR(centre.z, 0.0f, 1e-5f);
}

// One placement rule: holds receives the centroid of part first and the centroid of reference
// second.
struct AnatomyCase {
  const char* what;
  int part;
  int reference;
  std::function<bool(Vec3 part, Vec3 reference)> holds;
};

class DogAnatomy : public ::testing::TestWithParam<AnatomyCase> {};

TEST_P(DogAnatomy, PartSitsWhereADogHasIt) {
  const AnatomyCase& c = GetParam();
  Mesh m = buildDogMesh();
  EXPECT_TRUE(c.holds(centroidOf(m, c.part), centroidOf(m, c.reference))) << c.what;
}

// Offsets are in model units. The z signs put the left ear and left eye at +z, the side the ground
// test treats as the eye's, and the right ear at -z.
INSTANTIATE_TEST_SUITE_P(
    Parts, DogAnatomy,
    ::testing::Values(
        AnatomyCase{"HeadAheadOfAndAboveBody", kDogHead, kDogBody, [](Vec3 a, Vec3 b) { return a.x > b.x + 0.8f && a.y > b.y + 0.4f; }},
        AnatomyCase{"TailBehindBody", kDogTail, kDogBody, [](Vec3 a, Vec3 b) { return a.x < b.x - 0.8f; }},
        AnatomyCase{"MuzzleAheadOfHead", kDogMuzzle, kDogHead, [](Vec3 a, Vec3 b) { return a.x > b.x + 0.1f; }},
        AnatomyCase{"NoseAtMuzzleTip", kDogNose, kDogMuzzle, [](Vec3 a, Vec3 b) { return a.x > b.x + 0.1f; }},
        AnatomyCase{"LeftEarOnTopOfHead", kDogEarLeft, kDogHead, [](Vec3 a, Vec3 b) { return a.y > b.y + 0.2f && a.z > 0; }},
        AnatomyCase{"RightEarOnTopOfHead", kDogEarRight, kDogHead, [](Vec3 a, Vec3 b) { return a.y > b.y + 0.2f && a.z < 0; }},
        AnatomyCase{"LeftEyeOnTheViewerSide", kDogEyeLeft, kDogHead, [](Vec3 a, Vec3 b) { return a.z > b.z + 0.1f && a.x > b.x; }},
        AnatomyCase{"FrontLegUnderChest", kDogLegFrontLeft, kDogBody, [](Vec3 a, Vec3 b) { return a.y < b.y - 0.3f && a.x > b.x + 0.3f; }},
        AnatomyCase{"BackLegUnderLoins", kDogLegBackRight, kDogBody, [](Vec3 a, Vec3 b) { return a.y < b.y - 0.3f && a.x < b.x - 0.3f; }}),
    [](const ::testing::TestParamInfo<AnatomyCase>& info) { return std::string(info.param.what); });

TEST(GroundMesh, IsWideRollingAndTippedTowardsTheEye) {
  Mesh m = buildGroundMesh();
  Box b = boundsOf(m);
  // X spans exactly -1 to 1.
  EXPECT_FLOAT_EQ(b.lo.x, -1.0f);
  EXPECT_FLOAT_EQ(b.hi.x, 1.0f);
  // Tipped by 30 degrees: depth shrinks to about cos 30, height grows to about sin 30 each way.
  EXPECT_NEAR(b.size().z, 2.0f * 0.866f, 0.1f);
  EXPECT_NEAR(b.size().y, 2.0f * 0.5f, 0.15f);
  // The far edge is the high one, so the eye (at +z, level) sees the top.
  float farY = 0, nearY = 0;
  // Keeps the y of the last vertex found in the far (lowest z) and near (highest z) slabs, each
  // 0.1 deep; vertex order decides which vertex in each slab is kept.
  for (const Vec3& p : m.positions) {
    if (p.z < b.lo.z + 0.1f) farY = p.y;
    if (p.z > b.hi.z - 0.1f) nearY = p.y;
  }
  EXPECT_GT(farY, nearY + 0.5f);
  for (Vec3 n : m.normals) {
    EXPECT_GT(n.y, 0.7f);  // mostly up, gently rolling
    EXPECT_GT(n.z, 0.3f);  // and turned towards the eye
  }
}

// Every vertex must lie within 1e-5 of radius 1, and its normal must point radially; for unit
// vectors, a dot product above 0.9999 means less than about 0.8 degrees apart.
TEST(SphereMesh, LiesOnTheUnitSphere) {
  Mesh m = buildSphereMesh();
  for (size_t i = 0; i < m.positions.size(); ++i) {
    EXPECT_NEAR(length(m.positions[i]), 1.0f, 1e-5f);
    EXPECT_GT(dot(m.positions[i], m.normals[i]), 0.9999f);
  }
}
