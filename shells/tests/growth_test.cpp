// Strand growth: lean, direction rule and its fallback, single strands, the
// two populations, the order and number of random draws, and the region of
// the volume that growth may touch.
#include "shells/growth.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "shell_fixture.h"
#include "shells/shelllimits.h"

namespace {

// A copy of preset with change made: most cases below differ from a base
// preset in a field or two.
FurPreset changed(FurPreset preset, void (*change)(FurPreset&)) {
  // The preset arrives by value, so the caller's base preset is never altered and each use of
  // changed starts from an untouched copy.
  change(preset);
  return preset;
}

// Only the main coat.
const FurPreset kSinglePopulation = changed(smallPreset(), [](FurPreset& p) { p.growth.withUndercoat = false; });

// A generator that has given draws numbers already, as the fur mesh's build
// leaves it before growth.
RandomSource randomAfter(int draws) {
  // A default-constructed generator advanced by nextRandom the given number of times, so its state
  // and drawCount both match a generator that has already served that many numbers.
  RandomSource random;
  for (int i = 0; i < draws; ++i) nextRandom(random);
  return random;
}

// ---- lean -------------------------------------------------------------------

struct LeanCase {
  int layer;
  int64_t divisor;
  float factor;
  int expected;
};

class StrandLean : public ::testing::TestWithParam<LeanCase> {};

TEST_P(StrandLean, IsTruncatedIntegerQuotientTimesFactor) {
  const LeanCase& c = GetParam();
  EXPECT_EQ(strandLean(c.layer, c.divisor, c.factor), c.expected);
}

// This is the largest float below 1.0. With it, the product must come out as 2 rather than 3,
// which shows that strandLean does not round the scaled quotient in float before truncating.
const float kJustBelowOne = std::nextafter(1.0f, 0.0f);

INSTANTIATE_TEST_SUITE_P(
    Cases, StrandLean,
    ::testing::Values(LeanCase{0, 60, 1.0f, 0},        // every strand starts at its root
                      LeanCase{7, 60, 1.0f, 0},        // 49 / 60 = 0
                      LeanCase{8, 60, 1.0f, 1},        // 64 / 60 = 1
                      LeanCase{29, 60, 1.0f, 14},      // furdog's largest lean
                      LeanCase{29, 60, 0.5f, 7},       // 14 * 0.5
                      LeanCase{20, 60, 0.75f, 4},      // 6 * 0.75 = 4.5, truncated
                      LeanCase{7, 14, 1.0f, 3},        // undercoat: 49 / 14 = 3
                      LeanCase{127, 364, 0.5f, 22},    // furgrass: 44 * 0.5
                      // 3 * (1 - 2^-24) rounds to 3.0 in float but is below 3
                      // in double: the lean must be 2.
                      LeanCase{6, 12, kJustBelowOne, 2}));

// ---- direction rule ---------------------------------------------------------

struct TexelCase {
  const char* name;
  int row, column, direction, lean;
  int expectedRow, expectedColumn;
};

class DirectionRule : public ::testing::TestWithParam<TexelCase> {};

// strandTexel on a 16-texel grid moves the root by the lean. Direction 0 adds it to the row, 1
// subtracts it from the row, 2 subtracts it from the column and 3 adds it to the column. When the
// moved coordinate would leave 0..15, the root itself is returned.
TEST_P(DirectionRule, PlacesTexelOrFallsBackToRoot) {
  const TexelCase& c = GetParam();
  Strand strand;
  strand.row = c.row;
  strand.column = c.column;
  strand.direction = c.direction;
  const TexelPosition texel = strandTexel(16, strand, c.lean);
  EXPECT_EQ(texel.row, c.expectedRow);
  EXPECT_EQ(texel.column, c.expectedColumn);
}

INSTANTIATE_TEST_SUITE_P(
    Size16, DirectionRule,
    ::testing::Values(TexelCase{"down_inside", 5, 7, 0, 3, 8, 7},
                      TexelCase{"down_last_inside", 5, 7, 0, 10, 15, 7},
                      TexelCase{"down_would_leave", 5, 7, 0, 11, 5, 7},
                      TexelCase{"up_inside", 5, 7, 1, 5, 0, 7},
                      TexelCase{"up_would_leave", 5, 7, 1, 6, 5, 7},
                      TexelCase{"left_inside", 5, 7, 2, 7, 5, 0},
                      TexelCase{"left_would_leave", 5, 7, 2, 8, 5, 7},
                      TexelCase{"right_inside", 5, 7, 3, 8, 5, 15},
                      TexelCase{"right_would_leave", 5, 7, 3, 9, 5, 7},
                      TexelCase{"no_lean", 5, 7, 2, 0, 5, 7}),
    [](const ::testing::TestParamInfo<TexelCase>& info) { return info.param.name; });

// ---- single strands ---------------------------------------------------------

// Room for a strand to lean 14 texels.
const FurPreset kStrandPreset = changed(smallPreset(), [](FurPreset& p) {
  // With 30 shells the top layer is 29, and 29 * 29 / 60 = 14. A 32-texel grid gives that lean
  // room from a root near the middle.
  p.growth.textureSize = 32;
  p.growth.shellCount = 30;
});

// Texels set on a layer, as (row, column).
std::vector<std::pair<int, int>> texelsOf(const ShellSet& set, int layer) {
  // The scan covers only the textureSize square of the layer, in row-major order. Tests compare
  // the result with vectors written in that order.
  std::vector<std::pair<int, int>> texels;
  for (int r = 0; r < set.growth.textureSize; ++r) {
    for (int c = 0; c < set.growth.textureSize; ++c) {
      if (set.volume[layer][r][c] != 0) texels.emplace_back(r, c);
    }
  }
  return texels;
}

struct BorderCase {
  const char* name;
  int row, column, direction;
};

class BorderRoot : public ::testing::TestWithParam<BorderCase> {};

TEST_P(BorderRoot, LeaningOutwardGrowsStraightUp) {
  TestShellSet set(kStrandPreset);
  // Clearing first makes every set texel come from this strand alone.
  clearVolume(*set);
  const BorderCase& c = GetParam();
  // The fields are row, column, direction, bend factor and top layer. The root sits on the border
  // it leans toward, so every nonzero lean leaves the grid and each layer falls back to the root.
  Strand strand{c.row, c.column, c.direction, 1.0f, 29};
  growStrand(*set, strand, 60);  // leans up to 14 texels
  for (int layer = 0; layer < 30; ++layer) {
    EXPECT_EQ(texelsOf(*set, layer), (std::vector<std::pair<int, int>>{{c.row, c.column}})) << "layer " << layer;
  }
}

INSTANTIATE_TEST_SUITE_P(Edges, BorderRoot,
                         ::testing::Values(BorderCase{"last_row_down", 31, 9, 0}, BorderCase{"first_row_up", 0, 9, 1},
                                           BorderCase{"first_column_left", 9, 0, 2},
                                           BorderCase{"last_column_right", 9, 31, 3}),
                         [](const ::testing::TestParamInfo<BorderCase>& info) { return info.param.name; });

TEST(GrowStrand, BendsAlongParabolaAndFallsBackNearBorder) {
  TestShellSet set(kStrandPreset);
  clearVolume(*set);
  // Root 4 texels from the lower border, leaning down with factor 1, E = 60:
  // leans 0 (l < 8), 1 (l 8..10), 2 (11..13), 3 (14..15), 4 (16..17) stay
  // inside; from lean 5 on (l >= 18: 324 / 60 = 5) the texel falls back.
  growStrand(*set, Strand{27, 3, 0, 1.0f, 29}, 60);
  for (int layer = 0; layer < 30; ++layer) {
    // Mirrors the lean rule with factor 1.
    const int lean = (layer * layer) / 60;
    // 27 + 4 = 31 is the last row of the 32-texel grid. Lean 5 would reach row 32, so the strand
    // falls back to its root row 27.
    const int expectedRow = lean < 5 ? 27 + lean : 27;
    EXPECT_EQ(texelsOf(*set, layer), (std::vector<std::pair<int, int>>{{expectedRow, 3}})) << "layer " << layer;
  }
}

TEST(GrowStrand, TopLayerZeroSetsOnlyTheRoot) {
  TestShellSet set(kStrandPreset);
  clearVolume(*set);
  // With top layer 0 the strand stops after layer 0, where its lean is 0 anyway.
  growStrand(*set, Strand{10, 10, 3, 1.0f, 0}, 60);
  EXPECT_EQ(texelsOf(*set, 0), (std::vector<std::pair<int, int>>{{10, 10}}));
  for (int layer = 1; layer < 30; ++layer) EXPECT_EQ(countLayerTexels(*set, layer), 0) << "layer " << layer;
}

TEST(GrowStrand, TopLayerBeyondShellsRunsThroughAllLayersAndNoFurther) {
  // Only 5 shells, while the strand asks for 40 layers. Growth must stop at the shell count, not
  // at the top layer.
  TestShellSet set(changed(kStrandPreset, [](FurPreset& p) { p.growth.shellCount = 5; }));
  clearVolume(*set);
  set->volume[5][10][10] = 77;  // first layer beyond the set
  // Bend factor 0 keeps every lean at 0, so each of the 5 layers should hold exactly the root. The
  // marker at layer 5 must survive.
  growStrand(*set, Strand{10, 10, 1, 0.0f, 40}, 8);
  for (int layer = 0; layer < 5; ++layer) EXPECT_EQ(texelsOf(*set, layer).size(), 1u) << "layer " << layer;
  EXPECT_EQ(set->volume[5][10][10], 77);
}

// ---- bend factors -----------------------------------------------------------

TEST(BendFactor, ScaleIsTheFloatNearestOneOver32767) {
  // kRandomScale must be at least as close to 1/32767 as both neighbouring floats, so it is the
  // correctly rounded float for that value.
  const double exact = 1.0 / 32767.0;
  const double error = std::fabs(static_cast<double>(kRandomScale) - exact);
  EXPECT_LE(error, std::fabs(static_cast<double>(std::nextafter(kRandomScale, 0.0f)) - exact));
  EXPECT_LE(error, std::fabs(static_cast<double>(std::nextafter(kRandomScale, 1.0f)) - exact));
}

TEST(BendFactor, RangesOfTheThreeKinds) {
  // At draw 0 the ranges start at 0, 0.5 and 0. At 32767 they end near 0.5, 1 and 1.
  EXPECT_EQ(mainCoatBendFactor(0, false), 0.0f);
  EXPECT_EQ(mainCoatBendFactor(0, true), 0.5f);
  EXPECT_EQ(undercoatBendFactor(0), 0.0f);
  EXPECT_NEAR(mainCoatBendFactor(32767, false), 0.5f, 1e-7f);
  EXPECT_NEAR(mainCoatBendFactor(32767, true), 1.0f, 1e-7f);
  EXPECT_NEAR(undercoatBendFactor(32767), 1.0f, 1e-7f);
  // Draws strictly inside 1..32766 must give factors strictly inside the unshifted range.
  for (int x : {1, 100, 12345, 16384, 32766}) {
    const float single = mainCoatBendFactor(x, false);
    EXPECT_GT(single, 0.0f);
    EXPECT_LT(single, 0.5f);
    // Single precision: the shifted factor is the unshifted one plus 0.5,
    // rounded once; the undercoat factor is exactly twice the unshifted one.
    EXPECT_EQ(mainCoatBendFactor(x, true), single + 0.5f) << x;
    // Halving and doubling a float are exact, so equality here means the unshifted factor is
    // exactly half the undercoat factor.
    EXPECT_EQ(undercoatBendFactor(x), single * 2.0f) << x;
  }
}

// ---- whole volume against a reference of the draw order ----------------------

struct DrawnStrand {
  Strand strand;
  // The lean divisor of the coat the strand belongs to.
  int64_t divisor;
};

struct ExpectedGrowth {
  std::vector<DrawnStrand> strands;
  // Numbers consumed by both populations together.
  uint64_t draws = 0;
};

// The documented order: one draw per base texel (row-major), three per root
// (direction, bend factor, top layer); all main-coat draws first.
ExpectedGrowth expectedGrowth(RandomSource random, const FurPreset& p, bool withUndercoat) {
  // The generator is taken by value, so the caller's copy stays at its starting state and can then
  // drive growShellVolume over the same draws.
  ExpectedGrowth expected;
  const int n = p.growth.textureSize;
  // One pass over every base texel of one coat. The arguments set the root test, the height rule
  // and the bend range of that coat.
  auto population = [&](int density, int remainder, int height, int variation, int64_t divisor, float scale,
                        float offset) {
    for (int r = 0; r < n; ++r) {
      for (int c = 0; c < n; ++c) {
        // A texel gets a root only when its draw modulo density equals the remainder. Main-coat
        // remainder 3 is unreachable when density is 3 or less.
        if (nextRandom(random) % density != remainder) continue;
        DrawnStrand drawn{{r, c, 0, 0.0f, 0}, divisor};
        drawn.strand.direction = nextRandom(random) % 4;
        const float x = static_cast<float>(nextRandom(random));
        // The main coat uses scale 0.5 with offset 0.5 when there is an undercoat and 0 when there
        // is not, giving [0.5, 1] or [0, 0.5]. The undercoat uses scale 1 and offset 0, giving [0,
        // 1].
        drawn.strand.bendFactor = x * (1.0f / 32767.0f) * scale + offset;
        // For example, height 30 with a draw of 7 modulo the variation gives top layer 23. The
        // subtraction is clamped so it never goes below 0.
        drawn.strand.topLayer = std::max(0, height - nextRandom(random) % variation);
        expected.strands.push_back(drawn);
      }
    }
  };
  const uint64_t before = random.drawCount;
  // The main-coat divisor is shellCount squared over strandBend, using integer division. For
  // example, 40 shells with bend 30 gives 1600 / 30 = 53.
  population(p.growth.strandDensity, 3, p.growth.shellCount, p.growth.strandLengthVariation,
             p.growth.shellCount * p.growth.shellCount / p.growth.strandBend, 0.5f, withUndercoat ? 0.5f : 0.0f);
  if (withUndercoat) {
    // The undercoat divisor uses undercoatHeight squared. For example, height 20 with bend 40
    // gives 400 / 40 = 10.
    population(p.growth.undercoatDensity, 0, p.growth.undercoatHeight, p.growth.undercoatLengthVariation,
               p.growth.undercoatHeight * p.growth.undercoatHeight / p.growth.undercoatBend, 1.0f, 0.0f);
  }
  expected.draws = random.drawCount - before;
  return expected;
}

// Volume of the expected strands, built with its own lean and direction code.
std::vector<uint8_t> expectedVolume(const FurPreset& p, const ExpectedGrowth& growth) {
  // A flat layer-row-column array of only the used region, in the same byte order usedRegion
  // produces, so the two compare directly.
  const int n = p.growth.textureSize, s = p.growth.shellCount;
  std::vector<uint8_t> volume(static_cast<size_t>(s) * n * n, 0);
  auto at = [&](int l, int r, int c) -> uint8_t& { return volume[(static_cast<size_t>(l) * n + r) * n + c]; };
  for (const DrawnStrand& d : growth.strands) {
    const Strand& st = d.strand;
    at(0, st.row, st.column) = 1;
    // The top layer is inclusive, and the shell count caps it. Overlapping strands simply set the
    // same texel to 1 again.
    for (int l = 0; l < s && l <= st.topLayer; ++l) {
      // The integer quotient comes first, then double, then the float factor, then truncation.
      // This is the order the lean cases above require.
      const int o = static_cast<int>(static_cast<double>((l * l) / d.divisor) * st.bendFactor);
      int r = st.row, c = st.column;
      // A lean that would leave the grid is dropped, and the texel stays at the root.
      if (st.direction == 0 && st.row + o < n) r += o;
      if (st.direction == 1 && st.row - o >= 0) r -= o;
      if (st.direction == 2 && st.column - o >= 0) c -= o;
      if (st.direction == 3 && st.column + o < n) c += o;
      at(l, r, c) = 1;
    }
  }
  return volume;
}

std::vector<uint8_t> usedRegion(const ShellSet& set) {
  // Each used layer contributes textureSize rows of textureSize bytes. The rest of the fixed-size
  // volume array is skipped.
  std::vector<uint8_t> bytes;
  for (int l = 0; l < set.growth.shellCount; ++l) {
    for (int r = 0; r < set.growth.textureSize; ++r) bytes.insert(bytes.end(), set.volume[l][r], set.volume[l][r] + set.growth.textureSize);
  }
  return bytes;
}

struct VolumeCase {
  const char* name;
  FurPreset preset;
  bool withUndercoat;
  int skip;  // numbers drawn before growth, as the fur mesh does
};

// Gives gtest a short name to print for a case instead of the bytes of its preset.
void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.name; }

