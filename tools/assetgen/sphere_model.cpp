// The fur ball: a unit sphere swept around the Y axis, normals along the
// radius, one furred material.
#include "tools/assetgen/models.h"
#include "tools/assetgen/sweep.h"

Mesh buildSphereMesh() {
  Mesh m;
  m.materials = {{"fur", {0.62f, 0.46f, 0.30f}, {0.20f, 0.15f, 0.10f}, {0.05f, 0.05f, 0.05f}, 40.0f, true}};
  int g = groupIndex(m, "ball", 0);
  SweepShape s;
  s.spine = {{0.0f, -1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
  s.stations = 26;
  s.segments = 36;
  s.radiusA = ellipsoidProfile;
  s.radiusB = ellipsoidProfile;
  addSweep(m, g, 0, s);
  m.normals.clear();
  for (Vec3 p : m.positions) m.normals.push_back(normalized(p));  // exact for a sphere
  return m;
}
