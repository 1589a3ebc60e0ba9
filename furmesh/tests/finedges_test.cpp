// Fin edges: boundary marks and fin lists for small shapes, and the hashed
// boundary search against a plain all-pairs search on a large mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "common/random.h"
#include "furmesh/furmesh.h"
#include "furmesh/tests/mesh_fixtures.h"
#include "furmesh/tests/model_builder.h"

using namespace furtest;

namespace {

// Fin as vertex positions in the list plus its s coordinates.
struct Fin {
  // Fin ends are positions in mesh.vertices (pointer minus the list's start), so two fin lists
  // compare equal only if they name the same vertices in the same corner order.
  int end0, end1;
  float bottomS0, bottomS1, topS0, topS1;
  // The defaulted comparison checks all six fields exactly, floats included; exact equality holds
  // because each fin copies its s values from face texCoords unchanged.
  bool operator==(const Fin&) const = default;
};

// Position of a vertex in the mesh's list.
int indexOf(const FurMesh& mesh, const FurVertex* vertex) { return static_cast<int>(vertex - mesh.vertices.data()); }

// Keeps mesh.finEdges in its own order, so every comparison against an expected list is sensitive
// to order.
std::vector<Fin> finsOf(const FurMesh& mesh) {
  std::vector<Fin> out;
  for (const FinEdge& e : mesh.finEdges) {
    out.push_back({indexOf(mesh, e.end0), indexOf(mesh, e.end1), e.bottomS0, e.bottomS1, e.topS0, e.topS1});
  }
  return out;
}

std::vector<bool> marksOf(const FurMesh& mesh) {
  std::vector<bool> out;
  for (const FurVertex& v : mesh.vertices) out.push_back(v.onBoundary);
  return out;
}

// Fins take their s values from face.texCoords, so this must run before buildFinEdges or
// finsFromMarks.
void giveTexCoords(FurMesh& mesh) {
  RandomSource random;
  computeFaceTexCoords(mesh, random);
}

// The search as first written down: every face edge compared with every
// other one; an edge nobody else shares marks both its ends.
std::vector<bool> allPairsMarks(const FurMesh& mesh) {
  std::vector<std::pair<int, int>> edges;
  for (const FurFace& face : mesh.faces) {
    const int c[3] = {indexOf(mesh, face.corners[0]), indexOf(mesh, face.corners[1]), indexOf(mesh, face.corners[2])};
    // Each edge is stored as (smaller, larger), so an edge met in either winding compares equal:
    // corners 2,0 and 0,2 both give (0, 2).
    edges.push_back({std::min(c[0], c[1]), std::max(c[0], c[1])});
    edges.push_back({std::min(c[0], c[2]), std::max(c[0], c[2])});
    edges.push_back({std::min(c[1], c[2]), std::max(c[1], c[2])});
  }
  std::vector<char> shared(edges.size(), 0);
  // Compares every pair of edges; with over 18000 faces that is over 54000 edges and roughly 1.5
  // billion comparisons.
  for (size_t i = 0; i < edges.size(); ++i) {
    for (size_t j = i + 1; j < edges.size(); ++j) {
      // Both copies are flagged. A face {a, b, a} gives edge (a, b) twice, so those two count as
      // shared with each other, while its 0-2 pair gives (a, a), which marks a unless repeated
      // elsewhere.
      if (edges[i] == edges[j]) shared[i] = shared[j] = 1;
    }
  }
  std::vector<bool> marks(mesh.vertices.size(), false);
  for (size_t i = 0; i < edges.size(); ++i) {
    // Marks are only set here, so a vertex on any unshared edge stays marked however many of its
    // other edges are shared.
    if (!shared[i]) marks[edges[i].first] = marks[edges[i].second] = true;
  }
  return marks;
}

// Fins from a set of marks: every face corner pair 0-1, 0-2, 1-2 with both
// ends marked.
std::vector<Fin> finsFromMarks(const FurMesh& mesh, const std::vector<bool>& marks) {
  std::vector<Fin> out;
  // Same pair order as the fins expected in the small tests, with ends kept in corner order rather
  // than sorted.
  const int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
  for (const FurFace& face : mesh.faces) {
    for (const auto& p : pairs) {
      const int a = indexOf(mesh, face.corners[p[0]]);
      const int b = indexOf(mesh, face.corners[p[1]]);
      // The test is both ends marked, not the edge being unshared, so an inner edge between two
      // marked vertices also gets a fin from each face that has it.
      if (!marks[a] || !marks[b]) continue;
      // Bottom and top s are the same values, from this face's own corners.
      const float sa = face.texCoords[p[0]][0], sb = face.texCoords[p[1]][0];
      out.push_back({a, b, sa, sb, sa, sb});
    }
  }
  return out;
}

TEST(FinEdges, SingleTriangleIsAllBoundaryWithThreeFins) {
  FurMesh mesh;
  // Corner 0 is vertex 2, so the corner pairs give fins (2,0), (2,1), (0,1), with s from corners
  // 0-1, 0-2 and 1-2.
  makeMesh(mesh, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{2, 0, 1}});
  giveTexCoords(mesh);
  buildFinEdges(mesh);

