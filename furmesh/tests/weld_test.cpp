// Welded hair: which vertices a weld groups, and the welded hair step on a
// cube of 24 corners (each side its own four), whose sides would split open
// at every edge if each corner kept its own hair.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "furmesh/furmesh.h"
#include "furmesh/tests/mesh_fixtures.h"
#include "furmesh/weld.h"

using namespace furtest;

namespace {

// A unit cube around the origin with four corners of its own per side,
// wound outward.
void makeSeparateSidedCube(FurMesh& mesh) {
  std::vector<Vec3> positions;
  std::vector<std::array<int, 3>> faces;
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-1.0f, 1.0f}) {
      // The other two axes in cyclic order, so u, v and axis form a right-handed set; the corner
      // loop below then runs counter-clockwise seen from +axis, and that winding faces +axis.
      const int u = (axis + 1) % 3;
      const int v = (axis + 2) % 3;
      // Each side appends four fresh vertices, so the cube ends with 24 vertices on 8 positions,
      // three at each corner, which is exactly what the weld has to join.
      const int base = static_cast<int>(positions.size());
      for (const auto& [a, b] : std::array<std::array<float, 2>, 4>{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}}) {
        float p[3];
        p[axis] = side;
        p[u] = a;
        p[v] = b;
        positions.push_back(Vec3{p[0], p[1], p[2]});
      }
      if (side > 0) {
        faces.push_back({base, base + 1, base + 2});
        faces.push_back({base, base + 2, base + 3});
      } else {
        faces.push_back({base, base + 2, base + 1});
        faces.push_back({base, base + 3, base + 2});
      }
    }
  }
  makeMesh(mesh, positions, faces);
}

void rest(FurMesh& mesh, HairDynamics& dynamics) {
  // A move by zero before the hair is set up; the mesh pointer is assigned first because
  // initHairState receives only the dynamics.
  moveMesh(mesh, 0, 0, 0, 0);
  dynamics.mesh = &mesh;
  initHairState(dynamics);
}

struct WeldCase {
  const char* name;
  std::vector<Vec3> positions;
  std::vector<uint32_t> leader;  // empty: nothing welded
};

void PrintTo(const WeldCase& c, std::ostream* os) { *os << c.name; }

class WeldGroups : public ::testing::TestWithParam<WeldCase> {};

TEST_P(WeldGroups, LeadsEachPositionByItsFirstVertex) {
  FurMesh mesh;
  makeMesh(mesh, GetParam().positions, {});
  const PositionWeld weld = weldPositions(mesh);
  EXPECT_EQ(weld.leader, GetParam().leader);
  // The expected lists are rebuilt from leader: followers are vertices led by another, and leaders
  // ascend with each listed once; for {0, 1, 0, 1, 0} that gives followers {2, 3, 4} and leaders
  // {0, 1}.
  std::vector<uint32_t> followers;
  std::vector<uint32_t> leaders;
  for (uint32_t i = 0; i < weld.leader.size(); ++i) {
    if (weld.leader[i] != i) followers.push_back(i);
  }
  for (uint32_t i = 0; i < weld.leader.size(); ++i) {
    for (uint32_t f : followers) {
      if (weld.leader[f] == i) {
        leaders.push_back(i);
        break;
      }
    }
  }
  EXPECT_EQ(weld.followers, followers);
  EXPECT_EQ(weld.groupLeaders, leaders);
}

// A mesh with nothing welded expects an empty leader rather than {0, 1, 2}; positions compare
// exactly, so -0.0f equals 0.0f, but points 1e-7f apart stay apart.
const WeldCase kWelds[] = {
    {"NoVertices", {}, {}},
    {"AllApart", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}},
    {"OneRepeat", {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, {0, 1, 0}},
    {"ThreeAtOnePlaceAndAPair", {{1, 2, 3}, {4, 5, 6}, {1, 2, 3}, {4, 5, 6}, {1, 2, 3}}, {0, 1, 0, 1, 0}},
    {"SignedZerosAreOnePosition", {{0, 0, 0}, {-0.0f, 0, -0.0f}}, {0, 0}},
    {"NearlyTheSameIsApart", {{0, 0, 0}, {1e-7f, 0, 0}}, {}},
};

