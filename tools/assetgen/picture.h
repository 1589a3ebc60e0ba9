// Picture: an RGBA image in memory as the texture painters make it, rows
// stored bottom row first (the order a bottom-up TGA file keeps them in).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

// Colours are mixed in floats (0..1) and rounded once when stored.
struct Colour {
  float r = 0.0f, g = 0.0f, b = 0.0f;
};

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4, bottom row first
};

inline Picture makePicture(int width, int height) {
  return Picture{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 0)};
}

inline Rgba pixelAt(const Picture& p, int x, int y) {
  const uint8_t* q = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
  return {q[0], q[1], q[2], q[3]};
}

inline void setPixel(Picture& p, int x, int y, Rgba c) {
  uint8_t* q = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
  q[0] = c.r;
  q[1] = c.g;
  q[2] = c.b;
  q[3] = c.a;
}

inline uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

inline Rgba toRgba(Colour c, float alpha = 1.0f) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(alpha)}; }

inline Colour mixColour(Colour a, Colour b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

inline Colour scaleColour(Colour a, float s) { return {a.r * s, a.g * s, a.b * s}; }