class GrowVolume : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(GrowVolume, MatchesTheDocumentedDrawOrderAndCount) {
  const VolumeCase& c = GetParam();
  TestShellSet set(c.preset);
  RandomSource random = randomAfter(c.skip);
  const ExpectedGrowth expected = expectedGrowth(random, c.preset, c.withUndercoat);
  // expectedGrowth worked on a copy, so this is still the starting draw count.
  const uint64_t before = random.drawCount;

  // No value means the preset was accepted and growth ran.
  ASSERT_FALSE(growShellVolume(*set, random, c.withUndercoat).has_value());

  EXPECT_EQ(random.drawCount - before, expected.draws);
  EXPECT_EQ(usedRegion(*set), expectedVolume(c.preset, expected));
}

// Layer 0 has lean 0 for every strand, so it can hold only roots. The set absorbs an undercoat
// root that lands on a main-coat root.
TEST_P(GrowVolume, LayerZeroHoldsExactlyTheRoots) {
  const VolumeCase& c = GetParam();
  TestShellSet set(c.preset);
  RandomSource random = randomAfter(c.skip);
  const ExpectedGrowth expected = expectedGrowth(random, c.preset, c.withUndercoat);
  ASSERT_FALSE(growShellVolume(*set, random, c.withUndercoat).has_value());

  std::set<std::pair<int, int>> roots;
  for (const DrawnStrand& d : expected.strands) roots.emplace(d.strand.row, d.strand.column);
  const auto texels = texelsOf(*set, 0);
  const std::set<std::pair<int, int>> layerZero(texels.begin(), texels.end());
  EXPECT_EQ(layerZero, roots);
}

