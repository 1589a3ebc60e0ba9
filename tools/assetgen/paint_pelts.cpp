// Painters for the pelts: zebra, calico, brown, agouti and sheepskin.
#include <cmath>

#include "tools/assetgen/noise.h"
#include "tools/assetgen/painters.h"

namespace {

constexpr float kTwoPi = 6.2831853f;

// Hair streaks: noise stretched along v, its columns bent by a slow warp so
// the strands flow instead of standing in ruler-straight lines.
float streaks(float u, float v, int across, uint32_t seed) {
  // The warp is centred on zero, in [-0.5, 0.5], so u shifts by at most 0.06. Its period of 3
  // matches u * 3, keeping the warp tileable.
  float warp = fractalNoise(u * 3.0f, v * 3.0f, 3, 3, 2, seed + 7) - 0.5f;
  // The periods equal the cell counts across u in [0, 1) and v in [0, 1), so the streaks tile in
  // both directions.
  return valueNoise((u + 0.12f * warp) * across, v * 6.0f, across, 6, seed);
}

}  // namespace

Picture paintZebra(int width, int height) {
  Picture p = makePicture(width, height);
  const Colour white{0.95f, 0.93f, 0.88f};
  const Colour black{0.07f, 0.06f, 0.06f};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float u = static_cast<float>(x) / width, v = static_cast<float>(y) / height;
      // Seven whole stripes across u, a wave with two periods in v and periodic noise keep the
      // stripes seamless at the picture's edges.
      float phase = u * 7.0f + 0.5f * std::sin(v * kTwoPi * 2.0f) +
                    1.2f * (fractalNoise(u * 3.0f, v * 3.0f, 3, 3, 3, 51) - 0.5f);
      // blackness is 0 for s at or below -0.075 and 1 for s at or above 0.175, so black takes
      // slightly more than half of each period.
      float s = std::sin(phase * kTwoPi);
      // A narrow soft edge; stripe interiors stay flat.
      float blackness = std::clamp((s - 0.05f) / 0.25f + 0.5f, 0.0f, 1.0f);
      setPixel(p, x, y, toRgba(mixColour(white, black, blackness)));
    }
  }
  return p;
}

Picture paintMulticolourPelt(int width, int height) {
  Picture p = makePicture(width, height);
  const Colour black{0.12f, 0.10f, 0.09f};
  const Colour white{0.94f, 0.91f, 0.86f};
  const Colour orange{0.88f, 0.52f, 0.20f};
  const Colour grey{0.55f, 0.55f, 0.58f};
  const Colour cream{0.90f, 0.78f, 0.55f};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float u = static_cast<float>(x) / width, v = static_cast<float>(y) / height;
      float n1 = fractalNoise(u * 4.0f, v * 4.0f, 4, 4, 4, 61);
      float n2 = fractalNoise(u * 3.0f, v * 3.0f, 3, 3, 3, 62);
      // Two noises pick one of five patches; smooth steps blur the borders.
      Colour warm = mixColour(orange, cream, std::clamp((n2 - 0.45f) * 6.0f, 0.0f, 1.0f));
      Colour cool = mixColour(black, grey, std::clamp((n2 - 0.55f) * 6.0f, 0.0f, 1.0f));
      Colour c = mixColour(cool, warm, std::clamp((n1 - 0.42f) * 8.0f, 0.0f, 1.0f));
      c = mixColour(c, white, std::clamp((n1 - 0.62f) * 8.0f, 0.0f, 1.0f));
      float s = streaks(u, v, 48, 63);
      c = scaleColour(c, 0.75f + 0.45f * s);
      // streaks returns a value in [0, 1], so alpha runs from 0.75 to 1.0 and brightness from 0.75
      // to 1.2.
      setPixel(p, x, y, toRgba(c, 0.75f + 0.25f * s));  // thinner hair lets more through
    }
  }
  return p;
}

