// The pure side of the skin test: cluster boxes that hold every position a
// shell program can give a corner, the near-plane check, the runs of the
// shell lists that the visible clusters leave, and what decides whether an
// older answer still holds (grown boxes, box in box, same view, same skin).
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "render/shellvisibility.h"

namespace {

struct P3 {
  float x, y, z;
};
P3 add(P3 a, P3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
P3 scale(P3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float dot3(P3 a, P3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Normalises, or returns the zero vector when the length is at most 1e-12, so a zero hair
// direction or normal gives no displacement instead of NaNs.
P3 unit3(P3 a) {
  const float l = std::sqrt(dot3(a, a));
  return l > 1e-12f ? scale(a, 1.0f / l) : P3{0, 0, 0};
}

// How the three shell vertex programs place corner `record` on shell k.
// The groomed blade goes as far as its hair direction is long.
enum class Displacement { alongHairDirection, alongNormal, bendingBlade, groomedBlade };

// Reads a record as the shell programs receive it: the root from position xyz, the hair direction
// from position w and texture r and q, and the normal from normal. Shell k is then displaced by a
// distance proportional to k * offset.
P3 shellPosition(const FurVertexRecord& r, Displacement how, float shellNum, float offset) {
  const P3 root{r.position[0], r.position[1], r.position[2]};
  const P3 dir{r.position[3], r.texCoord[2], r.texCoord[3]};
  const P3 normal = unit3(P3{r.normal[0], r.normal[1], r.normal[2]});
  switch (how) {
    // The direction is not normalised, so the displacement grows with its length: a direction of
    // length 2 reaches twice as far.
    case Displacement::alongHairDirection: return add(root, scale(dir, shellNum * offset));
    case Displacement::alongNormal: return add(root, scale(normal, shellNum * offset));
    case Displacement::bendingBlade: {
      // bend = (k / (k + 24))^2: shell 0 gives 0 (pure normal), shell 24 gives 0.25, and shell 29
      // about 0.30. The blade is the normalised blend of the two, so its tip lies exactly k *
      // offset from the root.
      float bend = shellNum / (shellNum + 24.0f);
      bend *= bend;
      const P3 d = unit3(dir);
      const P3 blade = unit3(add(scale(normal, 1.0f - bend), scale(d, bend)));
      return add(root, scale(blade, shellNum * offset));
    }
    case Displacement::groomedBlade: {
      float bend = shellNum / (shellNum + 24.0f);
      bend *= bend;
      const P3 d = unit3(dir);
      const P3 blade = unit3(add(scale(normal, 1.0f - bend), scale(d, bend)));
      // This is the same blade, but the distance is also scaled by the hair direction's length, so
      // a zero direction keeps the corner at the root.
      return add(root, scale(blade, shellNum * offset * std::sqrt(dot3(dir, dir))));
    }
  }
  return root;
}

// Inside the box (its corners 0, 1, 2, 4 span it), with a relative slack far
// below the box's own margin.
bool inside(const ClusterBox& box, P3 p) {
  // Corner 0 is the origin and corners 1, 2 and 4 end the three edges, the bit numbering that
  // boxAround and turnedBox use.
  const P3 origin{box.corners[0][0], box.corners[0][1], box.corners[0][2]};
  const P3 rel{p.x - origin.x, p.y - origin.y, p.z - origin.z};
  for (int a = 0; a < 3; ++a) {
    const float* c = box.corners[1 << a];
    const P3 edge{c[0] - origin.x, c[1] - origin.y, c[2] - origin.z};
    // along is the projection times the edge length, so 0 <= along <= length2 means the point's
    // parameter along that edge lies in [0, 1]. For example, an edge of length 2 and a point
    // halfway along it give along 2 against length2 4.
    const float along = dot3(rel, edge);
    const float length2 = dot3(edge, edge);
    if (along < -1e-7f * length2 || along > length2 * (1.0f + 1e-7f)) return false;
  }
  return true;
}

// Packs the hair direction the way shellPosition unpacks it: x in position w, y and z in texture r
// and q.
FurVertexRecord record(P3 root, P3 dir, P3 normal) {
  return FurVertexRecord{{root.x, root.y, root.z, dir.x}, {0, 0, dir.y, dir.z}, {normal.x, normal.y, normal.z}, {1, 1, 1, 1}};
}

// Random patches of a bumpy surface with hair leaning every way (some of it
// longer than 1, some against the normal).
std::vector<FurVertexRecord> randomPatch(std::mt19937& gen, size_t faces) {
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  std::vector<FurVertexRecord> records;
  // Patch centres fall within +-5 in x and y and between z -15 and -5, in front of an eye at the
  // origin.
  const P3 centre{u(gen) * 5, u(gen) * 5, u(gen) * 5 - 10};
  for (size_t f = 0; f < faces; ++f) {
    const P3 faceCentre = add(centre, P3{u(gen) * 0.3f, u(gen) * 0.3f, u(gen) * 0.05f});
    for (int corner = 0; corner < 3; ++corner) {
      const P3 root = add(faceCentre, P3{u(gen) * 0.05f, u(gen) * 0.05f, u(gen) * 0.02f});
      // Normals tilt up to 0.4 off +z and are left unnormalised; shellPosition normalises them.
      const P3 normal = P3{u(gen) * 0.4f, u(gen) * 0.4f, 1.0f};
      // Components up to +-1.5 give directions up to about 2.6 long, and a negative z leans a
      // direction against the normal.
      const P3 dir = scale(P3{u(gen), u(gen), u(gen)}, 1.5f);
      records.push_back(record(root, dir, normal));
    }
  }
  return records;
}

class BoxHoldsShells : public ::testing::TestWithParam<Displacement> {};

TEST_P(BoxHoldsShells, EveryShellPointOfEveryFaceLiesInItsClusterBox) {
  // The fixed seed makes any failing trial reproducible.
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const int shellCount = 30;
  const float offset = 0.004f;
  for (int trial = 0; trial < 40; ++trial) {
    const size_t faces = 1 + trial * 3;
    const uint32_t clusterFaces = 1 + trial % 9;
    const std::vector<FurVertexRecord> records = randomPatch(gen, faces);
    std::vector<ClusterBox> boxes;
    // Passes the reach of the last shell: shell indices run 0 to 29, so the reach is 29 * 0.004 =
    // 0.116.
    shellClusterBoxes(records, clusterFaces, (shellCount - 1) * offset, boxes);
    // There is one box per started cluster: for example, 10 faces in clusters of 4 give 3 boxes.
    ASSERT_EQ(boxes.size(), (faces + clusterFaces - 1) / clusterFaces);
    for (size_t f = 0; f < faces; ++f) {
      // Face f belongs to cluster f / clusterFaces, and its corners are records 3f to 3f + 2.
      const ClusterBox& box = boxes[f / clusterFaces];
      for (int shell = 0; shell < shellCount; ++shell) {
        P3 corners[3];
        for (int c = 0; c < 3; ++c) corners[c] = shellPosition(records[3 * f + c], GetParam(), shell, offset);
        for (int sample = 0; sample < 8; ++sample) {
          float a = unit(gen), b = unit(gen);
          // Folding a + b > 1 back keeps the barycentric sample inside the triangle and uniform
          // over it.
          if (a + b > 1) a = 1 - a, b = 1 - b;
          const P3 p = add(add(scale(corners[0], 1 - a - b), scale(corners[1], a)), scale(corners[2], b));
          ASSERT_TRUE(inside(box, p)) << "trial " << trial << " face " << f << " shell " << shell;
        }
        // The exact corners are checked as well, since random samples seldom land on the extremes.
        for (const P3& corner : corners) ASSERT_TRUE(inside(box, corner)) << "trial " << trial << " face " << f;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ShellPrograms, BoxHoldsShells,
                         ::testing::Values(Displacement::alongHairDirection, Displacement::alongNormal,
                                           Displacement::bendingBlade, Displacement::groomedBlade),
                         [](const auto& info) {
                           switch (info.param) {
                             case Displacement::alongHairDirection: return "AlongHairDirection";
                             case Displacement::alongNormal: return "AlongNormal";
                             case Displacement::bendingBlade: return "BendingBlade";
                             case Displacement::groomedBlade: return "GroomedBlade";
                           }
                           return "Unknown";
                         });

TEST(ClusterBoxes, AFlatPatchGetsAThinBoxAlongItsNormal) {
  // Two faces in the plane z = -3 with hair straight out: the box is as thin
  // as the reach, not as deep as the patch is wide.
  std::vector<FurVertexRecord> records;
  for (P3 root : {P3{0, 0, -3}, P3{1, 0, -3}, P3{1, 1, -3}, P3{0, 0, -3}, P3{1, 1, -3}, P3{0, 1, -3}}) {
    records.push_back(record(root, P3{0, 0, 1}, P3{0, 0, 1}));
  }
  std::vector<ClusterBox> boxes;
  // Clusters of two over two faces give a single box, and a reach of 0.1 puts the hair tips at z
  // -2.9.
  shellClusterBoxes(records, 2, 0.1f, boxes);
  ASSERT_EQ(boxes.size(), 1u);
  float zLo = INFINITY, zHi = -INFINITY;
  for (const auto& c : boxes[0].corners) {
    zLo = std::min(zLo, c[2]);
    zHi = std::max(zHi, c[2]);
  }
  // The box may exceed the reach only by a small margin: it is thinner than 0.11, reaches above
  // the tips at -2.9 and starts strictly below the roots at -3.
  EXPECT_LT(zHi - zLo, 0.11f);
  EXPECT_GT(zHi, -2.9f - 1e-3f);
  EXPECT_LT(zLo, -3.0f);
}

// A 60 degree perspective (near 0.01, far 50) with the eye at the origin,
// column-major as GL keeps it.
std::vector<float> perspective() {
  // f = 1 / tan(30 degrees), about 1.732, for the 60 degree field of view with aspect 1.
  const float f = 1.0f / std::tan(30.0f * static_cast<float>(M_PI) / 180.0f);
  const float n = 0.01f, far = 50.0f;
  // Element 11 is -1, so clip w is -z in eye space. Elements 10 and 14 map eye z -0.01 to depth -1
  // and eye z -50 to +1.
  return {f, 0, 0, 0, 0, f, 0, 0, 0, 0, (far + n) / (n - far), -1, 0, 0, 2 * far * n / (n - far), 0};
}

ClusterBox boxAround(P3 centre, float half) {
  ClusterBox box;
  // Bit 0 of the corner index picks +x, bit 1 picks +y and bit 2 picks +z, so corners 1, 2 and 4
  // are one edge away from corner 0.
  for (int corner = 0; corner < 8; ++corner) {
    box.corners[corner][0] = centre.x + ((corner & 1) ? half : -half);
    box.corners[corner][1] = centre.y + ((corner & 2) ? half : -half);
    box.corners[corner][2] = centre.z + ((corner & 4) ? half : -half);
  }
  return box;
}

struct NearCase {
  const char* name;
  ClusterBox box;
  bool beyond;
};

class NearPlane : public ::testing::TestWithParam<NearCase> {};

TEST_P(NearPlane, OnlyBoxesWhollyBeyondTheNearPlaneAreJudgedByTheirSurface) {
  const std::vector<float> m = perspective();
  EXPECT_EQ(boxBeyondNearPlane(m.data(), GetParam().box), GetParam().beyond);
}

ClusterBox withNan() {
  ClusterBox box = boxAround(P3{0, 0, -5}, 0.5f);
  // A single NaN coordinate in an otherwise distant box must make the box count as not beyond the
  // plane.
  box.corners[3][1] = NAN;
  return box;
}

// AcrossTheNearPlane spans z -0.015 to -0.005 around the near plane at -0.01. AroundTheEye and
// BehindTheEye reach z 0 or go past it.
INSTANTIATE_TEST_SUITE_P(Boxes, NearPlane,
                         ::testing::Values(NearCase{"InFront", boxAround(P3{0, 0, -5}, 0.5f), true},
                                           NearCase{"AroundTheEye", boxAround(P3{0, 0, 0}, 0.5f), false},
                                           NearCase{"AcrossTheNearPlane", boxAround(P3{0, 0, -0.01f}, 0.005f), false},
                                           NearCase{"BehindTheEye", boxAround(P3{0, 0, 5}, 0.5f), false},
                                           NearCase{"NotANumber", withNan(), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Five furred faces in clusters of two (0-1, 2-3, 4); shell 1 lists faces
// 0, 1, 3, 4, shell 2 lists 1 and 4 (nothing in cluster 1).
ShellFaceIndexData fiveFaces() {
  // Shell s lists count[s] entries of faces starting at first[s]. clusterEntries holds
  // clusterCount + 1 offsets per shell, relative to that shell's first, and they bound each
  // cluster's part. Shell 1's offsets 0, 2, 3, 4 give cluster 0 entries 0 and 1 (faces 0, 1),
  // cluster 1 entry 2 (face 3) and cluster 2 entry 3 (face 4).
  ShellFaceIndexData data;
  data.furredFaces = {0, 1, 2, 3, 4};
  data.faces = {0, 1, 3, 4, 1, 4};
  data.first = {0, 0, 4};
  data.count = {0, 4, 2};
  data.clusterFaces = 2;
  data.clusterCount = 3;
  data.clusterEntries = {0, 0, 0, 0,   // shell 0
                         0, 2, 3, 4,   // shell 1
                         0, 1, 1, 2};  // shell 2
  return data;
}

struct RunsCase {
  const char* name;
  int shell;
  std::vector<uint32_t> visible;
  std::vector<std::pair<uint32_t, uint32_t>> runs;  // (first, count) into faces
};

class VisibleRuns : public ::testing::TestWithParam<RunsCase> {};

TEST_P(VisibleRuns, VisibleClustersGiveMaximalRunsOfTheList) {
  const ShellFaceIndexData data = fiveFaces();
  std::vector<ShellRun> runs;
  visibleShellRuns(data, GetParam().shell, GetParam().visible, runs);
  std::vector<std::pair<uint32_t, uint32_t>> got;
  for (const ShellRun& run : runs) got.emplace_back(run.first, run.count);
  EXPECT_EQ(got, GetParam().runs);
}

// In shell 2, cluster 1 spans offsets 1 to 1, so hiding it leaves clusters 0 and 2 joined in one
// run from first 4. Cluster 2 there starts at offset 1, giving entry 4 + 1 = 5. A shell out of
// range and a visibility list shorter than clusterCount both give no runs.
INSTANTIATE_TEST_SUITE_P(
    Lists, VisibleRuns,
    ::testing::Values(RunsCase{"AllVisible", 1, {1, 1, 1}, {{0, 4}}},
                      RunsCase{"NoneVisible", 1, {0, 0, 0}, {}},
                      RunsCase{"MiddleHidden", 1, {1, 0, 1}, {{0, 2}, {3, 1}}},
                      RunsCase{"OnlyMiddle", 1, {0, 1, 0}, {{2, 1}}},
                      RunsCase{"HiddenClusterWithoutFacesLeavesNoGap", 2, {1, 0, 1}, {{4, 2}}},
                      RunsCase{"LaterShellOffsetByItsFirst", 2, {0, 0, 1}, {{5, 1}}},
                      RunsCase{"ShellOutOfRange", 3, {1, 1, 1}, {}},
                      RunsCase{"TooFewVisibilityMarks", 1, {1, 1}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VisibleRunsOfBadLists, ListsWithoutClusterMarksGiveNoRuns) {
  ShellFaceIndexData data = fiveFaces();
  // Keeps only 6 of the 12 offsets that three shells of three clusters need.
  data.clusterEntries.resize(6);  // shell 2's marks missing
  // Seeding a stale run shows that the output is cleared, not appended to.
  std::vector<ShellRun> runs{ShellRun{9, 9}};
  visibleShellRuns(data, 1, std::vector<uint32_t>{1, 1, 1}, runs);
  EXPECT_TRUE(runs.empty());
  EXPECT_EQ(hiddenShellPairs(data, std::vector<uint32_t>{0, 0, 0}), 0u);
}

// Counts one pair per listed entry that falls in a hidden cluster, over all shells: with
// everything hidden that is 4 + 2 = 6.
TEST(HiddenPairs, CountsTheListedPairsOfHiddenClusters) {
  const ShellFaceIndexData data = fiveFaces();
  EXPECT_EQ(hiddenShellPairs(data, std::vector<uint32_t>{1, 1, 1}), 0u);
  EXPECT_EQ(hiddenShellPairs(data, std::vector<uint32_t>{0, 1, 1}), 3u);  // faces 0, 1 on shell 1; face 1 on shell 2
  EXPECT_EQ(hiddenShellPairs(data, std::vector<uint32_t>{0, 0, 0}), 6u);
}

// A box turned about z by angle (radians) around its centre, half extents hx, hy, hz.
ClusterBox turnedBox(P3 centre, float hx, float hy, float hz, float angle) {
  // Rotates each corner's offset about z before adding the centre; the corner bits are numbered as
  // in boxAround.
  const float c = std::cos(angle), s = std::sin(angle);
  ClusterBox box;
  for (int corner = 0; corner < 8; ++corner) {
    const float x = (corner & 1) ? hx : -hx, y = (corner & 2) ? hy : -hy, z = (corner & 4) ? hz : -hz;
    box.corners[corner][0] = centre.x + c * x - s * y;
    box.corners[corner][1] = centre.y + s * x + c * y;
    box.corners[corner][2] = centre.z + z;
  }
  return box;
}

P3 cornerOf(const ClusterBox& box, int c) { return {box.corners[c][0], box.corners[c][1], box.corners[c][2]}; }

TEST(GrownBoxes, HoldEveryPointWithinTheGrowthOfTheBox) {
  std::mt19937 gen(11);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  // A growth of 0.02 exceeds the z half extents, which range from 0.005 to 0.015.
  const float by = 0.02f;
  for (int trial = 0; trial < 50; ++trial) {
    const ClusterBox box = turnedBox(P3{u(gen) * 5, u(gen) * 5, u(gen) * 5 - 10}, 0.1f + 0.05f * u(gen),
                                     0.2f + 0.1f * u(gen), 0.01f + 0.005f * u(gen), u(gen) * 3);
    std::vector<ClusterBox> grown;
    growClusterBoxes(std::vector<ClusterBox>{box}, by, grown);
    ASSERT_EQ(grown.size(), 1u);
    EXPECT_TRUE(boxInsideBox(box, grown[0])) << "trial " << trial;
    // Box in box is strict, so the original box can never contain the grown one.
    EXPECT_FALSE(boxInsideBox(grown[0], box)) << "trial " << trial;
    // Each corner pushed out by nine tenths of the growth along a side's
    // normal stays inside; pushed by twice the growth it leaves.
    for (int c = 0; c < 8; ++c) {
      for (int a = 0; a < 3; ++a) {
        const P3 edge = add(cornerOf(box, 1 << a), scale(cornerOf(box, 0), -1.0f));
        // Outward runs along the edge for corners on that axis's far side (bit set) and against it
        // otherwise. Staying inside at 0.9 of the growth and leaving at twice it bounds each
        // side's growth between the two.
        const P3 out = scale(unit3(edge), ((c >> a) & 1) ? 1.0f : -1.0f);
        EXPECT_TRUE(inside(grown[0], add(cornerOf(box, c), scale(out, 0.9f * by)))) << "trial " << trial;
        EXPECT_FALSE(inside(grown[0], add(cornerOf(box, c), scale(out, 2.0f * by)))) << "trial " << trial;
      }
    }
  }
}

struct InsideCase {
  const char* name;
  ClusterBox inner;
  bool inside;
};

// The outer box: half extents 0.2, 0.3, 0.05 about (1, 2, -6), turned by 0.5.
ClusterBox outerBox() { return turnedBox(P3{1, 2, -6}, 0.2f, 0.3f, 0.05f, 0.5f); }

ClusterBox shifted(ClusterBox box, P3 by) {
  for (auto& c : box.corners) {
    c[0] += by.x;
    c[1] += by.y;
    c[2] += by.z;
  }
  return box;
}

ClusterBox withNanCorner() {
  ClusterBox box = turnedBox(P3{1, 2, -6}, 0.1f, 0.1f, 0.01f, 0.5f);
  box.corners[5][2] = NAN;
  return box;
}

class BoxInBox : public ::testing::TestWithParam<InsideCase> {};

TEST_P(BoxInBox, AnInnerBoxCountsOnlyWhenEveryCornerIsClearOfTheSides) {
  EXPECT_EQ(boxInsideBox(GetParam().inner, outerBox()), GetParam().inside);
}

// Smaller keeps 0.01 clear of every side. TheSameBox touches every side and does not count. The z
// shift of 0.02 takes the inner box's half depth of 0.04 to 0.06, past the outer 0.05. Larger
// exceeds the outer x extent by 0.01.
INSTANTIATE_TEST_SUITE_P(
    Boxes, BoxInBox,
    ::testing::Values(InsideCase{"Smaller", turnedBox(P3{1, 2, -6}, 0.19f, 0.29f, 0.04f, 0.5f), true},
                      InsideCase{"SmallerTurnedOtherwise", turnedBox(P3{1.02f, 2, -6}, 0.1f, 0.1f, 0.03f, 1.2f), true},
                      InsideCase{"TheSameBox", outerBox(), false},
                      InsideCase{"ShiftedPastASide", shifted(turnedBox(P3{1, 2, -6}, 0.19f, 0.29f, 0.04f, 0.5f),
                                                            P3{0, 0, 0.02f}), false},
                      InsideCase{"Larger", turnedBox(P3{1, 2, -6}, 0.21f, 0.29f, 0.04f, 0.5f), false},
                      InsideCase{"Elsewhere", turnedBox(P3{3, 2, -6}, 0.1f, 0.1f, 0.01f, 0.5f), false},
                      InsideCase{"NotANumber", withNanCorner(), false}),
    [](const auto& info) { return std::string(info.param.name); });

// Three clusters tested then; now cluster 0 stayed inside its tested box,
// cluster 1 grew past it, cluster 2 was seen then.
TEST(KeptAnswer, AClusterStaysHiddenOnlyIfHiddenThenAndStillInsideItsTestedBox) {
  // Axis-aligned boxes with half extents 0.2, 0.2 and 0.05 at x 0, 1 and 2.
  const std::vector<ClusterBox> tested = {turnedBox(P3{0, 0, -5}, 0.2f, 0.2f, 0.05f, 0),
                                          turnedBox(P3{1, 0, -5}, 0.2f, 0.2f, 0.05f, 0),
                                          turnedBox(P3{2, 0, -5}, 0.2f, 0.2f, 0.05f, 0)};
  // Clusters 0 and 2 shrank, while cluster 1's y half extent of 0.25 passes the tested 0.2.
  const std::vector<ClusterBox> now = {turnedBox(P3{0, 0, -5}, 0.15f, 0.15f, 0.04f, 0),
                                       turnedBox(P3{1, 0, -5}, 0.15f, 0.25f, 0.04f, 0),
                                       turnedBox(P3{2, 0, -5}, 0.15f, 0.15f, 0.04f, 0)};
  std::vector<uint32_t> visible;
  // A cluster stays 0 only if it was hidden then and its box now lies inside its tested box; every
  // other cluster comes out 1.
  keptShellAnswer(std::vector<uint32_t>{0, 0, 1}, tested, now, visible);
  EXPECT_EQ(visible, (std::vector<uint32_t>{0, 1, 1}));
  // Tested on other clusters: nothing hidden.
  keptShellAnswer(std::vector<uint32_t>{0, 0}, std::span(tested).first(2), now, visible);
  EXPECT_EQ(visible, (std::vector<uint32_t>{1, 1, 1}));
}

TEST(TestViews, DifferInAnyPartTheDepthFollowsFrom) {
  ShellTestView a;
  // Distinct values in each element make a change to any single element detectable.
  for (int i = 0; i < 16; ++i) a.modelViewProj[i] = 0.5f * i;
  a.viewport[2] = 1000;
  a.viewport[3] = 500;
  a.depthRange[1] = 1;
  a.depthFunc = 0x0203;  // GL_LEQUAL
  a.clusterFaces = 32;
  a.clusterCount = 10;
  EXPECT_TRUE(sameTestView(a, a));
  ShellTestView b = a;
  // One ulp in the translation element is enough to differ, so the matrix is compared exactly.
  b.modelViewProj[14] = std::nextafter(b.modelViewProj[14], 100.0f);
  EXPECT_FALSE(sameTestView(a, b)) << "matrix";
  b = a;
  b.viewport[3] = 499;
  EXPECT_FALSE(sameTestView(a, b)) << "viewport";
  b = a;
  b.depthRange[0] = 0.25f;
  EXPECT_FALSE(sameTestView(a, b)) << "depth range";
  b = a;
  b.depthFunc = 0x0201;  // GL_LESS
  EXPECT_FALSE(sameTestView(a, b)) << "depth rule";
  b = a;
  b.framebuffer = 3;
  EXPECT_FALSE(sameTestView(a, b)) << "framebuffer";
  b = a;
  b.clusterCount = 11;
  EXPECT_FALSE(sameTestView(a, b)) << "clusters";
}

TEST(SkinPositions, AreTheSameOnlyBitForBit) {
  std::vector<FurVertexRecord> skin;
  for (int i = 0; i < 6; ++i) skin.push_back(record(P3{0.1f * i, 1, -3}, P3{0, 0, 1}, P3{0, 0, 1}));
  std::vector<float> kept;
  keepSkinPositions(skin, kept);
  EXPECT_TRUE(sameSkinPositions(skin, kept));
  // What the skin's depth does not depend on may change.
  skin[2].texCoord[0] = 0.75f;
  skin[2].colour[1] = 0.0f;
  EXPECT_TRUE(sameSkinPositions(skin, kept));
  std::vector<FurVertexRecord> moved = skin;
  // Positions are compared bit for bit, so a one-ulp move in y counts as a change.
  moved[4].position[1] = std::nextafter(moved[4].position[1], 2.0f);
  EXPECT_FALSE(sameSkinPositions(moved, kept)) << "one corner one ulp away";
  moved = skin;
  // w is compared as well, so all four position components take part.
  moved[0].position[3] = 0.5f;
  EXPECT_FALSE(sameSkinPositions(moved, kept)) << "w";
  // A different record count alone is a mismatch.
  skin.pop_back();
  EXPECT_FALSE(sameSkinPositions(skin, kept)) << "a record fewer";
}

}  // namespace
