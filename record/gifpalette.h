// A GIF's 256 colours chosen for one clip: a median cut over a sample
// frame's colours (5 bits a channel), and the nearest palette entry of any
// colour through a table made once. Pure.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

inline constexpr int kGifPaletteSize = 256;

struct GifPalette {
  // Entries as 0xAARRGGBB (FFmpeg's PAL8 layout); unused ones are black.
  std::array<uint32_t, kGifPaletteSize> colours{};
  // The index of each 5-5-5 colour (r << 10 | g << 5 | b).
  std::vector<uint8_t> nearest;
};

// The palette for a clip from a sample of its RGBA pixels (alpha ignored).
GifPalette makeGifPalette(std::span<const uint8_t> rgba);

// The palette index for one colour.
inline uint8_t gifIndex(const GifPalette& palette, uint8_t r, uint8_t g, uint8_t b) {
  return palette.nearest[(static_cast<size_t>(r >> 3) << 10) | (static_cast<size_t>(g >> 3) << 5) | (b >> 3)];
}
