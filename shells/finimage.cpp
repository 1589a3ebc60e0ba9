// Cutting the fin image from a slab of the volume.
#include "shells/finimage.h"

#include <algorithm>
#include <cmath>

uint8_t finAlpha(int column) {
  return static_cast<uint8_t>(std::trunc(255.0 / std::pow(static_cast<double>(column) + 1.0, 0.3)));
}

void fillFinImage(const ShellSet& set, RgbColour colour, std::vector<uint8_t>& rgba) {
  const int n = std::clamp(set.growth.textureSize, 0, kMaxTextureSize);
  const int layers = std::clamp(set.growth.shellCount, 0, kMaxShells);
  rgba.assign(static_cast<size_t>(n) * n * 4, 0);
  // Columns in increasing depth, so a deeper strand overwrites a shallower one.
  for (int c = kFinFirstColumn; c <= kFinLastColumn && c < n; ++c) {
    const uint8_t alpha = finAlpha(c);
    for (int y = 0; y < layers && y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        if (set.volume[y][x][c] == 0) continue;
        uint8_t* pixel = &rgba[(static_cast<size_t>(y) * n + x) * 4];
        pixel[0] = colour.r;
        pixel[1] = colour.g;
        pixel[2] = colour.b;
        pixel[3] = alpha;
      }
    }
  }
}
