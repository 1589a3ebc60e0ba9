// The dog: a union of closed swept parts (body, neck, head, muzzle, nose,
// eyes, ears, legs, tail), grouped by material: a furred brown coat, a
// furred light belly, chest and muzzle, an unfurred dark nose and eyes.
#include <cmath>

#include "tools/assetgen/models.h"
#include "tools/assetgen/sweep.h"

namespace {

// Tapers linearly from r0 at s = 0 to r1 at s = 1.
float lerp(float r0, float r1, float s) { return r0 + (r1 - r0) * s; }

std::vector<MeshMaterial> dogMaterials() {
  return {
      {"coat", {0.55f, 0.35f, 0.20f}, {0.20f, 0.13f, 0.08f}, {0.05f, 0.05f, 0.05f}, 40.0f, true},
      {"light", {0.86f, 0.72f, 0.52f}, {0.30f, 0.25f, 0.18f}, {0.05f, 0.05f, 0.05f}, 40.0f, true},
      {"nose", {0.06f, 0.05f, 0.05f}, {0.02f, 0.02f, 0.02f}, {0.45f, 0.45f, 0.45f}, 300.0f, false},
      {"eye", {0.04f, 0.03f, 0.02f}, {0.01f, 0.01f, 0.01f}, {0.80f, 0.80f, 0.80f}, 600.0f, false},
  };
}
enum { kCoat, kLight, kNose, kEye };

// An ellipsoid with centre c and semi-axes (ax, ay, az), its spine along X.
SweepShape ellipsoid(Vec3 c, Vec3 semi, int stations, int segments) {
  SweepShape s;
  s.spine = {c - Vec3{semi.x, 0, 0}, c + Vec3{semi.x, 0, 0}};
  s.stations = stations;
  s.segments = segments;
  s.radiusA = [=](float t) { return semi.y * ellipsoidProfile(t); };
  s.radiusB = [=](float t) { return semi.z * ellipsoidProfile(t); };
  return s;
}

// A leg from the body down to the paw.
SweepShape leg(const std::vector<Vec3>& spine, float top, float ankle) {
  SweepShape s;
  s.spine = spine;
  s.stations = 14;
  s.segments = 10;
  s.radiusA = [=](float t) {
    float r = t < 0.55f ? lerp(top, ankle, t / 0.55f) : ankle;
    return r * roundedEnds(t, 0.1f, 0.08f);
  };
  s.radiusB = s.radiusA;
  return s;
}

// The leg's spine moved to the side z and shifted along X by step; the hip or
// shoulder end stays put so the leg still leaves the body at the same place.
std::vector<Vec3> atSide(std::vector<Vec3> points, float z, float step) {
  for (size_t i = 0; i < points.size(); ++i) {
    points[i].z = z;
    points[i].x += step * static_cast<float>(i) / static_cast<float>(points.size() - 1);
  }
  return points;
}

// The ears stand up from the top of the head and are thin across Z, so the
// viewer sees their broad side. Built tip first.
SweepShape ear(float side) {
  SweepShape s;
  // The far ear sits a little further back so that both show in profile.
  float back = side < 0.0f ? 0.06f : 0.0f;
  s.spine = {{0.98f - back, 1.17f, 0.16f * side}, {1.02f - back, 0.98f, 0.14f * side}, {1.05f - back, 0.78f, 0.11f * side}};
  s.stations = 10;
  s.segments = 10;
  s.radiusA = [](float t) { return 0.095f * std::pow(t, 0.7f) * roundedEnds(t, 0.0f, 0.15f); };
  s.radiusB = [](float t) { return 0.032f * std::pow(t, 0.5f) * roundedEnds(t, 0.0f, 0.15f); };
  return s;
}

}  // namespace

std::vector<int> dogKeyVertexPlan() {
  std::vector<int> plan(48, kDogEarRight);
  for (int v : {10, 11, 12}) plan[v - 1] = kDogTail;
  for (int v = 25; v <= 36; ++v) plan[v - 1] = kDogTail;
  for (int v = 18; v <= 24; ++v) plan[v - 1] = kDogEarLeft;
  for (int v = 37; v <= 48; ++v) plan[v - 1] = kDogEarLeft;
  return plan;
}

