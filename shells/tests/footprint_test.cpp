// Which faces can show on which shell: the fast footprint test against two
// brute-force references on random small layers and triangles (sampling the
// triangle the way the texture unit does, and intersecting it with every
// texel's read region), plus the cases that matter by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <random>
#include <vector>

#include "shell_fixture.h"
#include "shells/growth.h"
#include "shells/layerimage.h"
#include "shells/shellfootprint.h"

namespace {

// ---- references -------------------------------------------------------------

struct Layer {
  int size = 1;
  std::vector<uint8_t> alpha;  // row-major
  uint8_t at(int64_t row, int64_t col) const {
    const auto wrap = [this](int64_t i) { return ((i % size) + size) % size; };
    return alpha[static_cast<size_t>(wrap(row) * size + wrap(col))];
  }
  std::vector<uint8_t> rgba() const {
    std::vector<uint8_t> out(alpha.size() * 4, 255);
    for (size_t i = 0; i < alpha.size(); ++i) out[i * 4 + 3] = alpha[i];
    return out;
  }
};

// Box-filtered mipmap chain (power-of-two sizes), level 0 first.
std::vector<Layer> mipChain(const Layer& base, int levels) {
  std::vector<Layer> chain{base};
  while (static_cast<int>(chain.size()) < levels && chain.back().size > 1) {
    const Layer& fine = chain.back();
    Layer coarse;
    coarse.size = fine.size / 2;
    coarse.alpha.resize(static_cast<size_t>(coarse.size) * coarse.size);
    for (int r = 0; r < coarse.size; ++r) {
      for (int c = 0; c < coarse.size; ++c) {
        const int sum = fine.at(2 * r, 2 * c) + fine.at(2 * r, 2 * c + 1) + fine.at(2 * r + 1, 2 * c) +
                        fine.at(2 * r + 1, 2 * c + 1);
        coarse.alpha[static_cast<size_t>(r) * coarse.size + c] = static_cast<uint8_t>((sum + 2) / 4);
      }
    }
    chain.push_back(coarse);
  }
  return chain;
}

// The alpha a texture unit returns at (s, t) with repeat wrapping.
double sampleAlpha(const Layer& layer, double s, double t, bool linear) {
  const double x = s * layer.size, y = t * layer.size;
  if (!linear) return layer.at(static_cast<int64_t>(std::floor(y)), static_cast<int64_t>(std::floor(x))) / 255.0;
  const double fx = x - 0.5, fy = y - 0.5;
  const int64_t i = static_cast<int64_t>(std::floor(fx)), j = static_cast<int64_t>(std::floor(fy));
  const double a = fx - std::floor(fx), b = fy - std::floor(fy);
  return ((1 - a) * (1 - b) * layer.at(j, i) + a * (1 - b) * layer.at(j, i + 1) + (1 - a) * b * layer.at(j + 1, i) +
          a * b * layer.at(j + 1, i + 1)) /
         255.0;
}

// Sampling reference: whether any of many points of the triangle (corners,
// edge points, random interior points) passes the discard with any filter
// and level the sampling allows. What it finds must never be dropped.
bool sampledShows(const FaceTexCoords& face, const Layer& layer, const ShellSampling& sampling, std::mt19937& rng) {
  const std::vector<Layer> chain = mipChain(layer, sampling.levels);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const auto test = [&](double u, double v) {
    const double w = 1.0 - u - v;
    const double s = w * face.st[0][0] + u * face.st[1][0] + v * face.st[2][0];
    const double t = w * face.st[0][1] + u * face.st[1][1] + v * face.st[2][1];
    for (const Layer& level : chain) {
      for (const bool linear : {sampling.minLinear, sampling.magLinear}) {
        if (sampleAlpha(level, s, t, linear) >= kStrandDiscardAlpha) return true;
      }
    }
    return false;
  };
  for (int k = 0; k <= 8; ++k) {
    const double f = k / 8.0;
    if (test(f, 0) || test(0, f) || test(f, 1 - f)) return true;
  }
  for (int k = 0; k < 400; ++k) {
    double u = unit(rng), v = unit(rng);
    if (u + v > 1) {
      u = 1 - u;
      v = 1 - v;
    }
    if (test(u, v)) return true;
  }
  return false;
}

// Whether the triangle meets the rectangle [x0, x1] x [y0, y1] (texel
// units): no separating axis among the rectangle's and the edges' normals.
bool triangleMeetsRect(const double x[3], const double y[3], double x0, double x1, double y0, double y1) {
  if (std::max({x[0], x[1], x[2]}) < x0 || std::min({x[0], x[1], x[2]}) > x1) return false;
  if (std::max({y[0], y[1], y[2]}) < y0 || std::min({y[0], y[1], y[2]}) > y1) return false;
  for (int k = 0; k < 3; ++k) {
    const int e = (k + 1) % 3;
    const double nx = -(y[e] - y[k]), ny = x[e] - x[k];
    if (nx == 0 && ny == 0) continue;
    double tmin = INFINITY, tmax = -INFINITY;
    for (int v = 0; v < 3; ++v) {
      const double d = nx * x[v] + ny * y[v];
      tmin = std::min(tmin, d), tmax = std::max(tmax, d);
    }
    double rmin = INFINITY, rmax = -INFINITY;
    for (const double cx : {x0, x1}) {
      for (const double cy : {y0, y1}) {
        const double d = nx * cx + ny * cy;
        rmin = std::min(rmin, d), rmax = std::max(rmax, d);
      }
    }
    if (tmax < rmin || tmin > rmax) return false;
  }
  return true;
}

// Region reference: whether the read region (the 2 x 2 square around it
// when linear, the texel itself when nearest; level 0 only) of a texel with
// at least minAlpha meets the triangle grown by `grow` texels. Texels that
// reach the threshold and grow = 0 give what must be kept; any non-zero
// texel and a small positive grow bound how much more is kept. With boxOnly
// the triangle is replaced by its bounding box.
bool regionShows(const FaceTexCoords& face, const Layer& layer, bool linear, double grow, bool boxOnly, int minAlpha) {
  double x[3], y[3];
  for (int k = 0; k < 3; ++k) x[k] = face.st[k][0] * layer.size, y[k] = face.st[k][1] * layer.size;
  const double bx0 = std::min({x[0], x[1], x[2]}), bx1 = std::max({x[0], x[1], x[2]});
  const double by0 = std::min({y[0], y[1], y[2]}), by1 = std::max({y[0], y[1], y[2]});
  const double reachLow = linear ? 0.5 : 0.0, reachHigh = linear ? 1.5 : 1.0;
  for (int64_t j = static_cast<int64_t>(std::floor(by0)) - 3; j <= static_cast<int64_t>(std::floor(by1)) + 3; ++j) {
    for (int64_t i = static_cast<int64_t>(std::floor(bx0)) - 3; i <= static_cast<int64_t>(std::floor(bx1)) + 3; ++i) {
      if (layer.at(j, i) < minAlpha) continue;
      const double rx0 = i - reachLow - grow, rx1 = i + reachHigh + grow;
      const double ry0 = j - reachLow - grow, ry1 = j + reachHigh + grow;
      const bool meets = boxOnly ? !(bx1 < rx0 || bx0 > rx1 || by1 < ry0 || by0 > ry1)
                                 : triangleMeetsRect(x, y, rx0, rx1, ry0, ry1);
      if (meets) return true;
    }
  }
  return false;
}

bool fastShows(const FaceTexCoords& face, const Layer& layer, const ShellSampling& sampling, bool tight) {
  LayerCoverage coverage;
  const std::vector<uint8_t> rgba = layer.rgba();
  buildLayerCoverage(coverage, rgba, layer.size);
  FootprintQueries rows;
  const FaceFootprint footprint = faceFootprint(face, layer.size, sampling, tight, rows);
  return footprintShows(footprint, rows, coverage);
}

FaceTexCoords tri(float s0, float t0, float s1, float t1, float s2, float t2) {
  FaceTexCoords face;
  face.st[0][0] = s0, face.st[0][1] = t0;
  face.st[1][0] = s1, face.st[1][1] = t1;
  face.st[2][0] = s2, face.st[2][1] = t2;
  return face;
}

Layer emptyLayer(int size) { return Layer{size, std::vector<uint8_t>(static_cast<size_t>(size) * size, 0)}; }

Layer withStrand(int size, int row, int col) {
  Layer layer = emptyLayer(size);
  layer.alpha[static_cast<size_t>(row) * size + col] = 255;
  return layer;
}

ShellSampling sampling(bool minLinear, bool magLinear, int levels = 1) {
  ShellSampling s;
  s.minLinear = minLinear;
  s.magLinear = magLinear;
  s.levels = levels;
  return s;
}

// ---- random comparison ------------------------------------------------------

struct RandomCase {
  const char* name;
  ShellSampling sampling;
  bool tight;
};

class FootprintAgainstReferences : public ::testing::TestWithParam<RandomCase> {};

Layer randomLayer(std::mt19937& rng, int size) {
  Layer layer = emptyLayer(size);
  std::uniform_int_distribution<int> pick(0, 99);
  const int density = pick(rng) % 4 == 0 ? 0 : 1 + pick(rng) % 12;  // some layers empty, most sparse
  for (uint8_t& a : layer.alpha) {
    if (pick(rng) < density) a = pick(rng) < 90 ? 255 : static_cast<uint8_t>(1 + pick(rng));  // a few faint texels
  }
  return layer;
}

FaceTexCoords randomTriangle(std::mt19937& rng) {
  std::uniform_real_distribution<float> where(-2.0f, 3.0f), spread(-0.4f, 0.4f);
  std::uniform_int_distribution<int> kind(0, 9);
  const float s = where(rng), t = where(rng);
  FaceTexCoords face = tri(s, t, s + spread(rng), t + spread(rng), s + spread(rng), t + spread(rng));
  switch (kind(rng)) {
    case 0:  // a point
      face = tri(s, t, s, t, s, t);
      break;
    case 1:  // two corners on one spot
      face.st[1][0] = face.st[0][0], face.st[1][1] = face.st[0][1];
      break;
    case 2:  // corners on one line
      face.st[2][0] = 2 * face.st[1][0] - face.st[0][0], face.st[2][1] = 2 * face.st[1][1] - face.st[0][1];
      break;
    case 3: {  // small, as on a finely divided model
      std::uniform_real_distribution<float> tiny(-0.02f, 0.02f);
      face = tri(s, t, s + tiny(rng), t + tiny(rng), s + tiny(rng), t + tiny(rng));
      break;
    }
    default: break;
  }
  return face;
}

// The same 200 triangles every time: the face lists' tests compare builds.
std::vector<FaceTexCoords> twoHundredRandomTriangles() {
  std::mt19937 rng(5);
  std::vector<FaceTexCoords> faces;
  for (int k = 0; k < 200; ++k) faces.push_back(randomTriangle(rng));
  return faces;
}

TEST_P(FootprintAgainstReferences, NeverDropsWhatShowsAndKeepsLittleElse) {
  const RandomCase& param = GetParam();
  std::mt19937 rng(1234);
  const int sizes[] = {1, 2, 4, 8, 16};
  int kept = 0, dropped = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    const int size = sizes[trial % 5];
    const Layer layer = randomLayer(rng, size);
    const FaceTexCoords face = randomTriangle(rng);
    const bool fast = fastShows(face, layer, param.sampling, param.tight);
    (fast ? kept : dropped) += 1;
    SCOPED_TRACE(::testing::Message() << "trial " << trial << " size " << size << " face (" << face.st[0][0] << ","
                                      << face.st[0][1] << ") (" << face.st[1][0] << "," << face.st[1][1] << ") ("
                                      << face.st[2][0] << "," << face.st[2][1] << ")");
    if (sampledShows(face, layer, param.sampling, rng)) {
      ASSERT_TRUE(fast) << "a showing face was dropped";
    }
    if (param.sampling.levels > 1) continue;  // the region references know level 0 only
    const bool linear = param.sampling.minLinear || param.sampling.magLinear;
    const int reaching = static_cast<int>(std::ceil(kStrandDiscardAlpha * 255.0f));
    if (regionShows(face, layer, linear, 0.0, !param.tight, reaching)) {
      ASSERT_TRUE(fast) << "a readable strand was missed";
    }
    // The margin is a sixteenth of a texel plus a relative part.
    if (fast) {
      ASSERT_TRUE(regionShows(face, layer, linear, 0.07, !param.tight, 1)) << "kept without a strand in reach";
    }
  }
  // Both outcomes occur, so the checks above were exercised.
  EXPECT_GT(kept, 300);
  EXPECT_GT(dropped, 300);
}

