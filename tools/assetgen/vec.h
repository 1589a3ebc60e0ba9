// V3: the small float vector the asset generator builds its meshes with.
// Kept local so the generator stays independent of the programs it feeds.
#pragma once

#include <cmath>

struct V3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float dotV(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 crossV(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float lengthV(V3 a) { return std::sqrt(dotV(a, a)); }
inline V3 normalizedV(V3 a) {
  float l = lengthV(a);
  return l > 0.0f ? a * (1.0f / l) : V3{0.0f, 1.0f, 0.0f};
}