TEST_P(GrowVolume, SameDrawsGiveTheSameVolumeBitForBit) {
  const VolumeCase& c = GetParam();
  TestShellSet first(c.preset), second(c.preset);
  // The second volume starts filled with other bytes. Matching results show that growth clears the
  // used region itself rather than relying on earlier contents.
  std::memset(second->volume, 0x5A, sizeof second->volume);  // different history, same result
  RandomSource a = randomAfter(c.skip), b = randomAfter(c.skip);
  ASSERT_FALSE(growShellVolume(*first, a, c.withUndercoat).has_value());
  ASSERT_FALSE(growShellVolume(*second, b, c.withUndercoat).has_value());
  EXPECT_TRUE(sameUsedRegion(*first, *second));
  // Both generators must also end in the same state, not merely give equal volumes.
  EXPECT_EQ(a.state, b.state);
}

TEST_P(GrowVolume, TouchesOnlyTheUsedRegion) {
  const VolumeCase& c = GetParam();
  TestShellSet set(c.preset);
  // After growth, every byte inside the used region must be 0 or 1, and every byte outside it must
  // still hold this fill.
  std::memset(set->volume, 0xAB, sizeof set->volume);
  RandomSource random;
  ASSERT_FALSE(growShellVolume(*set, random, c.withUndercoat).has_value());
  size_t outsideChanged = 0, insideNotBinary = 0;
  for (int l = 0; l < kMaxShells; ++l) {
    for (int r = 0; r < kMaxTextureSize; ++r) {
      for (int col = 0; col < kMaxTextureSize; ++col) {
        const uint8_t v = set->volume[l][r][col];
        const bool inside = l < c.preset.growth.shellCount && r < c.preset.growth.textureSize && col < c.preset.growth.textureSize;
        if (inside && v > 1) ++insideNotBinary;
        if (!inside && v != 0xAB) ++outsideChanged;
      }
    }
  }
  EXPECT_EQ(outsideChanged, 0u);
  EXPECT_EQ(insideNotBinary, 0u);
}