INSTANTIATE_TEST_SUITE_P(Samplings, FootprintAgainstReferences,
                         ::testing::Values(RandomCase{"linearTight", sampling(true, true), true},
                                           RandomCase{"linearBox", sampling(true, true), false},
                                           RandomCase{"nearestLinearMag", sampling(false, true), true},
                                           RandomCase{"nearestOnlyTight", sampling(false, false), true},
                                           RandomCase{"nearestOnlyBox", sampling(false, false), false},
                                           RandomCase{"mipmappedLinear", sampling(true, true, 3), true},
                                           RandomCase{"mipmappedNearest", sampling(false, false, 4), true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- cases by hand ----------------------------------------------------------

// A triangle covering texel coordinates 2.2..3.6 on an 8-texel layer: its
// own texels are columns and rows 2..3.
const FaceTexCoords kNearEdge = tri(2.2f / 8, 2.2f / 8, 3.6f / 8, 2.2f / 8, 2.2f / 8, 3.6f / 8);

TEST(Footprint, StrandJustOutsideTheBoxButWithinLinearReachIsKept) {
  // Samples at x >= 3.5 blend column 4 in.
  const Layer layer = withStrand(8, 2, 4);
  EXPECT_TRUE(fastShows(kNearEdge, layer, sampling(false, true), true));
  EXPECT_TRUE(fastShows(kNearEdge, layer, sampling(true, true), false));
  // Nearest filtering never reads column 4 from below x = 4.
  EXPECT_FALSE(fastShows(kNearEdge, layer, sampling(false, false), true));
}

TEST(Footprint, StrandBeyondLinearReachIsDropped) {
  EXPECT_FALSE(fastShows(kNearEdge, withStrand(8, 2, 5), sampling(true, true), true));
  EXPECT_FALSE(fastShows(kNearEdge, withStrand(8, 5, 2), sampling(true, true), true));
}

TEST(Footprint, CornerTheTriangleDoesNotReachIsDroppedOnlyByTheTightTest) {
  // Texel (3, 3) is in the box, but the hypotenuse from (3.6, 2.2) to
  // (2.2, 3.6) passes x + y = 5.8; texel (4, 4) is read only from x, y >= 3.5.
  const Layer layer = withStrand(8, 4, 4);
  EXPECT_FALSE(fastShows(kNearEdge, layer, sampling(true, true), true));
  EXPECT_TRUE(fastShows(kNearEdge, layer, sampling(true, true), false));
}

TEST(Footprint, RepeatWrapsNegativeAndLargeCoordinates) {
  const Layer lastColumn = withStrand(8, 3, 7);
  // s just below 0 reads column 7 (linear: column -1 wraps) ...
  const FaceTexCoords justBelowZero = tri(-0.01f, 0.4f, 0.02f, 0.4f, 0.0f, 0.45f);
  EXPECT_TRUE(fastShows(justBelowZero, lastColumn, sampling(true, true), true));
  // ... as does the same face shifted by whole periods either way.
  EXPECT_TRUE(fastShows(tri(2.99f, 0.4f, 3.02f, 0.4f, 3.0f, 0.45f), lastColumn, sampling(true, true), true));
  EXPECT_TRUE(fastShows(tri(-5.01f, 1.4f, -4.98f, 1.4f, -5.0f, 1.45f), lastColumn, sampling(true, true), true));
  // Far from column 7 in the period it is dropped.
  EXPECT_FALSE(fastShows(tri(0.3f, 0.4f, 0.35f, 0.4f, 0.3f, 0.45f), lastColumn, sampling(true, true), true));
}

TEST(Footprint, OneTexelTextureKeepsExactlyWhenItsTexelHoldsAStrand) {
  const FaceTexCoords face = tri(-3.7f, 0.2f, 5.1f, 0.3f, 0.4f, 2.9f);
  for (const bool tight : {true, false}) {
    EXPECT_TRUE(fastShows(face, withStrand(1, 0, 0), sampling(true, true), tight));
    EXPECT_FALSE(fastShows(face, emptyLayer(1), sampling(true, true), tight));
  }
}

TEST(Footprint, DegenerateTrianglesStillReadTheirTexels) {
  const Layer layer = withStrand(8, 5, 2);
  const FaceTexCoords point = tri(2.5f / 8, 5.5f / 8, 2.5f / 8, 5.5f / 8, 2.5f / 8, 5.5f / 8);
  const FaceTexCoords segment = tri(0.5f / 8, 5.5f / 8, 6.5f / 8, 5.5f / 8, 3.5f / 8, 5.5f / 8);
  EXPECT_TRUE(fastShows(point, layer, sampling(true, true), true));
  EXPECT_TRUE(fastShows(segment, layer, sampling(false, false), true));
  EXPECT_FALSE(fastShows(point, withStrand(8, 1, 6), sampling(true, true), true));
}

TEST(Footprint, NonFiniteCoordinatesMayReadAnything) {
  const FaceTexCoords face = tri(NAN, 0.0f, 0.1f, 0.0f, 0.0f, 0.1f);
  EXPECT_TRUE(fastShows(face, withStrand(8, 6, 6), sampling(true, true), true));
  EXPECT_FALSE(fastShows(face, emptyLayer(8), sampling(true, true), true));
}

TEST(Footprint, FaintTexelsThatCannotReachTheThresholdDoNotCount) {
  Layer layer = emptyLayer(4);
  const FaceTexCoords face = tri(0.1f, 0.1f, 0.9f, 0.1f, 0.1f, 0.9f);
  layer.alpha[5] = 1;  // 1/255 < 0.01 even after a step of rounding
  EXPECT_FALSE(fastShows(face, layer, sampling(true, true), false));
  layer.alpha[5] = 3;  // 3/255 > 0.01
  EXPECT_TRUE(fastShows(face, layer, sampling(true, true), false));
}

TEST(Footprint, WrappedCountsMatchBruteForce) {
  std::mt19937 rng(99);
  for (const int size : {1, 3, 8}) {
    const Layer layer = randomLayer(rng, size);
    LayerCoverage coverage;
    const std::vector<uint8_t> rgba = layer.rgba();
    buildLayerCoverage(coverage, rgba, size);
    std::uniform_int_distribution<int> start(-20, 20), length(0, 2 * size + 1);
    for (int k = 0; k < 500; ++k) {
      const int64_t r0 = start(rng), c0 = start(rng);
      const int64_t r1 = r0 + length(rng) - 1, c1 = c0 + length(rng) - 1;
      uint32_t expected = 0;
      // Each texel counts once however many periods the rectangle spans.
      for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) {
          const auto hit = [size](int64_t lo, int64_t hi, int v) {
            if (hi - lo + 1 >= size) return hi >= lo;
            for (int64_t i = lo; i <= hi; ++i) {
              if (((i % size) + size) % size == v) return true;
            }
            return false;
          };
          if (layer.alpha[static_cast<size_t>(r) * size + c] >= 2 && hit(r0, r1, r) && hit(c0, c1, c)) ++expected;
        }
      }
      ASSERT_EQ(countWrapped(coverage, r0, r1, c0, c1), expected) << r0 << ".." << r1 << " x " << c0 << ".." << c1;
    }
  }
}

TEST(ShellSampling, MatchesTheGenerators) {
  const ShellSampling mainCoat = shellSampling(false), undercoat = shellSampling(true);
  EXPECT_TRUE(mainCoat.minLinear);
  EXPECT_TRUE(mainCoat.magLinear);
  EXPECT_FALSE(undercoat.minLinear);
  EXPECT_TRUE(undercoat.magLinear);
  EXPECT_EQ(mainCoat.levels, 1);
  EXPECT_EQ(undercoat.levels, 1);
}

// ---- lists per shell --------------------------------------------------------

TEST(ShellFaceLists, EmptyLayersDropEveryFaceAndOthersKeepTheirFacesInOrder) {
  FurPreset preset = smallPreset();
  preset.growth.textureSize = 8;
  preset.growth.shellCount = 4;
  TestShellSet set(preset);
  clearVolume(*set);
  set->volume[0][1][1] = 1;  // layer 0 is the skin: never listed
  set->volume[1][1][1] = 1;  // layer 2 stays empty
  set->volume[3][6][6] = 1;
  set->volume[3][1][200] = 1;  // outside the used region: not uploaded, not counted

  const std::vector<FaceTexCoords> faces = {
      tri(0.1f, 0.1f, 0.3f, 0.1f, 0.1f, 0.3f),    // reads (1, 1)
      tri(0.7f, 0.7f, 0.9f, 0.7f, 0.7f, 0.9f),    // reads (6, 6)
      tri(0.5f, 0.05f, 0.6f, 0.05f, 0.5f, 0.1f),  // reads neither
      tri(1.1f, 1.1f, 1.3f, 1.1f, 1.1f, 1.3f),    // (1, 1) one period on
  };
  const ShellFaceLists lists = buildShellFaceLists(*set, faces, shellSampling(true));
  ASSERT_EQ(lists.shells.size(), 4u);
  EXPECT_TRUE(lists.shells[0].empty());
  EXPECT_EQ(lists.shells[1], (std::vector<uint32_t>{0, 3}));
  EXPECT_TRUE(lists.shells[2].empty());
  EXPECT_EQ(lists.shells[3], (std::vector<uint32_t>{1}));
  EXPECT_EQ(lists.keptPairs, 3u);
  EXPECT_EQ(lists.totalPairs, 12u);
}

TEST(ShellFaceLists, GrownVolumeListsEqualTheFootprintTestPerLayer) {
  FurPreset preset = smallPreset();
  TestShellSet set(preset);
  RandomSource random;
  ASSERT_FALSE(growShellVolume(*set, random, true).has_value());
  const std::vector<FaceTexCoords> faces = twoHundredRandomTriangles();
  const ShellSampling s = shellSampling(true);
  const ShellFaceLists lists = buildShellFaceLists(*set, faces, s);
  ASSERT_EQ(lists.shells.size(), static_cast<size_t>(preset.growth.shellCount));
  uint64_t kept = 0;
  for (int shell = 1; shell < preset.growth.shellCount; ++shell) {
    std::vector<uint8_t> rgba;
    fillLayerImage(*set, shell, rgba);
    Layer layer{preset.growth.textureSize, std::vector<uint8_t>(rgba.size() / 4)};
    for (size_t i = 0; i < layer.alpha.size(); ++i) layer.alpha[i] = rgba[i * 4 + 3];
    std::vector<uint32_t> expected;
    for (uint32_t f = 0; f < faces.size(); ++f) {
      if (fastShows(faces[f], layer, s, true)) expected.push_back(f);
    }
    EXPECT_EQ(lists.shells[shell], expected) << "shell " << shell;
    kept += expected.size();
  }
  EXPECT_EQ(lists.keptPairs, kept);
  EXPECT_EQ(lists.totalPairs, faces.size() * (preset.growth.shellCount - 1));
  EXPECT_GT(kept, 0u);
  EXPECT_LT(kept, lists.totalPairs);
}

TEST(ShellFaceLists, ARaisedStopEndsTheBuildWithNothingKept) {
  FurPreset preset = smallPreset();
  TestShellSet set(preset);
  RandomSource random;
  ASSERT_FALSE(growShellVolume(*set, random, true).has_value());
  const std::vector<FaceTexCoords> faces = twoHundredRandomTriangles();
  const std::atomic<bool> lowered{false}, raised{true};
  const ShellFaceLists whole = buildShellFaceLists(*set, faces, shellSampling(true), true, &lowered);
  const ShellFaceLists stopped = buildShellFaceLists(*set, faces, shellSampling(true), true, &raised);
  EXPECT_GT(whole.keptPairs, 0u);
  EXPECT_EQ(stopped.keptPairs, 0u);
  for (const std::vector<uint32_t>& kept : stopped.shells) EXPECT_TRUE(kept.empty());
}

TEST(ShellFaceLists, OneShellOrNoFacesGiveNoPairs) {
  FurPreset preset = smallPreset();
  preset.growth.shellCount = 1;
  TestShellSet set(preset);
  clearVolume(*set);
  const std::vector<FaceTexCoords> faces = {tri(0, 0, 1, 0, 0, 1)};
  const ShellFaceLists one = buildShellFaceLists(*set, faces, shellSampling(true));
  EXPECT_EQ(one.totalPairs, 0u);
  EXPECT_EQ(one.keptPairs, 0u);
  TestShellSet more(smallPreset());
  clearVolume(*more);
  const ShellFaceLists none = buildShellFaceLists(*more, {}, shellSampling(true));
  EXPECT_EQ(none.shells.size(), static_cast<size_t>(smallPreset().growth.shellCount));
  EXPECT_EQ(none.totalPairs, 0u);
}

}  // namespace
