// Painters for the carpets: a Persian carpet and a striped rag rug. Both are
// mostly flat colour, which is what run-length encoding thrives on.
#include <cmath>
#include <cstdlib>

#include "tools/assetgen/noise.h"
#include "tools/assetgen/painters.h"

Picture paintPersianCarpet(int width, int height) {
  Picture p = makePicture(width, height);
  const Colour red{0.60f, 0.10f, 0.12f};
  const Colour navy{0.10f, 0.14f, 0.38f};
  const Colour cream{0.93f, 0.86f, 0.68f};
  const Colour gold{0.86f, 0.64f, 0.20f};
  int cx = width / 2, cy = height / 2;
  int scale = std::min(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int edge = std::min(std::min(x, y), std::min(width - 1 - x, height - 1 - y));
      int diamond = std::abs(x - cx) + std::abs(y - cy);
      int corner = std::min(x, width - 1 - x) + std::min(y, height - 1 - y);
      Colour c = red;
      if (edge < 4) {
        c = navy;
      } else if (edge < 6 || (edge >= 14 && edge < 16)) {
        c = cream;
      } else if (edge < 14) {
        // Border band: a chain of small cream diamonds on navy.
        int along = (x == edge || x == width - 1 - edge) ? y : x;
        c = (std::abs(along % 8 - 4) + std::abs(edge - 10) <= 2) ? cream : navy;
      } else if (diamond < scale * 3 / 16) {
        // Medallion heart: a woven gold and red check.
        c = ((x + y) % 2 == 0) ? gold : mixColour(gold, red, 0.5f);
      } else if (diamond < scale * 7 / 32) {
        c = cream;
      } else if (diamond < scale * 5 / 16) {
        c = navy;
      } else if (corner < scale * 3 / 8) {
        c = navy;  // quarter medallions in the corners
      }
      setPixel(p, x, y, toRgba(c));
    }
  }
  return p;
}

Picture paintRagRug(int width, int height) {
  Picture p = makePicture(width, height);
  const Colour palette[] = {{0.80f, 0.25f, 0.20f}, {0.20f, 0.45f, 0.70f}, {0.92f, 0.80f, 0.35f},
                            {0.35f, 0.60f, 0.35f}, {0.90f, 0.88f, 0.82f}, {0.45f, 0.25f, 0.45f}};
  const Colour thread{0.92f, 0.88f, 0.76f};
  constexpr int kFringe = 6;
  // Bands of varying height; the band layout depends only on the row.
  std::vector<int> bandOfRow(height);
  for (int y = 0, band = 0; y < height; ++band) {
    int h = 3 + static_cast<int>(hash2(band, 0, 101) % 7);
    for (int k = 0; k < h && y < height; ++k) bandOfRow[y++] = band;
  }
  for (int y = 0; y < height; ++y) {
    int band = bandOfRow[y];
    Colour bandColour = palette[hash2(band, 1, 102) % 6];
    bool zigzag = hash2(band, 2, 103) % 3 == 0;
    for (int x = 0; x < width; ++x) {
      if (x < kFringe || x >= width - kFringe) {
        // Fringe threads with see-through gaps between them.
        bool onThread = (y % 3) != 2;
        setPixel(p, x, y, onThread ? toRgba(thread) : Rgba{0, 0, 0, 0});
        continue;
      }
      Colour c = bandColour;
      if (zigzag && (std::abs((x % 6) - 3) == (y % 4))) c = thread;
      c = scaleColour(c, 0.92f + 0.08f * static_cast<float>((x / 3 + y) % 2));  // the weave
      setPixel(p, x, y, toRgba(c));
    }
  }
  return p;
}