TEST_P(GrowVolume, WatcherSeesRisingSharesEndingAtOneAndChangesNothing) {
  const VolumeCase& c = GetParam();
  TestShellSet watched(c.preset), plain(c.preset);
  RandomSource a = randomAfter(c.skip), b = randomAfter(c.skip);
  std::vector<float> shares;
  // The watcher gets the share of growth done so far. Returning true lets growth continue.
  ASSERT_FALSE(growShellVolume(*watched, a, c.withUndercoat, [&](float share) {
                 shares.push_back(share);
                 return true;
               }).has_value());
  ASSERT_FALSE(growShellVolume(*plain, b, c.withUndercoat).has_value());

  // Watching must not change the volume, the number of draws or the generator state.
  EXPECT_TRUE(sameUsedRegion(*watched, *plain));
  EXPECT_EQ(a.drawCount, b.drawCount);
  EXPECT_EQ(a.state, b.state);
  // One report per row of base texels, per coat.
  ASSERT_EQ(shares.size(), static_cast<size_t>(c.preset.growth.textureSize * (c.withUndercoat ? 2 : 1)));
  EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
  EXPECT_GT(shares.front(), 0.0f);
  EXPECT_EQ(shares.back(), 1.0f);
}

TEST_P(GrowVolume, WatcherStopsTheGrowthAfterTheFirstRow) {
  const VolumeCase& c = GetParam();
  TestShellSet set(c.preset);
  RandomSource stopped = randomAfter(c.skip), full = randomAfter(c.skip);
  int reports = 0;
  // Returning false from the first report asks growth to stop. The call still reports success.
  ASSERT_FALSE(growShellVolume(*set, stopped, c.withUndercoat, [&](float) {
                 ++reports;
                 return false;
               }).has_value());
  TestShellSet other(c.preset);
  ASSERT_FALSE(growShellVolume(*other, full, c.withUndercoat).has_value());
  EXPECT_EQ(reports, 1);
  // One row: one draw per texel plus three per root on it.
  const uint64_t rowDraws = stopped.drawCount - c.skip;
  EXPECT_GE(rowDraws, static_cast<uint64_t>(c.preset.growth.textureSize));
  // Each texel of the row costs one draw, and each root on it costs three more. That bounds a row
  // between n and 4n draws.
  EXPECT_LE(rowDraws, static_cast<uint64_t>(4 * c.preset.growth.textureSize));
  // Every case has a second row or an undercoat left to grow.
  EXPECT_LT(stopped.drawCount, full.drawCount);
}

