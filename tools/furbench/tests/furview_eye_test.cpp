// furview's first view as the benchmark takes it: the model's outline fills
// the narrower side of the part of the window the panel leaves free, beside
// it or below it, whatever the model's size.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tools/furbench/furview_eye.h"

namespace {

struct EyeCase {
  std::string name;
  int width, height;
  double radiusPixels;  // half the free part's narrower side
  friend void PrintTo(const EyeCase& c, std::ostream* os) { *os << c.name; }
};

class FurviewEye : public testing::TestWithParam<EyeCase> {};

TEST_P(FurviewEye, FitsTheModelBesideThePanel) {
  const EyeCase& c = GetParam();
  for (double radius : {0.3, 1.1, 25.0}) {
    EXPECT_NEAR(furviewRadiusPixels(radius, c.width, c.height), c.radiusPixels, 1e-6) << "radius " << radius;
  }
}

// The panel first stands at 10, 10, 360 x 640 pixels.
INSTANTIATE_TEST_SUITE_P(
    Windows, FurviewEye,
    testing::Values(EyeCase{"BenchWindowRightOfThePanel", 1000, 500, 250.0},
                    EyeCase{"SquareishWindowRightOfThePanel", 800, 600, 215.0},
                    EyeCase{"TallNarrowWindowBelowThePanel", 400, 800, 75.0},
                    EyeCase{"WideWindowRightOfThePanel", 1920, 1080, 540.0}),
    [](const testing::TestParamInfo<EyeCase>& info) { return info.param.name; });

}  // namespace