INSTANTIATE_TEST_SUITE_P(Positions, WeldGroups, ::testing::ValuesIn(kWelds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WeldedHair, TheCubesCornersShareOneHairAlongTheirMeanNormal) {
  FurMesh mesh;
  makeSeparateSidedCube(mesh);
  const PositionWeld weld = weldPositions(mesh);
  ASSERT_EQ(weld.followers.size(), 16u) << "eight corners, three vertices each";
  ASSERT_EQ(weld.groupLeaders.size(), 8u);
  HairDynamics dynamics;
  rest(mesh, dynamics);
  // Recorded before any step, to compare each vertex against itself after 300 steps.
  std::vector<Vec3> sideNormals;
  for (const FurVertex& v : mesh.vertices) sideNormals.push_back(v.normal);

  std::vector<Vec3> scratch;
  // With no motion the shared hair relaxes toward the mean of the corner's three side normals,
  // (±1, ±1, ±1) / √3, which is also the direction of the corner's position; the 0.9999 bound
  // allows about 0.8 degrees.
  for (int step = 0; step < 300; ++step) {
    moveMesh(mesh, 0, 0, 0, 0);
    stepWeldedHair(dynamics, FurDynamics{}, weld, scratch);
  }
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const FurVertex& v = mesh.vertices[i];
    EXPECT_EQ(v.normal, sideNormals[i]) << "vertex " << i << " keeps its side's normal for the skin";
    const FurVertex& leader = mesh.vertices[weld.leader[i]];
    EXPECT_EQ(v.hairDir, leader.hairDir) << "vertex " << i;
    // Every corner of this cube lies along its own diagonal.
    const Vec3 diagonal = v.position * (1.0f / length(v.position));
    EXPECT_GT(dot(v.hairDir, diagonal), 0.9999f) << "vertex " << i;
  }
}

TEST(WeldedHair, APushOnAnyVertexOfACornerTurnsTheCornersHair) {
  FurMesh mesh;
  makeSeparateSidedCube(mesh);
  const PositionWeld weld = weldPositions(mesh);
  HairDynamics dynamics;
  rest(mesh, dynamics);
  std::vector<Vec3> scratch;
  // The last follower is taken, so the push lands on a vertex that does not lead its group.
  const uint32_t follower = weld.followers.back();
  const uint32_t leader = weld.leader[follower];
  const Vec3 before = mesh.vertices[leader].hairDir;
  // A push along x, less twice the hair direction; against the corner's diagonal hair it has a
  // part across the hair.
  mesh.vertices[follower].force = Vec3{5.0f, 0.0f, 0.0f} - mesh.vertices[follower].hairDir * 2.0f;
  moveMesh(mesh, 0, 0, 0, 0);
  stepWeldedHair(dynamics, FurDynamics{}, weld, scratch);
  EXPECT_GT(length(mesh.vertices[leader].hairDir - before), 1e-3f) << "the push reached the shared hair";
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    EXPECT_EQ(mesh.vertices[i].force, Vec3{}) << "every push used up, vertex " << i;
    // Every member of the pushed corner's group must carry the leader's new hair exactly.
    if (weld.leader[i] == leader) {
      EXPECT_EQ(mesh.vertices[i].hairDir, mesh.vertices[leader].hairDir);
    }
  }
}

