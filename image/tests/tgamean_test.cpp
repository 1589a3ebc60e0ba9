// Mean colour of an image: truncated per-channel means, alpha ignored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/tgaimage.h"

namespace {

// Pairs an image with its expected truncated per-channel mean.
struct MeanCase {
  std::string name;
  TgaImage image;
  RgbColour mean;
};

void PrintTo(const MeanCase& c, std::ostream* os) { *os << c.name; }

// Builds a TgaImage directly, with no file decoding, so only the averaging is under test.
TgaImage image(int bpp, int w, int h, std::vector<uint8_t> pixels) {
  TgaImage i;
  i.bytesPerPixel = bpp;
  i.width = w;
  i.height = h;
  i.pixels = std::move(pixels);
  return i;
}

std::vector<MeanCase> meanCases() {
  // In alpha_is_ignored: red (100 + 201) / 2 = 150, green (0 + 3) / 2 = 1, and blue (255 + 0) / 2
  // = 127. Alphas 7 and 255 are skipped. Zero-sized images give black without dividing by zero.
  return {
      {"two_pixels_average_exactly", image(3, 2, 1, {10, 20, 30, 21, 40, 60}), {15, 30, 45}},
      {"mean_is_truncated", image(3, 2, 1, {0, 0, 0, 1, 1, 1}), {0, 0, 0}},
      {"alpha_is_ignored", image(4, 1, 2, {100, 0, 255, 7, 201, 3, 0, 255}), {150, 1, 127}},
      {"single_white_pixel", image(3, 1, 1, {255, 255, 255}), {255, 255, 255}},
      {"odd_size_3x3", image(3, 3, 3, {9, 0, 1, 9, 0, 1, 9, 0, 1, 0, 3, 1, 0, 3, 1, 0, 3, 1, 0, 0, 2, 0, 0, 2, 0, 0,
                                       2}),
       {3, 1, 1}},
      {"height_zero_is_black", image(3, 4, 0, {}), {0, 0, 0}},
      {"width_zero_is_black", image(4, 0, 4, {}), {0, 0, 0}},
  };
}

class MeanTest : public testing::TestWithParam<MeanCase> {};

TEST_P(MeanTest, IsTheTruncatedChannelMean) {
  const MeanCase& c = GetParam();
  const RgbColour mean = averageTgaColour(c.image);
  EXPECT_EQ(mean.r, c.mean.r);
  EXPECT_EQ(mean.g, c.mean.g);
  EXPECT_EQ(mean.b, c.mean.b);
}

INSTANTIATE_TEST_SUITE_P(Images, MeanTest, testing::ValuesIn(meanCases()),
                         [](const auto& info) { return info.param.name; });

// 255 over more than 2^23 pixels passes 2^31: the sums must not wrap.
TEST(AverageTgaColour, LargeBrightImageDoesNotOverflow) {
  // 3000 x 3000 gives 9,000,000 pixels. A channel sum of 255 each reaches about 2.3e9, past 2^31.
  const int side = 3000;
  TgaImage big = image(3, side, side, std::vector<uint8_t>(size_t(side) * side * 3, 255));
  // Byte 0 is the first pixel's red, so only red drops. The mean is (255 * 9,000,000 - 255) /
  // 9,000,000, which truncates to 254.
  big.pixels[0] = 0;  // one darker pixel: the exact mean is just under 255
  const RgbColour mean = averageTgaColour(big);
  EXPECT_EQ(mean.r, 254);
  EXPECT_EQ(mean.g, 255);
  EXPECT_EQ(mean.b, 255);
}

}  // namespace