// Each set at a limit of the volume, or with the undercoat taller than the shells.
const FurPreset kUndercoatAboveShells = changed(smallPreset(), [](FurPreset& p) {
  // The undercoat divisor here is 20 * 20 / 40 = 10.
  p.growth.undercoatHeight = 20;  // above shellCount: undercoat strands run through every layer
  p.growth.undercoatBend = 40;
});
const FurPreset kOneTexelOneShell = changed(smallPreset(), [](FurPreset& p) {
  p.growth.textureSize = 1;
  p.growth.shellCount = 1;
  // Density 1 makes every main-coat draw modulo 1 equal 0, never 3, so no main-coat roots grow;
  // bend 1 gives divisor 1 * 1 / 1 = 1.
  p.growth.strandDensity = 1;
  p.growth.strandBend = 1;
});
const FurPreset kFullShellCount = changed(smallPreset(), [](FurPreset& p) {
  p.growth.textureSize = 8;
  // 128 shells, one below the refused 129. The divisor is 128 * 128 / 200 = 81.
  p.growth.shellCount = 128;
  p.growth.strandDensity = 6;
  p.growth.strandBend = 200;
});
const FurPreset kFullTextureSize = changed(smallPreset(), [](FurPreset& p) {
  // 256 texels, one below the refused 257. The divisor is 2 * 2 / 1 = 4.
  p.growth.textureSize = 256;
  p.growth.shellCount = 2;
  p.growth.strandDensity = 15;
  p.growth.strandBend = 1;
});

