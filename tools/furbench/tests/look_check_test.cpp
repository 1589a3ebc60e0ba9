// The look check's figures: the model's footprint against the bare picture,
// its mean colour, the limits, and the pair laid side by side.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/furbench/look_check.h"

namespace {

// Each picture is 10 x 10, so one pixel is 1% of a 100-pixel footprint and 2% of a 50-pixel one.
constexpr int kSide = 10;  // pictures of 10 x 10 pixels

// A sky-blue picture with the first `covered` pixels painted (r, g, b).
std::vector<uint8_t> picture(int covered, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> rgba;
  for (int i = 0; i < kSide * kSide; ++i) {
    const bool model = i < covered;
    // Pixels outside the model stay sky blue (128, 178, 230). Alpha is 255 on every pixel, so each
    // picture is kSide * kSide * 4 = 400 bytes.
    rgba.insert(rgba.end(), {model ? r : uint8_t(128), model ? g : uint8_t(178), model ? b : uint8_t(230), 255});
  }
  return rgba;
}

// One row of the table: how many pixels each model covers, the red of the automatic one, and the
// area and colour differences and limit verdict that compareLooks must give.
struct LookCase {
  std::string name;
  int fullCovered, automaticCovered;
  uint8_t automaticRed;  // full's red is 100
  double areaPercent, colourSteps;
  bool within;
};

class LookTable : public ::testing::TestWithParam<LookCase> {};

TEST_P(LookTable, ComparesAreaAndColour) {
  const LookCase& c = GetParam();
  // The bare picture has no pixel painted. The test expects the covered count to equal the number
  // of pixels painted over it.
  const std::vector<uint8_t> bare = picture(0, 0, 0, 0);
  const LookFigures full = lookFigures(bare, picture(c.fullCovered, 100, 60, 30));
  const LookFigures automatic = lookFigures(bare, picture(c.automaticCovered, c.automaticRed, 60, 30));
  EXPECT_EQ(full.covered, static_cast<uint64_t>(c.fullCovered));
  EXPECT_EQ(automatic.covered, static_cast<uint64_t>(c.automaticCovered));
  // With nothing covered there is no mean colour to check.
  if (c.fullCovered > 0) {
    EXPECT_DOUBLE_EQ(full.meanColour[0], 100.0);
  }
  const LookDiff diff = compareLooks(full, automatic);
  EXPECT_NEAR(diff.areaPercent, c.areaPercent, 1e-9);
  EXPECT_NEAR(diff.colourSteps, c.colourSteps, 1e-9);
  EXPECT_EQ(diff.withinLimits, c.within);
}

// The limit is 3 in both measures and is inclusive. For example, 97 pixels against 100 is 3% and
// within, but 48 against 50 is 4% and beyond. Red 103 against 100 is 3 steps and within, and 96 is
// 4 steps and beyond. Nothing against 5 pixels gives 100 for both.
INSTANTIATE_TEST_SUITE_P(
    Pairs, LookTable,
    ::testing::Values(LookCase{"Same", 50, 50, 100, 0.0, 0.0, true},
                      LookCase{"AreaAtItsLimit", 100, 97, 100, 3.0, 0.0, true},
                      LookCase{"AreaBeyond", 50, 48, 100, 4.0, 0.0, false},
                      LookCase{"ColourAtItsLimit", 50, 50, 103, 0.0, 3.0, true},
                      LookCase{"ColourBeyond", 50, 50, 96, 0.0, 4.0, false},
                      LookCase{"NothingEitherWay", 0, 0, 100, 0.0, 0.0, true},
                      LookCase{"SomethingAgainstNothing", 0, 5, 100, 100.0, 100.0, false}),
    [](const auto& info) { return info.param.name; });

TEST(LookFigures, PicturesOfOtherSizesGiveNone) {
  // The 8-byte picture does not match the 400-byte bare one, so nothing counts as covered.
  const LookFigures figures = lookFigures(picture(0, 0, 0, 0), std::vector<uint8_t>(8, 7));
  EXPECT_EQ(figures.covered, 0u);
}

TEST(SideBySide, LeftThenRightOnEveryRow) {
  const std::vector<uint8_t> left = picture(kSide * kSide, 1, 2, 3), right = picture(kSide * kSide, 4, 5, 6);
  const std::vector<uint8_t> both = sideBySide(left, right, kSide, kSide);
  ASSERT_EQ(both.size(), left.size() * 2);
  for (int y = 0; y < kSide; ++y) {
    // A joined row is 2 * kSide pixels wide. Its first pixel and pixel kSide - 1 must hold left's
    // red (1), and pixel kSide must start right's red (4).
    EXPECT_EQ(both[(y * 2 * kSide) * 4], 1) << "row " << y;
    EXPECT_EQ(both[(y * 2 * kSide + kSide - 1) * 4], 1) << "row " << y;
    EXPECT_EQ(both[(y * 2 * kSide + kSide) * 4], 4) << "row " << y;
  }
}

}  // namespace