Mesh buildDogMesh() {
  Mesh m;
  m.materials = dogMaterials();
  // Tail and ears come first in the file, their tips first, so that the
  // earliest triangles lie at the tail's tip.
  int tail = groupIndex(m, "tail", kCoat);
  int earLeft = groupIndex(m, "ear_left", kCoat);
  int earRight = groupIndex(m, "ear_right", kCoat);
  int head = groupIndex(m, "head", kCoat);
  int muzzle = groupIndex(m, "muzzle", kLight);
  int neck = groupIndex(m, "neck", kCoat);
  int body = groupIndex(m, "body", kCoat);
  int belly = groupIndex(m, "belly", kLight);
  int legs = groupIndex(m, "legs", kCoat);
  int nose = groupIndex(m, "nose", kNose);
  int eyes = groupIndex(m, "eyes", kEye);

  SweepShape t;
  t.spine = {{-1.30f, 0.88f, 0}, {-1.24f, 0.62f, 0}, {-1.08f, 0.38f, 0}, {-0.80f, 0.16f, 0}};
  t.stations = 16;
  t.segments = 10;
  t.radiusA = [](float s) { return lerp(0.03f, 0.08f, s) * roundedEnds(s, 0.05f, 0.1f); };
  t.radiusB = t.radiusA;
  addSweep(m, tail, kDogTail, t);

  addSweep(m, earLeft, kDogEarLeft, ear(1.0f));
  addSweep(m, earRight, kDogEarRight, ear(-1.0f));

  SweepShape b;
  b.spine = {{-0.98f, 0.05f, 0}, {0.0f, 0.08f, 0}, {0.90f, 0.14f, 0}};
  b.stations = 26;
  b.segments = 24;
  // Boxier than an ellipsoid, and deeper at the chest than at the loins.
  b.radiusA = [](float s) { return lerp(0.33f, 0.39f, s) * std::cbrt(1.0f - std::pow(std::abs(2 * s - 1), 3.0f)); };
  b.radiusB = [](float s) { return lerp(0.27f, 0.29f, s) * std::cbrt(1.0f - std::pow(std::abs(2 * s - 1), 3.0f)); };
  addSweep(m, body, kDogBody, b);

  SweepShape n;
  n.spine = {{0.62f, 0.18f, 0}, {0.82f, 0.40f, 0}, {1.00f, 0.58f, 0}};
  n.stations = 9;
  n.segments = 14;
  n.radiusA = [](float s) { return lerp(0.26f, 0.21f, s) * roundedEnds(s, 0.2f, 0.2f); };
  n.radiusB = [](float s) { return lerp(0.21f, 0.17f, s) * roundedEnds(s, 0.2f, 0.2f); };
  addSweep(m, neck, kDogNeck, n);

  addSweep(m, head, kDogHead, ellipsoid({1.10f, 0.66f, 0}, {0.29f, 0.25f, 0.23f}, 14, 16));

  SweepShape mz;
  mz.spine = {{1.16f, 0.62f, 0}, {1.58f, 0.55f, 0}};
  mz.stations = 10;
  mz.segments = 14;
  mz.radiusA = [](float s) { return lerp(0.14f, 0.10f, s) * roundedEnds(s, 0.25f, 0.28f); };
  mz.radiusB = [](float s) { return lerp(0.13f, 0.09f, s) * roundedEnds(s, 0.25f, 0.28f); };
  addSweep(m, muzzle, kDogMuzzle, mz);

  addSweep(m, nose, kDogNose, ellipsoid({1.575f, 0.61f, 0}, {0.05f, 0.045f, 0.06f}, 8, 8));
  addSweep(m, eyes, kDogEyeLeft, ellipsoid({1.27f, 0.75f, 0.16f}, {0.035f, 0.035f, 0.035f}, 7, 8));
  addSweep(m, eyes, kDogEyeRight, ellipsoid({1.27f, 0.75f, -0.16f}, {0.035f, 0.035f, 0.035f}, 7, 8));

  const std::vector<Vec3> front = {{0.58f, -0.02f, 0}, {0.59f, -0.45f, 0}, {0.62f, -0.90f, 0}};
  const std::vector<Vec3> back = {{-0.62f, 0.0f, 0}, {-0.56f, -0.38f, 0}, {-0.70f, -0.66f, 0}, {-0.66f, -0.90f, 0}};
  struct LegShape {
    int leg, paw;
    const std::vector<Vec3>* spine;
    float z, step, top, ankle;
  };
  // The far legs stand a step inwards so all four show in profile.
  const LegShape legShapes[] = {{kDogLegFrontLeft, kDogPawFrontLeft, &front, 0.14f, 0.0f, 0.14f, 0.085f},
                              {kDogLegFrontRight, kDogPawFrontRight, &front, -0.14f, -0.12f, 0.14f, 0.085f},
                              {kDogLegBackLeft, kDogPawBackLeft, &back, 0.14f, 0.0f, 0.18f, 0.08f},
                              {kDogLegBackRight, kDogPawBackRight, &back, -0.14f, 0.12f, 0.18f, 0.08f}};
  for (const LegShape& l : legShapes) {
    std::vector<Vec3> spine = atSide(*l.spine, l.z, l.step);
    addSweep(m, legs, l.leg, leg(spine, l.top, l.ankle));
    // The paw reaches forward from the foot of the leg.
    Vec3 foot = spine.back();
    addSweep(m, legs, l.paw, ellipsoid({foot.x + 0.05f, -0.935f, foot.z}, {0.115f, 0.055f, 0.08f}, 9, 10));
  }

  computeSmoothNormals(m);

  // The underside and the chest of the body wear the lighter coat.
  std::vector<std::array<int, 3>> keep;
  for (const auto& tri : m.groups[body].triangles) {
    Vec3 nsum = m.normals[tri[0]] + m.normals[tri[1]] + m.normals[tri[2]];
    Vec3 nm = normalized(nsum);
    bool under = nm.y < -0.45f;
    bool chest = nm.x > 0.5f && nm.y < 0.1f;
    (under || chest ? m.groups[belly].triangles : keep).push_back(tri);
  }
  m.groups[body].triangles = keep;

  placeVerticesBySlot(m, dogKeyVertexPlan());
  centreMesh(m);
  return m;
}