INSTANTIATE_TEST_SUITE_P(
    Presets, GrowVolume,
    ::testing::Values(VolumeCase{"two_populations", smallPreset(), true, 0},
                      VolumeCase{"two_populations_after_mesh_draws", smallPreset(), true, 1234},
                      VolumeCase{"single_population", kSinglePopulation, false, 7},
                      VolumeCase{"undercoat_above_shells", kUndercoatAboveShells, true, 0},
                      VolumeCase{"one_texel_one_shell", kOneTexelOneShell, true, 0},
                      VolumeCase{"full_shell_count", kFullShellCount, true, 0},
                      VolumeCase{"full_texture_size", kFullTextureSize, true, 0}),
    [](const ::testing::TestParamInfo<VolumeCase>& info) { return info.param.name; });

// ---- densities and populations ------------------------------------------------

class LowDensity : public ::testing::TestWithParam<int> {};

TEST_P(LowDensity, GrowsNoMainCoatAndDrawsOncePerTexel) {
  FurPreset p = kSinglePopulation;
  // Draws modulo 1, 2 or 3 never reach remainder 3, so each texel costs only its one root-test
  // draw.
  p.growth.strandDensity = GetParam();
  TestShellSet set(p);
  RandomSource random;
  ASSERT_FALSE(growShellVolume(*set, random, false).has_value());
  // One draw per base texel and none for roots.
  EXPECT_EQ(random.drawCount, static_cast<uint64_t>(p.growth.textureSize * p.growth.textureSize));
  for (int layer = 0; layer < p.growth.shellCount; ++layer) EXPECT_EQ(countLayerTexels(*set, layer), 0) << "layer " << layer;
}

