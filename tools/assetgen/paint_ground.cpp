// Painters for the ground-like pictures: lawn, grass, meadow and field.
#include <cmath>

#include "tools/assetgen/noise.h"
#include "tools/assetgen/painters.h"

namespace {

constexpr float kTwoPi = 6.2831853f;

// Per-pixel brightness jitter so the surfaces read as made of blades or grains.
float grain(int x, int y, uint32_t seed, float amount) { return 1.0f + amount * (hashUnit(x, y, seed) - 0.5f); }

}  // namespace

Picture paintLawn(int width, int height) {
  Picture p = makePicture(width, height);
  const Colour green{0.27f, 0.52f, 0.16f};
  const Colour dry{0.47f, 0.55f, 0.22f};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float u = static_cast<float>(x) / width, v = static_cast<float>(y) / height;
      float patches = fractalNoise(u * 4.0f, v * 4.0f, 4, 4, 4, 11);
      Colour c = mixColour(green, dry, std::clamp((patches - 0.5f) * 2.2f, 0.0f, 1.0f));
      // Mowing stripes run away from the viewer across the width.
      float stripe = (static_cast<int>(u * 8.0f) % 2 == 0) ? 1.08f : 0.9f;
      float blades = 0.8f + 0.4f * valueNoise(u * 96.0f, v * 24.0f, 96, 24, 12);
      c = scaleColour(c, stripe * blades * grain(x, y, 13, 0.25f));
      setPixel(p, x, y, toRgba(c));
    }
  }
  return p;
}

Picture paintGrass(int width, int height) {
  Picture p = makePicture(width, height);
  const Colour dark{0.10f, 0.30f, 0.06f};
  const Colour light{0.42f, 0.70f, 0.20f};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float u = static_cast<float>(x) / width, v = static_cast<float>(y) / height;
      // Tall thin cells give upright blades; a slow wave bends them a little.
      float bend = 0.04f * std::sin(v * kTwoPi * 2.0f + u * kTwoPi);
      float blade = valueNoise((u + bend) * 64.0f, v * 4.0f, 64, 4, 21);
      float tuft = fractalNoise(u * 8.0f, v * 8.0f, 8, 8, 3, 22);
      Colour c = mixColour(dark, light, std::clamp(blade * 0.8f + tuft * 0.4f - 0.1f, 0.0f, 1.0f));
      setPixel(p, x, y, toRgba(scaleColour(c, grain(x, y, 23, 0.2f))));
    }
  }
  return p;
}

Picture paintMeadow(int width, int height) {
  Picture p = makePicture(width, height);
  const Colour green{0.22f, 0.50f, 0.14f};
  const Colour yellowGreen{0.50f, 0.62f, 0.20f};
  const Colour petals[] = {{0.98f, 0.86f, 0.15f}, {0.97f, 0.97f, 0.95f}, {0.90f, 0.20f, 0.22f}, {0.62f, 0.45f, 0.90f}};
  constexpr int kCell = 8;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float u = static_cast<float>(x) / width, v = static_cast<float>(y) / height;
      float n = fractalNoise(u * 5.0f, v * 3.0f, 5, 3, 4, 31);
      Colour c = scaleColour(mixColour(green, yellowGreen, n), grain(x, y, 32, 0.3f));
      // A flower is a small disc with a golden centre, at most one per cell;
      // the neighbouring cells are searched too so petals may cross borders.
      int cx = x / kCell, cy = y / kCell;
      for (int j = cy - 1; j <= cy + 1; ++j) {
        for (int i = cx - 1; i <= cx + 1; ++i) {
          uint32_t h = hash2(i, j, 33);
          if (h % 100 >= 40) continue;
          float fx = i * kCell + 1.5f + (h >> 8) % 5;
          float fy = j * kCell + 1.5f + (h >> 12) % 5;
          float radius = 1.4f + 0.3f * ((h >> 16) % 4);
          float d = std::hypot(x - fx, y - fy);
          if (d <= radius) c = d < 0.8f ? Colour{0.95f, 0.70f, 0.10f} : petals[(h >> 20) % 4];
        }
      }
      setPixel(p, x, y, toRgba(c));
    }
  }
  return p;
}

Picture paintField(int width, int height) {
  Picture p = makePicture(width, height);
  const Colour wheat{0.86f, 0.70f, 0.30f};
  const Colour soil{0.40f, 0.28f, 0.15f};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float u = static_cast<float>(x) / width, v = static_cast<float>(y) / height;
      float wobble = 0.6f * fractalNoise(u * 3.0f, v * 3.0f, 3, 3, 3, 41);
      // Ten furrows across the height; the crop stands between them.
      float rows = 0.5f + 0.5f * std::sin((v * 10.0f + wobble) * kTwoPi);
      float ripeness = fractalNoise(u * 6.0f, v * 6.0f, 6, 6, 3, 42);
      Colour crop = mixColour(wheat, Colour{0.70f, 0.62f, 0.25f}, ripeness * 0.6f);
      Colour c = mixColour(soil, crop, std::clamp(rows * 1.6f - 0.2f, 0.0f, 1.0f));
      setPixel(p, x, y, toRgba(scaleColour(c, grain(x, y, 43, 0.3f))));
    }
  }
  return p;
}