TEST(WeldedHair, WithoutRepeatsItIsTheHairStep) {
  FurMesh welded;
  FurMesh plain;
  for (FurMesh* mesh : {&welded, &plain}) {
    makeMesh(*mesh, {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 0}}, {{0, 1, 2}, {1, 3, 2}});
  }
  HairDynamics weldedDynamics;
  HairDynamics plainDynamics;
  FurDynamics motion;
  motion.gravityOn = true;
  rest(welded, weldedDynamics);
  rest(plain, plainDynamics);
  const PositionWeld weld = weldPositions(welded);
  // Four distinct positions leave the weld empty, the case in which the welded step must match
  // stepHair bit for bit.
  ASSERT_TRUE(weld.empty());
  std::vector<Vec3> scratch;
  for (int step = 0; step < 20; ++step) {
    // Both meshes get the same translation each step, so any difference can only come from the
    // step functions.
    moveMesh(welded, 0.01f, 0.02f, 0, 0);
    moveMesh(plain, 0.01f, 0.02f, 0, 0);
    stepWeldedHair(weldedDynamics, motion, weld, scratch);
    stepHair(plainDynamics, motion);
  }
  for (size_t i = 0; i < plain.vertices.size(); ++i) {
    EXPECT_EQ(welded.vertices[i].hairDir, plain.vertices[i].hairDir) << "vertex " << i;
  }
}

}  // namespace

// A groomed cube: each corner's group springs toward the mean of its
// vertices' rest directions, and the mesh keeps its own rest directions.
TEST(WeldedHair, GroomedCornersRestAlongTheirMeanRestDirection) {
  FurMesh mesh;
  makeSeparateSidedCube(mesh);
  const PositionWeld weld = weldPositions(mesh);
  HairDynamics dynamics;
  rest(mesh, dynamics);
  // Every hair of the cube combed straight up.
  mesh.hairRest.assign(mesh.vertices.size(), Vec3{0.0f, 1.0f, 0.0f});
  // Copied to check that stepping reads the per-vertex rest directions but never rewrites them,
  // for instance with the group mean.
  const std::vector<Vec3> restBefore = mesh.hairRest;
  std::vector<Vec3> scratch;
  for (int step = 0; step < 300; ++step) {
    moveMesh(mesh, 0, 0, 0, 0);
    stepWeldedHair(dynamics, FurDynamics{}, weld, scratch);
  }
  EXPECT_EQ(mesh.hairRest, restBefore);
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    // All rest directions agree, so every group's mean is straight up and each hair must end
    // within about 0.8 degrees of +y.
    EXPECT_GT(mesh.vertices[i].hairDir.y, 0.9999f) << "vertex " << i;
  }
}

// Settling a welded cube under gravity: each corner's one hair lies where
// the welded step comes to rest, and the mesh keeps its own normals.
TEST(WeldedHair, SettlingLaysEachCornersHairWhereTheWeldedStepRests) {
  FurMesh mesh;
  makeSeparateSidedCube(mesh);
  const PositionWeld weld = weldPositions(mesh);
  HairDynamics dynamics;
  rest(mesh, dynamics);
  FurDynamics motion;
  motion.gravityOn = true;
  std::vector<Vec3> scratch;
  // 3000 gravity steps bring the stepped hair close to rest; this state is the reference for
  // settleWeldedHair.
  for (int step = 0; step < 3000; ++step) {
    moveMesh(mesh, 0, 0, 0, 0);
    stepWeldedHair(dynamics, motion, weld, scratch);
  }
  // A full copy of the vertices, since settling may change hair direction, normal and velocity.
  const std::vector<FurVertex> stepped = mesh.vertices;
  settleWeldedHair(dynamics, motion, weld, scratch);
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const FurVertex& v = mesh.vertices[i];
    EXPECT_LT(length(v.hairDir - stepped[i].hairDir), 1e-4f) << "vertex " << i;
    EXPECT_EQ(v.hairDir, mesh.vertices[weld.leader[i]].hairDir) << "vertex " << i;
    EXPECT_EQ(v.normal, stepped[i].normal) << "vertex " << i;
    // Settling must also leave every vertex without velocity.
    EXPECT_EQ(v.velocity, Vec3{});
  }
}
