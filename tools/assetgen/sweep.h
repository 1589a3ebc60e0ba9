// Swept tubes: a closed surface around a smooth spine curve, with elliptical
// rings whose radii vary along it and a single pole vertex at each end. An
// ellipsoid is simply a straight spine with an elliptic profile.
#pragma once

#include <functional>
#include <vector>

#include "tools/assetgen/mesh.h"

struct SweepShape {
  std::vector<Vec3> spine;  // control points the spine passes through, at least two
  int stations = 8;       // rings, the two poles included
  int segments = 8;       // vertices per ring
  // Ring radii as functions of the arc-length fraction s in [0, 1] from the
  // first control point: radiusA within the plane of the spine's bend (at a
  // right angle to the lateral direction), radiusB along the lateral one.
  std::function<float(float)> radiusA;
  std::function<float(float)> radiusB;
  Vec3 lateral{0.0f, 0.0f, 1.0f};  // must never be parallel to the spine
};

// Appends the sweep's vertices (tagged with part) and its triangles (to the
// given group), wound counter-clockwise seen from outside. Vertices come in
// spine order: the first pole, then ring after ring, then the last pole.
void addSweep(Mesh& mesh, int group, int part, const SweepShape& shape);

// Factor that rounds a tube's ends into half-ellipsoids: 1 in the middle,
// falling to 0 at s = 0 over the first `head` of the length and at s = 1
// over the last `tail`.
float roundedEnds(float s, float head, float tail);

// Elliptic profile: sqrt(1 - (2s - 1)^2), an ellipsoid over a straight spine.
float ellipsoidProfile(float s);
