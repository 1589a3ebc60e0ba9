// Painter for the "SHAKE IT!" banner: a rounded orange plate with lettering
// and a drop shadow, transparent around the plate.
#include <cmath>

#include "tools/assetgen/bitmap_font.h"
#include "tools/assetgen/painters.h"

Picture paintShakeBanner(int width, int height) {
  Picture p = makePicture(width, height);
  const Colour bottom{0.90f, 0.35f, 0.08f};
  const Colour top{1.00f, 0.78f, 0.22f};
  const Colour rim{0.45f, 0.15f, 0.05f};
  const float radius = height * 0.3f;
  for (int y = 0; y < height; ++y) {
    // The gradient changes per row only, so each row is a few long runs.
    Colour fill = mixColour(bottom, top, static_cast<float>(y) / (height - 1));
    for (int x = 0; x < width; ++x) {
      // Distance outside the rounded rectangle, 0 inside.
      float qx = std::max(std::abs(x + 0.5f - width * 0.5f) - (width * 0.5f - radius), 0.0f);
      float qy = std::max(std::abs(y + 0.5f - height * 0.5f) - (height * 0.5f - radius), 0.0f);
      float outside = std::hypot(qx, qy) - radius;
      if (outside > 0.0f) {
        setPixel(p, x, y, Rgba{0, 0, 0, 0});
      } else {
        setPixel(p, x, y, toRgba(outside > -3.0f ? rim : fill));
      }
    }
  }
  const std::string text = "SHAKE IT!";
  int scale = std::max(1, std::min((width - 16) / textWidth(text, 1), (height - 16) / kGlyphHeight));
  int left = (width - textWidth(text, scale)) / 2;
  int topRow = (height - kGlyphHeight * scale) / 2;
  drawText(p, text, left + 2, topRow + 2, scale, toRgba(rim));
  drawText(p, text, left, topRow, scale, Rgba{255, 255, 255, 255});
  return p;
}