  EXPECT_EQ(marksOf(mesh), (std::vector<bool>{true, true, true}));
  const FurFace& f = mesh.faces[0];
  const std::vector<Fin> expected = {
      {2, 0, f.texCoords[0][0], f.texCoords[1][0], f.texCoords[0][0], f.texCoords[1][0]},
      {2, 1, f.texCoords[0][0], f.texCoords[2][0], f.texCoords[0][0], f.texCoords[2][0]},
      {0, 1, f.texCoords[1][0], f.texCoords[2][0], f.texCoords[1][0], f.texCoords[2][0]},
  };
  EXPECT_EQ(finsOf(mesh), expected);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(mesh.vertices[i].index, i);
}

TEST(FinEdges, ClosedTetrahedronHasNoBoundaryAndNoFins) {
  FurMesh mesh;
  // Each of the six edges lies in exactly two of the four faces, so nothing is unshared.
  makeMesh(mesh, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}});
  giveTexCoords(mesh);
  buildFinEdges(mesh);
  EXPECT_EQ(marksOf(mesh), (std::vector<bool>(4, false)));
  EXPECT_TRUE(mesh.finEdges.empty());
}

TEST(FinEdges, TwoTrianglesSharingAnEdgeGiveSixFinsTwoOnTheSharedEdge) {
  FurMesh mesh;
  makeMesh(mesh, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}});
  giveTexCoords(mesh);
  buildFinEdges(mesh);

  // Every vertex lies on an outer edge, so the diagonal 0-2 has both ends marked and gets one fin
  // from each face.
  EXPECT_EQ(marksOf(mesh), (std::vector<bool>(4, true)));
  const std::vector<Fin> fins = finsOf(mesh);
  const std::vector<std::pair<int, int>> ends = {{0, 1}, {0, 2}, {1, 2}, {0, 2}, {0, 3}, {2, 3}};
  ASSERT_EQ(fins.size(), ends.size());
  for (size_t i = 0; i < fins.size(); ++i) {
    EXPECT_EQ(std::make_pair(fins[i].end0, fins[i].end1), ends[i]) << i;
    EXPECT_EQ(fins[i].topS0, fins[i].bottomS0);
    EXPECT_EQ(fins[i].topS1, fins[i].bottomS1);
  }
  // The shared edge's two fins take their s from their own faces.
  EXPECT_EQ(fins[1].bottomS1, mesh.faces[0].texCoords[2][0]);
  // fins[1] is face 0's pair 0-2 and fins[3] is face 1's pair 0-1; both end at vertex 2, yet each
  // reads s from its own face.
  EXPECT_EQ(fins[3].bottomS1, mesh.faces[1].texCoords[1][0]);
}

TEST(FinEdges, PerTriangleBuildMarksEveryVertexAndGivesThreeFinsPerFace) {
  const ObjModel model = modelOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{1, 2, 3}, {1, 3, 4}});
  RandomSource random;
  // The test expects six vertices for two triangles, so no edge is shared through a common vertex
  // and every vertex is marked.
  auto mesh = buildFurMesh(model, MeshBuild::verticesPerTriangle, random);
  buildFinEdges(*mesh);

  EXPECT_EQ(marksOf(*mesh), (std::vector<bool>(6, true)));
  ASSERT_EQ(mesh->finEdges.size(), 6u);
  for (size_t f = 0; f < 2; ++f) {
    // Fins 3f to 3f + 2 belong to face f: its first fin starts at corner 0 and its third ends at
    // corner 2.
    EXPECT_EQ(mesh->finEdges[3 * f].end0, mesh->faces[f].corners[0]);
    EXPECT_EQ(mesh->finEdges[3 * f + 2].end1, mesh->faces[f].corners[2]);
  }
}

