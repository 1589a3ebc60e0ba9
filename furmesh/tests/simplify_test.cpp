// The shells' coarser surface: a table of small generated meshes (material
// borders and open edges kept, a closed ball brought to its target, a mesh
// that cannot be simplified reported), and the shell face records made from
// a simplification.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/random.h"
#include "furmesh/furmesh.h"
#include "furmesh/simplify.h"
#include "furmesh/tests/mesh_fixtures.h"
#include "furmesh/weld.h"

using namespace furtest;

namespace {

using Edge = std::pair<std::array<float, 3>, std::array<float, 3>>;

std::array<float, 3> key(const Vec3& p) { return {p.x, p.y, p.z}; }
Edge edgeOf(const Vec3& a, const Vec3& b) {
  const auto ka = key(a), kb = key(b);
  return ka < kb ? Edge{ka, kb} : Edge{kb, ka};
}

// A grid of n x n squares in the z = 0 plane, gently curved so the
// simplifier has some work to weigh; faces in rows. With twoMaterials the
// left half is group 0 and the right half group 1 (two runs).
void makeGrid(FurMesh& mesh, int n, bool twoMaterials) {
  std::vector<Vec3> positions;
  std::vector<std::array<int, 3>> faces;
  for (int y = 0; y <= n; ++y) {
    for (int x = 0; x <= n; ++x) {
      const float fx = static_cast<float>(x) / n, fy = static_cast<float>(y) / n;
      positions.push_back(Vec3{fx, fy, 0.05f * (fx * fx + fy * fy)});
    }
  }
  std::vector<int32_t> groups;
  for (int half = 0; half < (twoMaterials ? 2 : 1); ++half) {
    const int x0 = twoMaterials ? half * n / 2 : 0, x1 = twoMaterials ? (half + 1) * n / 2 : n;
    for (int y = 0; y < n; ++y) {
      for (int x = x0; x < x1; ++x) {
        const int a = y * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
        faces.push_back({a, b, d});
        faces.push_back({a, d, c});
        groups.push_back(half);
        groups.push_back(half);
      }
    }
  }
  makeMesh(mesh, positions, faces);
  for (size_t f = 0; f < mesh.faces.size(); ++f) mesh.faces[f].groupIndex = groups[f];
}

// A closed ball of rings x segments, its seam vertices repeated (as a model
// with texture seams has them): the weld joins them again.
void makeBall(FurMesh& mesh, int rings, int segments) {
  std::vector<Vec3> positions;
  std::vector<std::array<int, 3>> faces;
  const float pi = 3.14159265f;
  positions.push_back(Vec3{0, 1, 0});
  for (int r = 1; r < rings; ++r) {
    const float theta = pi * r / rings;
    for (int s = 0; s <= segments; ++s) {  // s == segments repeats s == 0
      const float phi = 2 * pi * (s % segments) / segments;
      positions.push_back(Vec3{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)});
    }
  }
  const int south = static_cast<int>(positions.size());
  positions.push_back(Vec3{0, -1, 0});
  const auto at = [&](int r, int s) { return 1 + (r - 1) * (segments + 1) + s; };
  for (int s = 0; s < segments; ++s) faces.push_back({0, at(1, s + 1), at(1, s)});
  for (int r = 1; r + 1 < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      faces.push_back({at(r, s), at(r, s + 1), at(r + 1, s + 1)});
      faces.push_back({at(r, s), at(r + 1, s + 1), at(r + 1, s)});
    }
  }
  for (int s = 0; s < segments; ++s) faces.push_back({south, at(rings - 1, s), at(rings - 1, s + 1)});
  makeMesh(mesh, positions, faces);
}

// The same ball with its faces in a scattered order (a stride through
// them), as a scanned model may list them.
void makeScatteredBall(FurMesh& mesh, int rings, int segments) {
  makeBall(mesh, rings, segments);
  const size_t n = mesh.faces.size();
  std::vector<FurFace> scattered;
  for (size_t i = 0; i < n; ++i) scattered.push_back(mesh.faces[(i * 389) % n]);
  mesh.faces = scattered;
}