INSTANTIATE_TEST_SUITE_P(OneToThree, LowDensity, ::testing::Values(1, 2, 3));

TEST(GrowVolume, DensityFourMakesARootOfEveryDrawWithRemainderThree) {
  FurPreset p = kSinglePopulation;
  // Density 4 is the smallest at which remainder 3 can occur, so some root should appear with the
  // default generator.
  p.growth.strandDensity = 4;
  TestShellSet set(p);
  RandomSource random;
  ASSERT_FALSE(growShellVolume(*set, random, false).has_value());
  EXPECT_GT(countLayerTexels(*set, 0), 0);
}

TEST(GrowVolume, UndercoatOnlyAddsToTheMainCoat) {
  TestShellSet set(smallPreset());
  RandomSource random;
  clearVolume(*set);
  // Both coats share one generator, so the undercoat continues from where the main coat left off.
  growMainCoat(*set, random, true);
  const std::vector<uint8_t> mainCoat = usedRegion(*set);
  const int mainRoots = countLayerTexels(*set, 0);
  growUndercoat(*set, random);
  const std::vector<uint8_t> both = usedRegion(*set);

  size_t lost = 0, added = 0;
  // Each byte set by the main coat must still be set, and the undercoat must set at least one new
  // byte.
  for (size_t i = 0; i < both.size(); ++i) {
    if (mainCoat[i] != 0 && both[i] == 0) ++lost;
    if (mainCoat[i] == 0 && both[i] != 0) ++added;
  }
  EXPECT_EQ(lost, 0u);
  EXPECT_GT(added, 0u);
  // Undercoat roots add new texels on layer 0.
  EXPECT_GT(countLayerTexels(*set, 0), mainRoots);
}