TEST(FinEdges, BuildWithoutFinsLeavesEveryVertexUnmarked) {
  const ObjModel model = modelOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{1, 2, 3}});
  RandomSource random;
  auto mesh = buildFurMesh(model, MeshBuild::sharedVertices, random);
  EXPECT_EQ(marksOf(*mesh), (std::vector<bool>(3, false)));
  EXPECT_TRUE(mesh->finEdges.empty());
}

TEST(FinEdges, MarksAreNeverCleared) {
  FurMesh mesh;
  makeMesh(mesh, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}});
  // A mark set beforehand survives on a closed mesh because the search only sets marks.
  mesh.vertices[3].onBoundary = true;
  markBoundaryVertices(mesh);
  EXPECT_EQ(marksOf(mesh), (std::vector<bool>{false, false, false, true}));
}

// A 100 x 100 grid of quads with holes cut into it, plus faces used twice,
// faces over a repeated vertex and random faces across the grid.
void makeLargeMesh(FurMesh& mesh) {
  // 101 x 101 = 10201 vertices; cell (x, y) has corners v, v + 1, v + n + 2 (diagonal) and v + n +
  // 1.
  constexpr int n = 100;
  std::vector<Vec3> positions;
  for (int y = 0; y <= n; ++y) {
    for (int x = 0; x <= n; ++x) positions.push_back(Vec3{x * 0.01f, y * 0.01f, 0.0f});
  }
  std::vector<std::array<int, 3>> faces;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const int v = y * (n + 1) + x;
      // For example, (0, 0) gives cut 0 and drops the lower triangle, (0, 3) gives 39 % 17 = 5 and
      // drops the upper one, and (0, 2) gives 26 % 17 = 9 and adds a reversed copy.
      const int cut = (x * 7 + y * 13) % 17;
      if (cut != 0) faces.push_back({v, v + 1, v + n + 2});
      if (cut != 5) faces.push_back({v, v + n + 2, v + n + 1});
      // The copy shares all three edges with the lower triangle, so those edges are no longer
      // unshared.
      if (cut == 9) faces.push_back({v + n + 2, v + 1, v});  // the same triangle again, reversed
    }
  }
  RandomSource random;
  const int count = static_cast<int>(positions.size());
  for (int i = 0; i < 300; ++i) {
    // Random faces may reuse a vertex: every third is {a, b, a}, and the others can still repeat
    // one by chance.
    const int a = nextRandom(random) % count;
    const int b = nextRandom(random) % count;
    faces.push_back({a, b, i % 3 == 0 ? a : nextRandom(random) % count});
  }
  makeMesh(mesh, positions, faces);
  giveTexCoords(mesh);
}

TEST(FinEdges, HashedSearchMatchesTheAllPairsSearchOnALargeMesh) {
  FurMesh mesh;
  makeLargeMesh(mesh);
  // Guards the cuts against removing so many faces that the search would have little to compare.
  ASSERT_GT(mesh.faces.size(), 18000u);
  const std::vector<bool> expectedMarks = allPairsMarks(mesh);
  const std::vector<Fin> expectedFins = finsFromMarks(mesh, expectedMarks);
  // The mark count must lie strictly between 1000 and the vertex count, so matching marks cannot
  // pass trivially with all or none set.
  ASSERT_GT(std::count(expectedMarks.begin(), expectedMarks.end(), true), 1000);
  ASSERT_LT(std::count(expectedMarks.begin(), expectedMarks.end(), true),
            static_cast<long>(mesh.vertices.size()));

  buildFinEdges(mesh);
  EXPECT_EQ(marksOf(mesh), expectedMarks);
  const std::vector<Fin> fins = finsOf(mesh);
  ASSERT_EQ(fins.size(), expectedFins.size());
  // Sizes were asserted equal first, so mismatch stays inside expectedFins; the position it
  // reports makes a failure readable.
  const auto firstDifference = std::mismatch(fins.begin(), fins.end(), expectedFins.begin()).first;
  EXPECT_TRUE(firstDifference == fins.end()) << "fins differ from position " << (firstDifference - fins.begin());
}

}  // namespace