// Faces of no area at all: every corner of every face on one spot, so the
// welded surface has nothing left to keep.
void makeCollapsed(FurMesh& mesh, int faces) {
  std::vector<Vec3> positions(static_cast<size_t>(faces) * 3, Vec3{0.5f, 0.5f, 0.5f});
  std::vector<std::array<int, 3>> list;
  for (int f = 0; f < faces; ++f) list.push_back({3 * f, 3 * f + 1, 3 * f + 2});
  makeMesh(mesh, positions, list);
}

// Edges used by exactly one face (open edges) and edges between faces of
// two groups (material borders), by position.
std::set<Edge> openEdges(const FurMesh& mesh) {
  std::map<Edge, int> uses;
  for (const FurFace& f : mesh.faces) {
    for (int k = 0; k < 3; ++k) ++uses[edgeOf(f.corners[k]->position, f.corners[(k + 1) % 3]->position)];
  }
  std::set<Edge> open;
  for (const auto& [edge, count] : uses) {
    if (count == 1) open.insert(edge);
  }
  return open;
}
std::set<Edge> materialBorders(const FurMesh& mesh) {
  std::map<Edge, std::set<int32_t>> groups;
  for (const FurFace& f : mesh.faces) {
    for (int k = 0; k < 3; ++k) groups[edgeOf(f.corners[k]->position, f.corners[(k + 1) % 3]->position)].insert(f.groupIndex);
  }
  std::set<Edge> borders;
  for (const auto& [edge, set] : groups) {
    if (set.size() > 1) borders.insert(edge);
  }
  return borders;
}
std::set<Edge> simplifiedEdges(const FurMesh& mesh, const SurfaceSimplification& s) {
  std::set<Edge> edges;
  for (size_t i = 0; i < s.corners.size(); i += 3) {
    for (size_t k = 0; k < 3; ++k) {
      edges.insert(edgeOf(mesh.vertices[s.corners[i + k]].position, mesh.vertices[s.corners[i + (k + 1) % 3]].position));
    }
  }
  return edges;
}

enum class Expect { bordersKept, openEdgesKept, targetReached, fallsBack };

struct SimplifyCase {
  std::string name;
  std::function<void(FurMesh&)> make;
  double targetShare;  // of the mesh's faces
  Expect expect;
};

class SimplifyTable : public ::testing::TestWithParam<SimplifyCase> {};

