// The GIF palette: few colours are kept as they are, many are spread over
// all entries, and every colour maps to an entry close to it.
#include "record/gifpalette.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Repeats the colour list `repeat` times as opaque RGBA pixels, so each colour's count, and its
// weight in the median cut, grows with `repeat`.
std::vector<uint8_t> pixels(const std::vector<std::array<uint8_t, 3>>& colours, int repeat) {
  std::vector<uint8_t> rgba;
  for (int n = 0; n < repeat; ++n) {
    for (const auto& c : colours) rgba.insert(rgba.end(), {c[0], c[1], c[2], 255});
  }
  return rgba;
}

// Channel c of a 0xAARRGGBB entry: c = 0 shifts by 16 (red), 1 by 8 (green), 2 by 0 (blue).
int channelOf(uint32_t entry, int c) { return static_cast<int>((entry >> (16 - 8 * c)) & 0xFF); }

TEST(GifPalette, FewColoursAreKeptExactly) {
  const std::vector<std::array<uint8_t, 3>> colours = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 132, 255}};
  const GifPalette palette = makeGifPalette(pixels(colours, 10));
  for (const auto& c : colours) {
    const uint32_t entry = palette.colours[gifIndex(palette, c[0], c[1], c[2])];
    // The tolerance of 4 covers the 5-bit rounding. For example, 132 >> 3 = 16 widens back to 132
    // (16 × 255 / 31 + 0.5 ≈ 132.1), and 255 >> 3 = 31 widens to 255.
    for (int k = 0; k < 3; ++k) EXPECT_LE(std::abs(channelOf(entry, k) - c[k]), 4) << k;
  }
}

TEST(GifPalette, AGradientUsesEveryEntryAndStaysClose) {
  std::vector<std::array<uint8_t, 3>> colours;
  // Gives 32 × 32 = 1024 distinct 5-bit colours with blue fixed, far more than the 256 entries,
  // each colour counted once.
  for (int r = 0; r < 256; r += 8) {
    for (int g = 0; g < 256; g += 8) colours.push_back({static_cast<uint8_t>(r), static_cast<uint8_t>(g), 128});
  }
  const GifPalette palette = makeGifPalette(pixels(colours, 1));
  std::vector<bool> used(kGifPaletteSize, false);
  int worst = 0;
  for (const auto& c : colours) {
    const uint8_t index = gifIndex(palette, c[0], c[1], c[2]);
    used[index] = true;
    for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(channelOf(palette.colours[index], k) - c[k]));
  }
  EXPECT_EQ(std::count(used.begin(), used.end(), true), kGifPaletteSize);
  EXPECT_LE(worst, 40);
}

// With no pixels no box is made: every entry stays black, the nearest search falls back to one
// black level, and every lookup gives index 0.
TEST(GifPalette, AnEmptySampleStillMapsEveryColour) {
  const GifPalette palette = makeGifPalette({});
  ASSERT_EQ(palette.nearest.size(), 32768u);
  EXPECT_EQ(gifIndex(palette, 200, 10, 30), 0);
}

}  // namespace
