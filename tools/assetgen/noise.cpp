// Value noise on an integer lattice with smoothstep blending.
#include "tools/assetgen/noise.h"

#include <cmath>

namespace {

int wrap(int v, int period) {
  // C++ % keeps the sign of v, so a negative remainder is shifted up: wrap(-1, 4) gives -1 + 4 =
  // 3.
  int m = v % period;
  return m < 0 ? m + period : m;
}

// Smoothstep is 0 at 0 and 1 at 1, with zero slope at both ends, so blends show no creases along
// lattice lines.
float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

uint32_t hash2(int x, int y, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B9u;
  h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<uint32_t>(y) * 0xC2B2AE35u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

// The top 24 bits divided by 2^24 give at most (2^24 - 1) / 2^24, so 1 is never reached.
float hashUnit(int x, int y, uint32_t seed) { return static_cast<float>(hash2(x, y, seed) >> 8) / 16777216.0f; }

float valueNoise(float x, float y, int periodX, int periodY, uint32_t seed) {
  float fx = std::floor(x);
  float fy = std::floor(y);
  int ix = static_cast<int>(fx);
  int iy = static_cast<int>(fy);
  float tx = smooth(x - fx);
  float ty = smooth(y - fy);
  int x0 = wrap(ix, periodX), x1 = wrap(ix + 1, periodX);
  // Wrapping the corner indices makes lattice columns ix and ix + periodX hash alike, which is
  // what lets the picture tile.
  int y0 = wrap(iy, periodY), y1 = wrap(iy + 1, periodY);
  float a = hashUnit(x0, y0, seed), b = hashUnit(x1, y0, seed);
  float c = hashUnit(x0, y1, seed), d = hashUnit(x1, y1, seed);
  float top = a + (b - a) * tx;
  float bottom = c + (d - c) * tx;
  return top + (bottom - top) * ty;
}

float fractalNoise(float x, float y, int periodX, int periodY, int octaves, uint32_t seed) {
  float sum = 0.0f, weight = 1.0f, total = 0.0f;
  for (int o = 0; o < octaves; ++o) {
    // Each octave gets its own seed, offset by 101 per octave, so the layers are not copies of one
    // another.
    sum += weight * valueNoise(x, y, periodX, periodY, seed + static_cast<uint32_t>(o) * 101u);
    total += weight;
    weight *= 0.5f;
    x *= 2.0f;
    y *= 2.0f;
    // The periods double along with the coordinates, so every layer still tiles. The weights run
    // 1, 0.5, 0.25 and so on; with three octaves total is 1.75.
    periodX *= 2;
    periodY *= 2;
  }
  return sum / total;
}