TEST_P(SimplifyTable, KeepsWhatTheFurNeeds) {
  const SimplifyCase& c = GetParam();
  FurMesh mesh;
  c.make(mesh);
  const PositionWeld weld = weldPositions(mesh);
  const size_t target = static_cast<size_t>(c.targetShare * static_cast<double>(mesh.faces.size()));
  const SurfaceSimplification s = simplifySurface(mesh, weld, target);
  if (c.expect == Expect::fallsBack) {
    EXPECT_FALSE(s.problem.empty());
    EXPECT_TRUE(s.corners.empty());
    EXPECT_TRUE(s.sourceFaces.empty());
    return;
  }
  ASSERT_TRUE(s.problem.empty()) << s.problem;
  ASSERT_EQ(s.corners.size(), s.sourceFaces.size() * 3);
  ASSERT_LT(s.sourceFaces.size(), mesh.faces.size());
  for (uint32_t v : s.corners) ASSERT_LT(v, mesh.vertices.size());
  // Every face keeps to its run: all its corners are used by its source's run.
  for (size_t f = 0; f < s.sourceFaces.size(); ++f) {
    const int32_t group = mesh.faces[s.sourceFaces[f]].groupIndex;
    for (size_t k = 0; k < 3; ++k) {
      const FurVertex* v = &mesh.vertices[s.corners[f * 3 + k]];
      const bool used = std::any_of(mesh.faces.begin(), mesh.faces.end(), [&](const FurFace& face) {
        return face.groupIndex == group && std::find(std::begin(face.corners), std::end(face.corners), v) != std::end(face.corners);
      });
      EXPECT_TRUE(used) << "face " << f << " corner " << k;
    }
  }
  const std::set<Edge> edges = simplifiedEdges(mesh, s);
  switch (c.expect) {
    case Expect::bordersKept: {
      const std::set<Edge> borders = materialBorders(mesh);
      ASSERT_FALSE(borders.empty());
      for (const Edge& e : borders) EXPECT_TRUE(edges.count(e)) << "a material border edge went";
      break;
    }
    case Expect::openEdgesKept: {
      const std::set<Edge> open = openEdges(mesh);
      ASSERT_FALSE(open.empty());
      for (const Edge& e : open) EXPECT_TRUE(edges.count(e)) << "an open edge went";
      break;
    }
    case Expect::targetReached: {
      const double got = static_cast<double>(s.sourceFaces.size());
      EXPECT_NEAR(got, static_cast<double>(target), 0.1 * static_cast<double>(target));
      // Closed before, closed after: every welded edge has two faces.
      std::map<std::pair<uint32_t, uint32_t>, int> uses;
      for (size_t i = 0; i < s.corners.size(); i += 3) {
        for (size_t k = 0; k < 3; ++k) {
          uint32_t a = weld.leader[s.corners[i + k]], b = weld.leader[s.corners[i + (k + 1) % 3]];
          ++uses[{std::min(a, b), std::max(a, b)}];
        }
      }
      for (const auto& [edge, count] : uses) EXPECT_EQ(count, 2) << "welded edge used " << count << " times";
      // Consecutive faces lie together (the skin test boxes them in runs):
      // on average far closer than the ball's diameter.
      double step = 0.0;
      Vec3 previous;
      for (size_t f = 0; f < s.sourceFaces.size(); ++f) {
        const Vec3 centre = (mesh.vertices[s.corners[3 * f]].position + mesh.vertices[s.corners[3 * f + 1]].position +
                             mesh.vertices[s.corners[3 * f + 2]].position) * (1.0f / 3.0f);
        if (f > 0) step += length(centre - previous);
        previous = centre;
      }
      EXPECT_LT(step / static_cast<double>(s.sourceFaces.size() - 1), 0.3);
      break;
    }
    case Expect::fallsBack:
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, SimplifyTable,
    ::testing::Values(SimplifyCase{"GridOfTwoMaterials", [](FurMesh& m) { makeGrid(m, 16, true); }, 0.2, Expect::bordersKept},
                      SimplifyCase{"OpenGrid", [](FurMesh& m) { makeGrid(m, 16, false); }, 0.2, Expect::openEdgesKept},
                      SimplifyCase{"ClosedBallWithSeam", [](FurMesh& m) { makeBall(m, 24, 32); }, 0.25, Expect::targetReached},
                      SimplifyCase{"ScatteredBall", [](FurMesh& m) { makeScatteredBall(m, 24, 32); }, 0.25,
                                   Expect::targetReached},
                      SimplifyCase{"EverythingCollapses", [](FurMesh& m) { makeCollapsed(m, 12); }, 0.5, Expect::fallsBack},
                      SimplifyCase{"TargetNotBelowFaces", [](FurMesh& m) { makeBall(m, 8, 8); }, 1.0, Expect::fallsBack},
                      SimplifyCase{"EmptyMesh", [](FurMesh& m) { makeMesh(m, {}, {}); }, 0.5, Expect::fallsBack}),
    [](const ::testing::TestParamInfo<SimplifyCase>& info) { return info.param.name; });

TEST(ShellFaces, TakeTheirSourcesLooksAndTheirOwnLayout) {
  FurMesh mesh;
  makeGrid(mesh, 8, true);
  for (FurFace& f : mesh.faces) {
    f.colour[0] = f.groupIndex == 0 ? 0.25f : 0.75f;
    f.furred = f.groupIndex == 0;
  }
  const SurfaceSimplification s = simplifySurface(mesh, weldPositions(mesh), mesh.faces.size() / 4);
  ASSERT_TRUE(s.problem.empty()) << s.problem;
  RandomSource random;
  setShellFaces(mesh, s, random);
  ASSERT_EQ(mesh.shellFaces.size(), s.sourceFaces.size());
  EXPECT_EQ(&shellSurfaceFaces(mesh), &mesh.shellFaces);
  EXPECT_GT(random.drawCount, 0u);  // texMode 3: one offset per shell face
  for (size_t f = 0; f < mesh.shellFaces.size(); ++f) {
    const FurFace& face = mesh.shellFaces[f];
    const FurFace& source = mesh.faces[s.sourceFaces[f]];
    EXPECT_EQ(face.groupIndex, source.groupIndex);
    EXPECT_EQ(face.furred, source.furred);
    EXPECT_EQ(face.colour[0], source.colour[0]);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(face.corners[k], &mesh.vertices[s.corners[f * 3 + k]]);
    // Laid out flat from corner 0 at (j, j), corner 1 on the s axis.
    EXPECT_EQ(face.texCoords[0][0], face.texCoords[0][1]);
    EXPECT_EQ(face.texCoords[1][1], face.texCoords[0][1]);
    EXPECT_NEAR(face.texCoords[1][0] - face.texCoords[0][0],
                length(face.corners[1]->position - face.corners[0]->position), 1e-5f);
    EXPECT_NEAR(length(face.facetNormal), 1.0f, 1e-5f);
  }
  // The switches follow their source faces.
  for (FurFace& f : mesh.faces) f.furred = !f.furred;
  refreshShellFaceFlags(mesh);
  for (size_t f = 0; f < mesh.shellFaces.size(); ++f) EXPECT_EQ(mesh.shellFaces[f].furred, mesh.faces[s.sourceFaces[f]].furred);
  clearShellFaces(mesh);
  EXPECT_EQ(&shellSurfaceFaces(mesh), &mesh.faces);
}

// The shell texture's patches are as large as the furred faces, each face
// weighed by its area; without a shell surface there are none.
TEST(ShellFaces, LayTheTextureInPatchesAsLargeAsTheFurredFaces) {
  FurMesh mesh;
  makeGrid(mesh, 8, true);
  // Flat, the right half stretched three times along x: its faces have
  // three times the left's area a = 1 / 128.
  for (FurVertex& v : mesh.vertices) {
    v.position.z = 0.0f;
    if (v.position.x > 0.5f) v.position.x = 0.5f + 3.0f * (v.position.x - 0.5f);
  }
  const double a = 1.0 / 128.0;
  const SurfaceSimplification s = simplifySurface(mesh, weldPositions(mesh), mesh.faces.size() / 4);
  ASSERT_TRUE(s.problem.empty()) << s.problem;
  RandomSource random;
  setShellFaces(mesh, s, random);
  // As many faces of a as of 3a: (a^2 + 9a^2) / (a + 3a) = 2.5a.
  EXPECT_NEAR(mesh.shellPatchSize, std::sqrt(2.5 * a), 1e-5);
  for (FurFace& f : mesh.faces) f.furred = f.groupIndex == 0;
  setShellFaces(mesh, s, random);
  EXPECT_NEAR(mesh.shellPatchSize, std::sqrt(a), 1e-5);
  clearShellFaces(mesh);
  EXPECT_EQ(mesh.shellPatchSize, 0.0f);
}

TEST(ShellFaces, AProblemLeavesTheFullSurface) {
  FurMesh mesh;
  makeGrid(mesh, 4, false);
  SurfaceSimplification s;
  s.problem = "could not";
  RandomSource random;
  setShellFaces(mesh, s, random);
  EXPECT_TRUE(mesh.shellFaces.empty());
  EXPECT_EQ(&shellSurfaceFaces(mesh), &mesh.faces);
  EXPECT_EQ(mesh.shellPatchSize, 0.0f);
}

}  // namespace
