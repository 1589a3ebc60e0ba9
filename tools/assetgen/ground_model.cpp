// The grass patch: a square grid over x, z in [-1, 1] whose height rolls
// gently, with analytic normals, all in one furred grass group. The viewer's
// eye looks level at the model, so the patch is tipped towards it (its far
// edge raised) to show the meadow from above rather than edge-on.
#include <cmath>

#include "tools/assetgen/models.h"

namespace {

constexpr int kCells = 40;
constexpr float kTiltRadians = 0.5236f;  // 30 degrees

// Turns about the X axis so that the far edge (z = -1) rises.
Vec3 tipTowardsEye(Vec3 p) {
  const float c = std::cos(kTiltRadians), s = std::sin(kTiltRadians);
  return {p.x, p.y * c - p.z * s, p.y * s + p.z * c};
}

float height(float x, float z) {
  return 0.05f * std::sin(2.1f * x + 0.4f) * std::cos(1.7f * z) + 0.025f * std::sin(3.7f * z + 1.3f * x);
}

Vec3 normalAt(float x, float z) {
  float dx = 0.05f * 2.1f * std::cos(2.1f * x + 0.4f) * std::cos(1.7f * z) + 0.025f * 1.3f * std::cos(3.7f * z + 1.3f * x);
  float dz = -0.05f * 1.7f * std::sin(2.1f * x + 0.4f) * std::sin(1.7f * z) + 0.025f * 3.7f * std::cos(3.7f * z + 1.3f * x);
  return normalized({-dx, 1.0f, -dz});
}

}  // namespace

Mesh buildGroundMesh() {
  Mesh m;
  m.materials = {{"grass", {0.30f, 0.55f, 0.18f}, {0.10f, 0.20f, 0.06f}, {0.02f, 0.02f, 0.02f}, 20.0f, true}};
  int g = groupIndex(m, "ground", 0);
  for (int j = 0; j <= kCells; ++j) {
    for (int i = 0; i <= kCells; ++i) {
      float x = -1.0f + 2.0f * i / kCells, z = -1.0f + 2.0f * j / kCells;
      m.positions.push_back(tipTowardsEye({x, height(x, z), z}));
      m.normals.push_back(tipTowardsEye(normalAt(x, z)));
      m.texCoords.push_back({static_cast<float>(i) / kCells, static_cast<float>(j) / kCells});
      m.part.push_back(0);
    }
  }
  auto at = [](int i, int j) { return j * (kCells + 1) + i; };
  for (int j = 0; j < kCells; ++j) {
    for (int i = 0; i < kCells; ++i) {
      // Counter-clockwise seen from above (+Y).
      m.groups[g].triangles.push_back({at(i, j), at(i, j + 1), at(i + 1, j + 1)});
      m.groups[g].triangles.push_back({at(i, j), at(i + 1, j + 1), at(i + 1, j)});
    }
  }
  return m;
}
