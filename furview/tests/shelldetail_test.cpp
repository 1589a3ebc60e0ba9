// The shells' triangle target: each detail setting, the automatic rule
// against the model's size on the window, and when a surface is made again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "furview/framing.h"
#include "furview/shelldetail.h"
#include "common/furpreset.h"

namespace {

struct TargetCase {
  std::string name;
  int32_t detail;
  double radiusPixels;
  size_t faces;
  size_t target;  // 0: every face
};

class ShellTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(ShellTarget, FollowsTheSetting) {
  const TargetCase& c = GetParam();
  EXPECT_EQ(shellTriangleTarget(c.detail, c.radiusPixels, c.faces), c.target);
}

// 200 px: 2 pi 200^2 / 40 = 6284 (rounded up).
INSTANTIATE_TEST_SUITE_P(
    Settings, ShellTarget,
    ::testing::Values(TargetCase{"FullDrawsEveryFace", kShellDetailFull, 200.0, 200000, 0},
                      TargetCase{"AutomaticOnABigModel", kShellDetailAutomatic, 200.0, 200000, 6284},
                      TargetCase{"AutomaticKeepsASmallModel", kShellDetailAutomatic, 200.0, 4332, 0},
                      TargetCase{"AutomaticNotHalvingKeepsEveryFace", kShellDetailAutomatic, 200.0, 12000, 0},
                      TargetCase{"AutomaticNeverBelowItsFloor", kShellDetailAutomatic, 1.0, 200000,
                                 kMinAutomaticShellTriangles},
                      TargetCase{"BudgetAsGiven", 40000, 200.0, 200000, 40000},
                      TargetCase{"BudgetNotBelowTheFacesKeepsThem", 40000, 200.0, 30000, 0}),
    [](const auto& info) { return info.param.name; });

TEST(ShellTarget, AutomaticGrowsWithTheWindow) {
  // The same model at the same distance in a window twice as high: twice
  // the radius in pixels, four times the triangles.
  const double small = radiusInPixels(1.0, 3.0, focalPixels(600));
  const double large = radiusInPixels(1.0, 3.0, focalPixels(1200));
  EXPECT_NEAR(large, 2.0 * small, 1e-9);
  const double ratio = static_cast<double>(automaticShellTriangles(large)) / automaticShellTriangles(small);
  EXPECT_NEAR(ratio, 4.0, 0.01);
  // Nearer looks bigger; a sphere around the eye has no outline to measure.
  EXPECT_GT(radiusInPixels(1.0, 2.0, 500.0), radiusInPixels(1.0, 3.0, 500.0));
  EXPECT_EQ(radiusInPixels(1.0, 0.0, 500.0), 0.0);
}

struct StrideCase {
  std::string name;
  int shellCount;
  double furPixels;
  int stride;
};

class ShellStride : public ::testing::TestWithParam<StrideCase> {};

TEST_P(ShellStride, KeepsNeighboursAPixelApart) {
  const StrideCase& c = GetParam();
  const int stride = shellStrideForScreen(c.shellCount, c.furPixels);
  EXPECT_EQ(stride, c.stride);
  // The shells drawn are never fewer than the floor (or every shell there
  // is), and thinned ones leave no gap over a pixel.
  const int drawn = (c.shellCount - 2) / stride + 1;
  EXPECT_GE(drawn, std::min(c.shellCount - 1, kMinShellsOnScreen));
  if (stride > 1) {
    EXPECT_LE(c.furPixels / drawn, 1.0 + 1e-9) << drawn << " shells drawn";
  }
}

// 30 shells: 29 drawn over the fur's length.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ShellStride,
    ::testing::Values(StrideCase{"LongFurDrawsEveryShell", 30, 100.0, 1},
                      StrideCase{"FurAsLongAsTheShellsDrawsEvery", 30, 29.0, 1},
                      StrideCase{"HalfAsLongEverySecond", 30, 14.0, 2},
                      StrideCase{"FivePixelsEveryFifth", 30, 5.0, 5},
                      StrideCase{"AFractionOfAPixelKeepsTheFloor", 30, 0.3, 7},
                      StrideCase{"NoFurKeepsTheFloor", 30, 0.0, 7},
                      StrideCase{"FewShellsDrawEvery", 4, 0.5, 1},
                      StrideCase{"NotANumberDrawsEvery", 30, std::nan(""), 1}),
    [](const auto& info) { return info.param.name; });

struct OutdatedCase {
  std::string name;
  size_t current;
  size_t wanted;
  bool outdated;
};

class ShellDetailOutdated : public ::testing::TestWithParam<OutdatedCase> {};

TEST_P(ShellDetailOutdated, OnlyBeyondTheStep) {
  EXPECT_EQ(shellDetailOutdated(GetParam().current, GetParam().wanted), GetParam().outdated);
}

INSTANTIATE_TEST_SUITE_P(Targets, ShellDetailOutdated,
                         ::testing::Values(OutdatedCase{"Same", 30000, 30000, false},
                                           OutdatedCase{"EveryFaceToATarget", 0, 30000, true},
                                           OutdatedCase{"ATargetToEveryFace", 30000, 0, true},
                                           OutdatedCase{"ALittleMore", 30000, 40000, false},
                                           OutdatedCase{"ALittleLess", 30000, 21000, false},
                                           OutdatedCase{"MuchMore", 30000, 60000, true},
                                           OutdatedCase{"MuchLess", 30000, 15000, true}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
