// Slicing one layer of the volume into its RGBA shell image.
#include "shells/layerimage.h"

#include <algorithm>

// Clamps the edge to 0..kMaxTextureSize and fills every pixel white with alpha 0; then, only for a
// layer inside both shellCount and kMaxShells, sets alpha 255 wherever the volume byte is
// non-zero, so a layer out of range comes out fully transparent.
void fillLayerImage(const ShellSet& set, int layer, std::vector<uint8_t>& rgba) {
  const int n = std::clamp(set.growth.textureSize, 0, kMaxTextureSize);
  rgba.assign(static_cast<size_t>(n) * n * 4, 255);
  for (size_t pixel = 0; pixel < static_cast<size_t>(n) * n; ++pixel) rgba[pixel * 4 + 3] = 0;
  if (layer < 0 || layer >= set.growth.shellCount || layer >= kMaxShells) return;
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      if (set.volume[layer][r][c] != 0) rgba[(static_cast<size_t>(r) * n + c) * 4 + 3] = 255;
    }
  }
}
