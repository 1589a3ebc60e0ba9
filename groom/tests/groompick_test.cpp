// Picking on a fur mesh through the face grid: the first face a ray meets
// (against testing every face), vertices within a sphere, the nearest point.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "furmesh/furmesh.h"
#include "furmesh/tests/mesh_fixtures.h"
#include "groom/groompick.h"

using namespace furtest;

namespace {

// A closed ball of quads split in two, latitude by longitude.
void makeBall(FurMesh& mesh, int rings, int segments, float radius) {
  // Rows run from theta 0 to pi, rings + 1 of them with segments vertices each, so 24 x 32 gives
  // 25 * 32 = 800 vertices; the first and last rows sit at the poles on the y axis, where
  // sin(theta) is zero or nearly so, and their vertices all but coincide.
  std::vector<Vec3> positions;
  std::vector<std::array<int, 3>> faces;
  for (int r = 0; r <= rings; ++r) {
    const float theta = static_cast<float>(M_PI) * static_cast<float>(r) / static_cast<float>(rings);
    for (int s = 0; s < segments; ++s) {
      const float phi = 2.0f * static_cast<float>(M_PI) * static_cast<float>(s) / static_cast<float>(segments);
      positions.push_back(Vec3{radius * std::sin(theta) * std::cos(phi), radius * std::cos(theta),
                               radius * std::sin(theta) * std::sin(phi)});
    }
  }
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      // b wraps with % segments so the last column closes onto the first; c and d are the same two
      // columns one row further down.
      const int a = r * segments + s, b = r * segments + (s + 1) % segments;
      const int c = a + segments, d = b + segments;
      // Each quad becomes two triangles, 2 * rings * segments faces in all (1536 for 24 x 32);
      // those touching a pole are slivers of next to no area.
      faces.push_back({a, c, b});
      faces.push_back({b, c, d});
    }
  }
  makeMesh(mesh, positions, faces);
}

// The first hit by testing every face: what the grid must agree with.
std::optional<float> firstHitByEveryFace(const FurMesh& mesh, Vec3 o, Vec3 d) {
  std::optional<float> best;
  for (const FurFace& f : mesh.faces) {
    const Vec3 a = f.corners[0]->position, e1 = f.corners[1]->position - a, e2 = f.corners[2]->position - a;
    const Vec3 p = cross(d, e2);
    const float det = dot(e1, p);
    // A determinant near zero means the ray runs parallel to the face's plane, or the face has no
    // area, as at the poles; dividing by it would blow up.
    if (std::fabs(det) < 1e-20f) continue;
    const Vec3 s = o - a;
    const float u = dot(s, p) / det;
    const Vec3 q = cross(s, e1);
    const float v = dot(d, q) / det;
    const float t = dot(e2, q) / det;
    // u, v >= 0 with u + v <= 1 puts the point inside the triangle, and t >= 0 keeps it in front
    // of the origin; the smallest such t is the first face met.
    if (u >= 0 && v >= 0 && u + v <= 1 && t >= 0 && (!best || t < *best)) best = t;
  }
  return best;
}

TEST(FaceGrid, FirstHitAgreesWithTestingEveryFace) {
  FurMesh mesh;
  makeBall(mesh, 24, 32, 1.0f);
  const UniformGrid grid = buildFaceGrid(mesh);
  // A fixed seed keeps the 300 rays the same on every run.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> spread(-1.2f, 1.2f);
  int hits = 0;
  // The origins cover a 2.4 x 2.4 square at z = 5 and the directions tilt at most 0.12 off -z, so
  // about half the rays miss the unit ball; the check on hits shows that enough of them land.
  for (int i = 0; i < 300; ++i) {
    const Vec3 origin{spread(random), spread(random), 5.0f};
    const Vec3 dir{spread(random) * 0.1f, spread(random) * 0.1f, -1.0f};
    const std::optional<SurfaceHit> hit = pickSurface(grid, mesh, origin, dir);
    const std::optional<float> expected = firstHitByEveryFace(mesh, origin, dir);
    ASSERT_EQ(hit.has_value(), expected.has_value()) << "ray " << i;
    if (!hit) continue;
    ++hits;
    EXPECT_NEAR(hit->distance, *expected, 1e-4f) << "ray " << i;
    // Flat triangles lie a little inside the sphere they approximate, so the hit point is only
    // near radius 1.
    EXPECT_NEAR(length(hit->point), 1.0f, 0.02f);
    EXPECT_GT(hit->point.z, 0.0f) << "the near side, not the far one";
  }
  EXPECT_GT(hits, 100);
}

TEST(FaceGrid, RayMissingTheBoxOrPointingAwayFindsNothing) {
  FurMesh mesh;
  makeBall(mesh, 8, 8, 1.0f);
  const UniformGrid grid = buildFaceGrid(mesh);
  // The ray runs down x = 5, y = 5, well outside the ball's box of -1 to 1 on each side.
  EXPECT_FALSE(pickSurface(grid, mesh, Vec3{5, 5, 5}, Vec3{0, 0, -1}).has_value());
  // The origin is in front of the ball but the ray points away from it (+z).
  EXPECT_FALSE(pickSurface(grid, mesh, Vec3{0, 0, 5}, Vec3{0, 0, 1}).has_value());
}

TEST(FaceGrid, VerticesWithinASphereAreExactlyThoseInside) {
  FurMesh mesh;
  makeBall(mesh, 20, 20, 1.0f);
  const UniformGrid grid = buildFaceGrid(mesh);
  std::vector<uint32_t> found;
  std::vector<uint8_t> seen;
  const Vec3 centre{0, 0, 1};
  // Centre (0, 0, 1) lies on the sphere's equator; the brute-force list below counts a vertex
  // exactly 0.5 away as inside, as this call must.
  verticesWithin(grid, mesh, centre, 0.5f, found, seen);
  std::vector<uint32_t> expected;
  for (uint32_t i = 0; i < mesh.vertices.size(); ++i) {
    if (length(mesh.vertices[i].position - centre) <= 0.5f) expected.push_back(i);
  }
  // Only which vertices are found is checked, not the order they come in.
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, expected);
  // Without this the test would also pass with both lists empty.
  EXPECT_FALSE(expected.empty());
}

TEST(PointGrid, NearestPointWithinTheDistanceOnly) {
  const std::vector<Vec3> points{{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {-3, 0, 1}};
  const UniformGrid grid = buildPointGrid(points);
  // (0.9, 0.1, 0) is about 0.14 from point 1 and about 0.91 from point 0, so only point 1 lies
  // within 0.5.
  EXPECT_EQ(nearestPoint(grid, points, Vec3{0.9f, 0.1f, 0}, 0.5f), 1u);
  // (-2.9, 0, 0.9) is about 0.14 from (-3, 0, 1); the other points are more than 2.9 away.
  EXPECT_EQ(nearestPoint(grid, points, Vec3{-2.9f, 0, 0.9f}, 0.5f), 3u);
  // (0.5, 1, 0) is about 1.12 from each of points 0, 1 and 2, beyond 0.5, so nothing is returned
  // even though a nearest point exists.
  EXPECT_FALSE(nearestPoint(grid, points, Vec3{0.5f, 1.0f, 0}, 0.5f).has_value());
}

}  // namespace
