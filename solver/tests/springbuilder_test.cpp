// Spring systems built from fur meshes: layout of anchors, tips and springs,
// refusal of meshes the system cannot hold, and the settling of a disturbed
// system under the solver.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "solver/springbuilder.h"
#include "solver/springsolver.h"
#include "solver/tests/finite_system.h"
#include "solver/tests/gridmesh.h"

namespace {

Vec3d toDouble(Vec3 v) { return {v.x, v.y, v.z}; }

// Turns corner pointers back into vertex indices by pointer subtraction. Each pair is stored as
// (smaller, larger), so the set keeps a side shared by two faces only once.
std::set<std::pair<int, int>> meshEdges(const FurMesh& mesh) {
  std::set<std::pair<int, int>> edges;
  for (const FurFace& f : mesh.faces)
    for (int c = 0; c < 3; ++c) {
      int a = int(f.corners[c] - mesh.vertices.data());
      int b = int(f.corners[(c + 1) % 3] - mesh.vertices.data());
      edges.insert({std::min(a, b), std::max(a, b)});
    }
  return edges;
}

// On the 3 × 2 grid, vertex 4 gets hairDir (0, 3, 4), whose length is 5. The builder should
// normalise it to (0, 0.6, 0.8) and place the tip at root + (0, 0.12, 0.16), which is 0.2 away.
TEST(SpringBuilder, AnchorsAtRootsTipsAlongHairsAndSpringsAlongEdges) {
  auto mesh = makeGridFurMesh(3, 2);
  mesh->vertices[4].hairDir = {0.0f, 3.0f, 4.0f};  // not unit: the tip still sits one hair length out
  SpringBuildSettings settings;
  settings.hairLength = 0.2;
  SpringSystemBuild built = buildSpringSystemFromMesh(*mesh, settings);
  ASSERT_TRUE(built.system) << built.error;
  const SpringSystem& s = *built.system;
  const auto edges = meshEdges(*mesh);
  // Nine edges: four along rows, three between the rows, and one diagonal per cell.
  ASSERT_EQ(edges.size(), 9u);

  // Two nodes per vertex, plus one root spring per vertex and two opposed springs per edge, give
  // 12 nodes and 6 + 18 springs.
  EXPECT_EQ(s.nodeCount, 12);
  EXPECT_EQ(s.springCount, 6 + 2 * 9);
  EXPECT_EQ(s.timeStep, settings.timeStep);
  EXPECT_EQ(s.damping, settings.damping);
  for (int v = 0; v < 6; ++v) {
    const Vec3d root = toDouble(mesh->vertices[v].position);
    const SpringNode& anchor = *s.nodes[2 * v];
    const SpringNode& tip = *s.nodes[2 * v + 1];
    EXPECT_EQ(anchor.position, root);
    const Vec3d hair = tip.position - root;
    EXPECT_NEAR(length(hair), 0.2, 1e-12);
    const Vec3d dir = toDouble(mesh->vertices[v].hairDir);
    // The component of the hair along its direction equals its whole length, so the tip lies on
    // the hair direction and not just at the right distance.
    EXPECT_NEAR(dot(hair, dir) / length(dir), 0.2, 1e-12);
    EXPECT_GT(tip.mass, 0.0);
  }

  // Every spring starts at its rest length; root springs join a vertex's
  // anchor and tip, the others join tips of mesh neighbours.
  std::multiset<std::pair<int, int>> tipPairs;
  int rootSprings = 0;
  // A linear search through the node table that returns the node's position.
  auto indexOf = [&](const SpringNode* n) {
    return int(std::find(s.nodes.begin(), s.nodes.begin() + s.nodeCount, n) - s.nodes.begin());
  };
  for (int i = 0; i < s.springCount; ++i) {
    const Spring& sp = *s.springs[i];
    EXPECT_DOUBLE_EQ(sp.restLength, length(sp.first->position - sp.second->position));
    const int a = indexOf(sp.first), b = indexOf(sp.second);
    // A spring whose first end is even is a root spring and must lead to that anchor's own tip.
    // Any other spring must join two tips.
    if (a % 2 == 0) {
      EXPECT_EQ(b, a + 1);
      ++rootSprings;
    } else {
      ASSERT_EQ(b % 2, 1);
      tipPairs.insert({std::min(a, b) / 2, std::max(a, b) / 2});
    }
  }
  EXPECT_EQ(rootSprings, 6);
  // Each mesh edge must appear exactly twice, once for each spring of the opposed pair.
  for (const auto& e : edges) EXPECT_EQ(tipPairs.count(e), 2u) << e.first << "-" << e.second;

  // A tip lists one spring per mesh neighbour, each leading to that neighbour.
  for (int v = 0; v < 6; ++v) {
    std::set<int> neighbours, viaLinks;
    for (const auto& e : edges) {
      if (e.first == v) neighbours.insert(e.second);
      if (e.second == v) neighbours.insert(e.first);
    }
    const SpringNode& tip = *s.nodes[2 * v + 1];
    for (const SpringLink* l = tip.links; l; l = l->next) {
      EXPECT_EQ(l->spring->first, &tip);
      viaLinks.insert(indexOf(l->spring->second) / 2);
    }
    EXPECT_EQ(viaLinks, neighbours) << "vertex " << v;
    // For example, vertex 4 has neighbours 0, 1, 3 and 5. Its count is then 1 root spring + 2 × 4
    // = 9, because both springs of each pair count at both ends.
    EXPECT_EQ(tip.linkCount, 1 + 2 * int(neighbours.size()));
  }
}

// At rest every term of the step is multiplied by a zero velocity or a zero length error.
// Positions and velocities therefore stay exactly equal, not just close, over 200 steps.
TEST(SpringBuilder, BuiltSystemStartsAtRest) {
  auto mesh = makeGridFurMesh(5, 4);
  SpringSystemBuild built = buildSpringSystemFromMesh(*mesh);
  ASSERT_TRUE(built.system) << built.error;
  std::vector<Vec3d> before;
  for (int i = 0; i < built.system->nodeCount; ++i)
    before.push_back(built.system->nodes[i]->position);
  auto solver = makeSpringSolver(std::move(built.system));
  for (int step = 0; step < 200; ++step) runSolverSteps(*solver);
  for (int i = 0; i < solver->system->nodeCount; ++i) {
    EXPECT_EQ(solver->system->nodes[i]->position, before[i]) << i;
    EXPECT_EQ(solver->system->nodes[i]->velocity, Vec3d{}) << i;
  }
}

// 160 × 150 = 24000 vertices gives 48000 nodes, which fills the node table exactly.
TEST(SpringBuilder, LargestMeshFillsTheNodeTable) {
  auto mesh = makeGridFurMesh(160, 150);
  ASSERT_EQ(mesh->vertices.size(), size_t(kMaxSpringVertices));
  SpringSystemBuild built = buildSpringSystemFromMesh(*mesh);
  ASSERT_TRUE(built.system) << built.error;
  EXPECT_EQ(built.system->nodeCount, kMaxSpringNodes);
}

// spoil changes a fresh mesh or its settings. Each of the messageParts must appear somewhere in
// the error.
struct RefusalCase {
  const char* name;
  void (*spoil)(FurMesh&, SpringBuildSettings&);
  std::vector<std::string> messageParts;
};

// A vertex outside any mesh's array, so its address fails the builder's range test.
FurVertex strayVertex;

// The vertex resizes also clear the faces, because a resized vector can move and leave the face
// corners pointing at its old storage.
TEST(SpringBuilder, RefusesWhatItCannotBuildAndSaysWhy) {
  const RefusalCase cases[] = {
      {"too many vertices",
       [](FurMesh& m, SpringBuildSettings&) { m.vertices.resize(30000); m.faces.clear(); },
       {"mesh has 30000 vertices", "at most 24000", "48000 nodes"}},
      {"one vertex too many",
       [](FurMesh& m, SpringBuildSettings&) { m.vertices.resize(24001); m.faces.clear(); },
       {"24001", "24000"}},
      {"no vertices",
       [](FurMesh& m, SpringBuildSettings&) { m.vertices.clear(); m.faces.clear(); },
       {"no vertices"}},
      {"missing corner",
       [](FurMesh& m, SpringBuildSettings&) { m.faces[1].corners[2] = nullptr; },
       {"face 1", "corner"}},
      {"corner of another mesh",
       [](FurMesh& m, SpringBuildSettings&) { m.faces[0].corners[0] = &strayVertex; },
       {"face 0", "corner"}},
      {"position not a number",
       [](FurMesh& m, SpringBuildSettings&) {
         m.vertices[2].position.y = std::numeric_limits<float>::quiet_NaN();
       },
       {"vertex 2", "non-finite"}},
      {"infinite hair direction",
       [](FurMesh& m, SpringBuildSettings&) {
         m.vertices[3].hairDir.x = std::numeric_limits<float>::infinity();
       },
       {"vertex 3", "non-finite"}},
      {"zero time step", [](FurMesh&, SpringBuildSettings& s) { s.timeStep = 0.0; },
       {"time step"}},
      {"negative mass", [](FurMesh&, SpringBuildSettings& s) { s.nodeMass = -1.0; }, {"mass"}},
      {"zero hair length", [](FurMesh&, SpringBuildSettings& s) { s.hairLength = 0.0; },
       {"hair length"}},
      {"stiffness not a number",
       [](FurMesh&, SpringBuildSettings& s) {
         // A NaN stiffness passes no sign test, so only the finiteness check catches it.
         s.tipStiffness = std::numeric_limits<double>::quiet_NaN();
       },
       {"finite"}},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto mesh = makeGridFurMesh(3, 3);
    SpringBuildSettings settings;
    // Each case starts from a fresh 3 × 3 grid with default settings, so only the one change made
    // by spoil is wrong.
    c.spoil(*mesh, settings);
    SpringSystemBuild built = buildSpringSystemFromMesh(*mesh, settings);
    EXPECT_EQ(built.system, nullptr);
    for (const std::string& part : c.messageParts)
      EXPECT_NE(built.error.find(part), std::string::npos) << built.error;
  }
}

// Vertex 4 maps to anchor 8 and tip 9. Giving the tip a speed moves it off the zero-length spring,
// so the steps pass through both the zero-length and the stretched branches.
TEST(SpringBuilder, HairWithoutDirectionGivesAZeroLengthSpringThatStaysFinite) {
  auto mesh = makeGridFurMesh(3, 3);
  mesh->vertices[4].hairDir = {0.0f, 0.0f, 0.0f};
  SpringSystemBuild built = buildSpringSystemFromMesh(*mesh);
  ASSERT_TRUE(built.system) << built.error;
  EXPECT_EQ(built.system->nodes[9]->position, built.system->nodes[8]->position);
  built.system->nodes[9]->velocity = {0.3, -0.2, 0.1};
  auto solver = makeSpringSolver(std::move(built.system));
  for (int step = 0; step < 300; ++step) runSolverSteps(*solver);
  EXPECT_TRUE(allFinite(*solver->system));
}

// How far the system is from its rest lengths, and how fast it still moves.
double strain(const SpringSystem& s) {
  double sum = 0.0;
  for (int i = 0; i < s.springCount; ++i) {
    const Spring& sp = *s.springs[i];
    sum += std::abs(length(sp.first->position - sp.second->position) - sp.restLength);
  }
  return sum;
}

// Only odd positions are read, because anchors never move.
double fastest(const SpringSystem& s) {
  double v = 0.0;
  for (int i = 1; i < s.nodeCount; i += 2) v = std::max(v, length(s.nodes[i]->velocity));
  return v;
}

TEST(SpringBuilder, DisturbedSystemSettlesBackToRestWithoutBlowingUp) {
  struct Case {
    const char* name;
    int gridSize;
    float spacing;
    double timeStep;
    double kick;  // largest initial tip speed per axis
  };
  // The default time step, 1/60.
  const double frame = SpringBuildSettings{}.timeStep;
  const Case cases[] = {
      {"coarse grid", 6, 0.05f, frame, 0.2},
      {"fine grid", 10, 0.02f, frame, 0.2},
      {"longer step", 6, 0.05f, 0.05, 0.05},
  };

  for (const Case& c : cases) {
    // Two seeds per case give two different disturbances of the same grid.
    for (uint32_t seed : {1u, 2u}) {
      SCOPED_TRACE(testing::Message() << c.name << ", seed " << seed);
      auto mesh = makeGridFurMesh(c.gridSize, c.gridSize, c.spacing);
      SpringBuildSettings settings;
      settings.timeStep = c.timeStep;
      SpringSystemBuild built = buildSpringSystemFromMesh(*mesh, settings);
      ASSERT_TRUE(built.system) << built.error;
      auto solver = makeSpringSolver(std::move(built.system));
      SpringSystem& s = *solver->system;

      // Push every tip up to a quarter of the spacing off its place and give
      // it a velocity, from a fixed integer sequence so runs repeat exactly.
      auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // (seed >> 8) % 2001 runs from 0 to 2000, so the result goes from −1.0 to 1.0 in steps of
        // 0.001.
        return double((seed >> 8) % 2001) / 1000.0 - 1.0;  // in [-1, 1]
      };
      std::vector<Vec3d> restTips;
      for (int i = 1; i < s.nodeCount; i += 2) {
        restTips.push_back(s.nodes[i]->position);
        // On the coarse grid each axis moves by at most 0.25 × 0.05 = 0.0125.
        s.nodes[i]->position += Vec3d{next(), next(), next()} * (0.25 * c.spacing);
        s.nodes[i]->velocity = Vec3d{next(), next(), next()} * c.kick;
      }
      const double startStrain = strain(s);
      // A positive starting strain is needed for the 1% check at the end to mean anything.
      ASSERT_GT(startStrain, 0.0);

      double widest = 0.0;
      for (int step = 0; step < 6000; ++step) {
        runSolverSteps(*solver);
        // Checked after every step, so a failure names the first step that went non-finite.
        ASSERT_TRUE(allFinite(s)) << "step " << step;
        for (int i = 1; i < s.nodeCount; i += 2)
          widest = std::max(widest, length(s.nodes[i]->position - restTips[i / 2]));
      }
      // The default hair length is 0.1, so no tip may wander as far from its place as its hair is
      // long.
      EXPECT_LT(widest, settings.hairLength);  // tips stay near their places
      EXPECT_LT(fastest(s), 1e-6);             // and come to rest
      // After 6000 steps the springs must be back within 1% of the starting strain.
      EXPECT_LT(strain(s), 0.01 * startStrain);
    }
  }
}

}  // namespace
