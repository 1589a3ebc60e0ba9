// The layer image and the fin image cut from a hand-made volume.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "shell_fixture.h"
#include "shells/finimage.h"
#include "shells/growth.h"
#include "shells/layerimage.h"

namespace {

FurPreset imagePreset(int textureSize, int shellCount) {
  FurPreset p = smallPreset();
  p.growth.textureSize = textureSize;
  p.growth.shellCount = shellCount;
  return p;
}

const uint8_t* pixelAt(const std::vector<uint8_t>& rgba, int n, int y, int x) {
  return &rgba[(static_cast<size_t>(y) * n + x) * 4];
}

// ---- layer image ------------------------------------------------------------

TEST(LayerImage, WhiteEverywhereOpaqueExactlyAtStrandTexels) {
  TestShellSet set(imagePreset(5, 3));
  std::memset(set->volume, 1, sizeof set->volume);  // outside the used region: must not show
  clearVolume(*set);
  set->volume[1][0][0] = 1;
  set->volume[1][2][3] = 1;  // row 2 is image row 2, column 3 image column 3
  set->volume[1][4][4] = 1;
  set->volume[2][1][1] = 1;  // another layer

  std::vector<uint8_t> rgba;
  fillLayerImage(*set, 1, rgba);
  ASSERT_EQ(rgba.size(), 5u * 5u * 4u);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) {
      const uint8_t* p = pixelAt(rgba, 5, y, x);
      const bool strand = (y == 0 && x == 0) || (y == 2 && x == 3) || (y == 4 && x == 4);
      EXPECT_EQ(p[0], 255);
      EXPECT_EQ(p[1], 255);
      EXPECT_EQ(p[2], 255);
      EXPECT_EQ(p[3], strand ? 255 : 0) << y << "," << x;
    }
  }
}

TEST(LayerImage, ReusedBufferIsRefilledForEachLayer) {
  TestShellSet set(imagePreset(4, 2));
  clearVolume(*set);
  set->volume[0][1][1] = 1;
  std::vector<uint8_t> rgba;
  fillLayerImage(*set, 0, rgba);
  EXPECT_EQ(pixelAt(rgba, 4, 1, 1)[3], 255);
  fillLayerImage(*set, 1, rgba);
  EXPECT_EQ(pixelAt(rgba, 4, 1, 1)[3], 0);
}

// ---- fin alpha ----------------------------------------------------------------

struct AlphaCase {
  int column;
  int alpha;
};

class FinAlpha : public ::testing::TestWithParam<AlphaCase> {};

TEST_P(FinAlpha, FallsSlowlyWithDepth) { EXPECT_EQ(finAlpha(GetParam().column), GetParam().alpha); }

INSTANTIATE_TEST_SUITE_P(Slab, FinAlpha,
                         ::testing::Values(AlphaCase{20, 102}, AlphaCase{24, 97}, AlphaCase{25, 95},
                                           AlphaCase{30, 91}, AlphaCase{35, 87}, AlphaCase{39, 84}));

TEST(FinAlpha, NeverRisesAcrossTheSlab) {
  for (int c = kFinFirstColumn; c < kFinLastColumn; ++c) EXPECT_GE(finAlpha(c), finAlpha(c + 1)) << c;
}

// ---- fin image ----------------------------------------------------------------

const RgbColour kColour{10, 20, 30};

TEST(FinImage, DeepestColumnWins) {
  TestShellSet set(imagePreset(48, 6));
  clearVolume(*set);
  // Pixel (y 2, x 5): strands in columns 21 and 23 only.
  set->volume[2][5][21] = 1;
  set->volume[2][5][23] = 1;
  // Pixel (y 3, x 7): strands in front and at the deepest column.
  set->volume[3][7][20] = 1;
  set->volume[3][7][30] = 1;
  set->volume[3][7][39] = 1;
  // Outside the slab: ignored.
  set->volume[1][1][19] = 1;
  set->volume[1][1][40] = 1;

  std::vector<uint8_t> rgba;
  fillFinImage(*set, kColour, rgba);
  ASSERT_EQ(rgba.size(), 48u * 48u * 4u);

  const uint8_t* a = pixelAt(rgba, 48, 2, 5);
  EXPECT_EQ((std::vector<int>{a[0], a[1], a[2], a[3]}), (std::vector<int>{10, 20, 30, finAlpha(23)}));
  EXPECT_EQ(pixelAt(rgba, 48, 3, 7)[3], 84);
  // Every other pixel stays (0, 0, 0, 0).
  size_t others = 0;
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 48; ++x) {
      if ((y == 2 && x == 5) || (y == 3 && x == 7)) continue;
      const uint8_t* p = pixelAt(rgba, 48, y, x);
      if (p[0] || p[1] || p[2] || p[3]) ++others;
    }
  }
  EXPECT_EQ(others, 0u);
}

TEST(FinImage, RowsFromShellCountUpStayTransparent) {
  TestShellSet set(imagePreset(48, 4));
  // Stale bytes above the shells must not leak into the image.
  std::memset(set->volume, 1, sizeof set->volume);
  std::vector<uint8_t> rgba;
  fillFinImage(*set, kColour, rgba);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 48; ++x) {
      const uint8_t* p = pixelAt(rgba, 48, y, x);
      if (y < 4) {
        EXPECT_EQ(p[3], 84) << y << "," << x;
        EXPECT_EQ(p[0], 10);
      } else {
        EXPECT_EQ(p[0] | p[1] | p[2] | p[3], 0) << y << "," << x;
      }
    }
  }
}

TEST(FinImage, SlabColumnsBeyondTheTextureAreSkipped) {
  // A 24-texel texture grows columns 0..23 only; deeper slab columns hold
  // whatever was there before and must not be read.
  TestShellSet set(imagePreset(24, 4));
  std::memset(set->volume, 1, sizeof set->volume);
  clearVolume(*set);
  set->volume[0][3][22] = 1;
  std::vector<uint8_t> rgba;
  fillFinImage(*set, kColour, rgba);
  EXPECT_EQ(pixelAt(rgba, 24, 0, 3)[3], finAlpha(22));
  EXPECT_EQ(pixelAt(rgba, 24, 0, 4)[3], 0);
}

TEST(FinImage, NeutralColourIsWhite) {
  EXPECT_EQ(kNeutralFinColour.r, 255);
  EXPECT_EQ(kNeutralFinColour.g, 255);
  EXPECT_EQ(kNeutralFinColour.b, 255);
}

}  // namespace
