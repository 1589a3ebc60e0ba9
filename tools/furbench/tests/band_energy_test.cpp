// The octave band energies of the look check: stripes of a known wavelength
// land in their octave, a picture against itself compares equal, a coarsened
// copy does not, and only the region's tiles are measured.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "common/random.h"
#include "tools/furbench/band_energy.h"

namespace {

constexpr int kWidth = 4 * kBandTileSize, kHeight = 2 * kBandTileSize;

// A grey picture whose luminance is value(x, y) (clamped to 0..255).
template <typename Value>
std::vector<uint8_t> greyPicture(int width, int height, Value value) {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double v = std::clamp(value(x, y), 0.0, 255.0);
      const auto g = static_cast<uint8_t>(std::lround(v));
      rgba.insert(rgba.end(), {g, g, g, 255});
    }
  }
  return rgba;
}

std::vector<uint8_t> everywhere(int width, int height) {
  return std::vector<uint8_t>(static_cast<size_t>(width) * height, 1);
}

// Fur-like noise: each pixel's grey drawn from the shared sequence.
std::vector<uint8_t> noisePicture(int width, int height) {
  RandomSource random;
  std::vector<double> values;
  for (int i = 0; i < width * height; ++i) values.push_back(40.0 + 170.0 * nextRandom(random) / 32767.0);
  return greyPicture(width, height, [&](int x, int y) { return values[static_cast<size_t>(y) * width + x]; });
}

struct StripeCase {
  std::string name;
  double wavelength;  // pixels
  double angle;       // radians, of the stripes' direction of change
  int band;           // the octave expected to hold the most energy
};

class Stripes : public ::testing::TestWithParam<StripeCase> {};

TEST_P(Stripes, PutTheirEnergyInTheirOctave) {
  const StripeCase& c = GetParam();
  const double cx = std::cos(c.angle), cy = std::sin(c.angle);
  const std::vector<uint8_t> picture = greyPicture(kWidth, kHeight, [&](int x, int y) {
    return 128.0 + 100.0 * std::sin(2.0 * M_PI * (cx * x + cy * y) / c.wavelength);
  });
  const BandEnergies bands = bandEnergies(picture, kWidth, kHeight, everywhere(kWidth, kHeight));
  EXPECT_EQ(bands.tiles, 21);  // 7 x 3, half overlapping
  const double total = std::accumulate(bands.energy.begin(), bands.energy.end(), 0.0);
  ASSERT_GT(total, 0.0);
  for (int b = 0; b < kOctaveCount; ++b) {
    if (b != c.band) {
      EXPECT_LT(bands.energy[b], bands.energy[c.band]) << "band " << b;
    }
  }
  EXPECT_GT(bands.energy[c.band] / total, 0.6);
}

INSTANTIATE_TEST_SUITE_P(Wavelengths, Stripes,
                         ::testing::Values(StripeCase{"TwoAndAHalfAcross", 2.5, 0.0, 0},
                                           StripeCase{"ThreeDiagonal", 3.0, M_PI / 4, 0},
                                           StripeCase{"FiveAndAHalfDown", 5.5, M_PI / 2, 1},
                                           StripeCase{"ElevenAcross", 11.0, 0.0, 2},
                                           StripeCase{"ElevenSlanted", 11.0, 0.5, 2},
                                           StripeCase{"TwentyTwoAcross", 22.0, 0.0, 3},
                                           StripeCase{"FortyEightDown", 48.0, M_PI / 2, 4}),
                         [](const auto& info) { return info.param.name; });

TEST(BandComparison, APictureAgainstItselfIsWithin) {
  const std::vector<uint8_t> picture = noisePicture(kWidth, kHeight);
  const std::vector<uint8_t> region = everywhere(kWidth, kHeight);
  const BandEnergies bands = bandEnergies(picture, kWidth, kHeight, region);
  const BandComparison same = compareBands(bands, bands);
  EXPECT_TRUE(same.withinLimits);
  EXPECT_EQ(same.tiles, 21);
  for (double ratio : same.ratio) EXPECT_DOUBLE_EQ(ratio, 1.0);
}

