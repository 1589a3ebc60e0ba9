// Centring and scaling into the unit cube, and unit facet normals. Sums and
// products are formed in double and stored as float at each step, so large
// coordinates cannot overflow in the intermediate values.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "model/objmodel.h"

ObjBounds glmBounds(const ObjModel& model) {
  const Vec3& first = model.vertices[1];
  ObjBounds b{{first.x, first.y, first.z}, {first.x, first.y, first.z}};
  for (uint32_t i = 1; i <= model.vertexCount; ++i) {
    const Vec3& v = model.vertices[i];
    const double c[3] = {v.x, v.y, v.z};
    for (int axis = 0; axis < 3; ++axis) {
      if (c[axis] > b.max[axis]) b.max[axis] = c[axis];
      if (c[axis] < b.min[axis]) b.min[axis] = c[axis];
    }
  }
  return b;
}

ObjPlacement glmUnitPlacement(const ObjBounds& b) {
  // The sum of the magnitudes of both bounds, which is the extent only when
  // the box contains the origin on that axis.
  ObjPlacement placement;
  double largestSum = 0.0;
  for (int axis = 0; axis < 3; ++axis) {
    largestSum = std::max(largestSum, std::fabs(b.max[axis]) + std::fabs(b.min[axis]));
    placement.centre[axis] = static_cast<float>((b.min[axis] + b.max[axis]) * 0.5);
  }
  // Every position at the origin: nothing to scale, only to centre. For a
  // box so small that 2 / sum overflows a float, the exact double factor is
  // applied instead (the scaled positions stay within [-1, 1]) and the
  // largest float is returned.
  const double exact = largestSum > 0.0 ? 2.0 / largestSum : 1.0;
  placement.reportedScale = static_cast<float>(std::min(exact, static_cast<double>(FLT_MAX)));
  placement.scale = exact <= FLT_MAX ? static_cast<double>(placement.reportedScale) : exact;
  return placement;
}

Vec3 glmPlace(const ObjPlacement& placement, Vec3 position) {
  float c[3] = {position.x, position.y, position.z};
  for (int axis = 0; axis < 3; ++axis) {
    const float moved = static_cast<float>(double{c[axis]} - placement.centre[axis]);
    c[axis] = static_cast<float>(double{moved} * placement.scale);
  }
  return {c[0], c[1], c[2]};
}

float glmCentreAndScale(ObjModel& model) {
  if (model.vertexCount == 0 || model.vertices.size() <= model.vertexCount) return 1.0f;
  const ObjPlacement placement = glmUnitPlacement(glmBounds(model));
  for (uint32_t i = 1; i <= model.vertexCount; ++i) model.vertices[i] = glmPlace(placement, model.vertices[i]);
  return placement.reportedScale;
}

void glmTriangleNormals(ObjModel& model) {
  model.facetNormalCount = model.triangleCount;
  model.facetNormals.assign(model.triangleCount + size_t{1}, Vec3{});
  auto position = [&model](int32_t index, Vec3& out) {
    if (index < 1 || static_cast<uint32_t>(index) > model.vertexCount || static_cast<size_t>(index) >= model.vertices.size()) {
      return false;
    }
    out = model.vertices[index];
    return true;
  };
  for (uint32_t i = 0; i < model.triangleCount && i < model.triangles.size(); ++i) {
    ObjTriangle& triangle = model.triangles[i];
    triangle.facetNormalIndex = static_cast<int32_t>(i + 1);
    Vec3 a, b, c;
    if (!position(triangle.vertexIndices[0], a) || !position(triangle.vertexIndices[1], b) ||
        !position(triangle.vertexIndices[2], c)) {
      continue;  // a triangle built with a bad index gets no direction: (0, 0, 0)
    }
    const double u[3] = {double{b.x} - a.x, double{b.y} - a.y, double{b.z} - a.z};
    const double v[3] = {double{c.x} - a.x, double{c.y} - a.y, double{c.z} - a.z};
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // Zero area (or corners that are not finite) has no direction; such a
    // triangle keeps (0, 0, 0) instead of a normal of NaNs.
    if (!(len > 0.0) || !std::isfinite(len)) continue;
    model.facetNormals[i + 1] = Vec3{static_cast<float>(n[0] / len), static_cast<float>(n[1] / len),
                                     static_cast<float>(n[2] / len)};
  }
}