Picture paintBrownPelt(int width, int height) {
  Picture p = makePicture(width, height);
  const Colour base{0.42f, 0.27f, 0.15f};
  const Colour tips{0.78f, 0.58f, 0.36f};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float u = static_cast<float>(x) / width, v = static_cast<float>(y) / height;
      float s = streaks(u, v, 40, 71);
      float shade = fractalNoise(u * 2.0f, v * 2.0f, 2, 2, 3, 72);
      // The mix weight is 0 up to s of about 0.27 and reaches only 0.95 at s = 1, so the streaks
      // never fully take the tip colour.
      Colour c = mixColour(base, tips, std::clamp(s * 1.3f - 0.35f, 0.0f, 1.0f));
      // shade lies in [0, 1], giving large soft patches between 0.75 and 1.25 times the colour.
      setPixel(p, x, y, toRgba(scaleColour(c, 0.75f + 0.5f * shade)));
    }
  }
  return p;
}

Picture paintAgoutiPelt(int width, int height) {
  Picture p = makePicture(width, height);
  const Colour dark{0.22f, 0.19f, 0.16f};
  const Colour band{0.66f, 0.58f, 0.46f};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float u = static_cast<float>(x) / width, v = static_cast<float>(y) / height;
      // There are width / 4 streak columns, but never fewer than 8: width 256 gives 64, and width
      // 16 gives 8.
      float s = streaks(u, v, std::max(8, width / 4), 81);
      // width / 2 cells is about two pixels per cell, and the period equals the cell count so the
      // fine noise tiles too.
      float fine = valueNoise(u * width / 2.0f, v * 4.0f, width / 2, 4, 82);
      // Each hair is banded light and dark along its length.
      float bands = 0.5f + 0.5f * std::sin((v * 4.0f + s * 1.5f) * kTwoPi);
      // The weight runs from 0.15 up to 0.9, so neither the dark nor the light colour is ever
      // fully reached.
      Colour c = mixColour(dark, band, std::clamp(0.15f + 0.45f * bands * s + 0.3f * fine, 0.0f, 1.0f));
      setPixel(p, x, y, toRgba(c));
    }
  }
  return p;
}

Picture paintSheepskin(int width, int height) {
  Picture p = makePicture(width, height);
  const Colour shadow{0.62f, 0.55f, 0.43f};
  const Colour wool{0.97f, 0.94f, 0.86f};
  constexpr int kCells = 10;  // curls across the picture, repeating seamlessly
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // u and v are measured in curl cells, 0 to 10 across the picture.
      float u = static_cast<float>(x) / width * kCells, v = static_cast<float>(y) / height * kCells;
      int cu = static_cast<int>(std::floor(u)), cv = static_cast<int>(std::floor(v));
      // Distances to the nearest and second-nearest curl centre.
      float d1 = 9.0f, d2 = 9.0f;
      for (int j = cv - 1; j <= cv + 1; ++j) {
        for (int i = cu - 1; i <= cu + 1; ++i) {
          // Hashing the wrapped cell makes curls repeat every kCells cells, so opposite edges
          // match. fx and fy use the unwrapped i and j so each centre stays beside the pixel.
          int wi = ((i % kCells) + kCells) % kCells, wj = ((j % kCells) + kCells) % kCells;
          // The jitter keeps each centre between 0.2 and 0.8 inside its own cell.
          float fx = i + 0.2f + 0.6f * hashUnit(wi, wj, 91);
          float fy = j + 0.2f + 0.6f * hashUnit(wi, wj, 92);
          float d = std::hypot(u - fx, v - fy);
          if (d < d1) {
            d2 = d1;
            d1 = d;
          } else if (d < d2) {
            d2 = d;
          }
        }
      }
      // curl draws rings around the nearest centre, 2.2 of them per cell of distance.
      float curl = 0.5f + 0.5f * std::cos(d1 * kTwoPi * 2.2f);
      // edge is 0 where two curls meet (d1 equals d2) and 1 once the gap is at least 0.25, which
      // darkens the seams between curls.
      float edge = std::clamp((d2 - d1) * 4.0f, 0.0f, 1.0f);
      // The weight falls to 0.35 on the seams and, inside a curl, varies with the rings from 0.65
      // to 1.1, clamped to 1.
      Colour c = mixColour(shadow, wool, std::clamp(0.35f + 0.45f * curl * edge + 0.3f * edge, 0.0f, 1.0f));
      setPixel(p, x, y, toRgba(c));
    }
  }
  return p;
}