TEST(BandComparison, ACoarsenedCopyIsBeyond) {
  const std::vector<uint8_t> fine = noisePicture(kWidth, kHeight);
  // Each 3 x 3 block takes its top-left pixel: the same strands, three times
  // as wide.
  const std::vector<uint8_t> coarse = greyPicture(kWidth, kHeight, [&](int x, int y) {
    return static_cast<double>(fine[(static_cast<size_t>(y / 3 * 3) * kWidth + x / 3 * 3) * 4]);
  });
  const std::vector<uint8_t> region = everywhere(kWidth, kHeight);
  const BandComparison diff =
      compareBands(bandEnergies(fine, kWidth, kHeight, region), bandEnergies(coarse, kWidth, kHeight, region));
  EXPECT_FALSE(diff.withinLimits);
  EXPECT_LT(diff.ratio[0], kBandRatioLow);   // less of the finest
  EXPECT_GT(diff.ratio[1], kBandRatioHigh);  // more a few pixels across
}

TEST(BandEnergies, OnlyTilesMostlyInTheRegionCount) {
  const std::vector<uint8_t> picture = noisePicture(kWidth, kHeight);
  // The region: the left half, and a strip of a fifth of the next tile.
  std::vector<uint8_t> region(static_cast<size_t>(kWidth) * kHeight, 0);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < 2 * kBandTileSize + kBandTileSize / 5; ++x) region[static_cast<size_t>(y) * kWidth + x] = 1;
  }
  // Outside the region the other picture is painted over: nothing changes.
  std::vector<uint8_t> painted = picture;
  for (size_t p = 0; p < region.size(); ++p) {
    if (region[p] == 0) painted[p * 4] = painted[p * 4 + 1] = painted[p * 4 + 2] = (p % 7) * 30;
  }
  const BandEnergies bands = bandEnergies(picture, kWidth, kHeight, region);
  const BandEnergies other = bandEnergies(painted, kWidth, kHeight, region);
  // Tiles starting at columns 0, 24 and 48 (the one at 72 has 33 of its 48
  // columns in the region), on rows 0, 24 and 48.
  EXPECT_EQ(bands.tiles, 9);
  for (int b = 0; b < kOctaveCount; ++b) EXPECT_DOUBLE_EQ(bands.energy[b], other.energy[b]) << "band " << b;
}

TEST(BandComparison, NoTileIsNotWithin) {
  const std::vector<uint8_t> picture = noisePicture(kWidth, kHeight);
  const std::vector<uint8_t> none(static_cast<size_t>(kWidth) * kHeight, 0);
  const BandEnergies bands = bandEnergies(picture, kWidth, kHeight, none);
  EXPECT_EQ(bands.tiles, 0);
  EXPECT_FALSE(compareBands(bands, bands).withinLimits);
}

TEST(BandEnergies, ARegionOfAnotherSizeGivesNoTiles) {
  const std::vector<uint8_t> picture = noisePicture(kWidth, kHeight);
  EXPECT_EQ(bandEnergies(picture, kWidth, kHeight, everywhere(kWidth, kHeight - 1)).tiles, 0);
}

TEST(FurRegion, PixelsThatDifferFromBareInEveryPicture) {
  const std::vector<uint8_t> bare = greyPicture(3, 1, [](int, int) { return 10.0; });
  const std::vector<uint8_t> first = greyPicture(3, 1, [](int x, int) { return x == 0 ? 10.0 : 50.0; });
  const std::vector<uint8_t> second = greyPicture(3, 1, [](int x, int) { return x == 1 ? 10.0 : 60.0; });
  EXPECT_EQ(furRegion(bare, {first, second}), (std::vector<uint8_t>{0, 0, 1}));
  EXPECT_TRUE(furRegion(bare, {first, std::vector<uint8_t>(4, 0)}).empty());
}

}  // namespace