TEST(GrowVolume, MainCoatFactorsDifferBetweenGenerators) {
  // Same draws, same preset: the two-population main coat leans further.
  FurPreset p = kSinglePopulation;
  p.growth.shellCount = 40;
  p.growth.textureSize = 64;
  // At the top layer, 39 * 39 / 53 = 28. Factors below 0.5 keep the lean under 14, while the
  // shifted ones can reach 28.
  p.growth.strandBend = 30;  // E = 53: leans up to 14 texels at the top
  TestShellSet single(p), twoPop(p);
  RandomSource a, b;
  clearVolume(*single);
  clearVolume(*twoPop);
  growMainCoat(*single, a, false);
  growMainCoat(*twoPop, b, true);
  // The flag changes only the bend-factor offset, so draws and roots match while the grown shapes
  // differ.
  EXPECT_EQ(a.drawCount, b.drawCount);
  EXPECT_EQ(countLayerTexels(*single, 0), countLayerTexels(*twoPop, 0));
  EXPECT_FALSE(sameUsedRegion(*single, *twoPop));
}

// ---- refused presets ------------------------------------------------------------

struct RefusedCase {
  const char* name;
  FurPreset preset;
  bool withUndercoat;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedPreset : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedPreset, FailsWithoutDrawingOrTouchingTheVolume) {
  const RefusedCase& c = GetParam();
  TestShellSet set(c.preset);
  // Filling the volume lets the test see whether a refused preset wrote anything.
  std::memset(set->volume, 0xCD, sizeof set->volume);
  RandomSource random;
  const auto failure = growShellVolume(*set, random, c.withUndercoat);
  ASSERT_TRUE(failure.has_value());
  ASSERT_FALSE(failure->messages.empty());
  EXPECT_EQ(failure->messages[0].stream, Stream::err);
  EXPECT_NE(failure->exitStatus, 0);
  // Refusal must come before the first draw, so the generator is left as it was.
  EXPECT_EQ(random.drawCount, 0u);
  EXPECT_EQ(set->volume[0][0][0], 0xCD);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, RefusedPreset,
    ::testing::Values(
        RefusedCase{"no_shells", changed(smallPreset(), [](FurPreset& p) { p.growth.shellCount = 0; }), true},
        RefusedCase{"too_many_shells", changed(smallPreset(), [](FurPreset& p) { p.growth.shellCount = 129; }), true},
        RefusedCase{"no_texels", changed(smallPreset(), [](FurPreset& p) { p.growth.textureSize = 0; }), true},
        RefusedCase{"texture_too_large", changed(smallPreset(), [](FurPreset& p) { p.growth.textureSize = 257; }), true},
        RefusedCase{"zero_density", changed(smallPreset(), [](FurPreset& p) { p.growth.strandDensity = 0; }), false},
        RefusedCase{"zero_length_variation",
                    changed(smallPreset(), [](FurPreset& p) { p.growth.strandLengthVariation = 0; }), false},
        RefusedCase{"bend_above_square", changed(smallPreset(), [](FurPreset& p) { p.growth.strandBend = 65; }), false},
        RefusedCase{"zero_undercoat_density",
                    changed(smallPreset(), [](FurPreset& p) { p.growth.undercoatDensity = 0; }), true},
        RefusedCase{"zero_undercoat_variation",
                    changed(smallPreset(), [](FurPreset& p) { p.growth.undercoatLengthVariation = 0; }), true},
        RefusedCase{"undercoat_bend_above_square",
                    changed(smallPreset(), [](FurPreset& p) { p.growth.undercoatBend = 17; }), true},
        RefusedCase{"zero_undercoat_height", changed(smallPreset(), [](FurPreset& p) { p.growth.undercoatHeight = 0; }),
                    true}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST(RefusedPreset, UndercoatFieldsAreIgnoredBySingleGenerator) {
  FurPreset p = smallPreset();
  p.growth.undercoatDensity = 0;
  p.growth.undercoatBend = 0;
  // The same preset passes without the undercoat and is refused with it, so the undercoat fields
  // are checked only when the undercoat is grown.
  EXPECT_FALSE(checkShellGrowth(*TestShellSet(p), false).has_value());
  EXPECT_TRUE(checkShellGrowth(*TestShellSet(p), true).has_value());
}

TEST(RefusedPreset, SetWithNothingAttached) {
  // A default-constructed set must fail both the limit check and the growth check.
  auto set = std::make_unique<ShellSet>();
  EXPECT_TRUE(checkShellSetLimits(*set).has_value());
  EXPECT_TRUE(checkShellGrowth(*set, false).has_value());
}

}  // namespace
