// The generator builds its meshes in the library's float vectors
// (fur/math.h: a public header of the standard library only, so the
// generator still depends on none of the programs it feeds).
#pragma once

#include "fur/math.h"

using fur::Vec3;
using fur::cross;
using fur::dot;
using fur::length;

// Unit length; a zero vector becomes +Y, still a direction a normal can take.
inline Vec3 normalized(Vec3 a) {
  float l = length(a);
  return l > 0.0f ? a * (1.0f / l) : Vec3{0.0f, 1.0f, 0.0f};
}
