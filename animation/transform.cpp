// Matrix and quaternion arithmetic for posing skeletons.
#include "animation/transform.h"

#include <cmath>

// The rotation comes from the normalised quaternion. Each column c is multiplied by the scale on
// axis c, so scale acts before rotation, and the translation fills column 3. entry takes row then
// column.
Mat4 composeTransform(Vec3 t, Quat r, Vec3 s) {
  const Quat q = normalised(r);
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Mat4 out;
  const float rot[9] = {1 - 2 * (yy + zz), 2 * (xy - wz),     2 * (xz + wy),     //
                        2 * (xy + wz),     1 - 2 * (xx + zz), 2 * (yz - wx),     //
                        2 * (xz - wy),     2 * (yz + wx),     1 - 2 * (xx + yy)};
  const float scale[3] = {s.x, s.y, s.z};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) entry(out, r, c) = rot[r * 3 + c] * scale[c];
  }
  entry(out, 0, 3) = t.x;
  entry(out, 1, 3) = t.y;
  entry(out, 2, 3) = t.z;
  return out;
}

// Each of the 16 entries gets w times the matching entry of a.
void addWeighted(Mat4& sum, const Mat4& a, float w) {
  for (int i = 0; i < 16; ++i) sum.m[i] += a.m[i] * w;
}

Quat normalised(Quat q) {
  const float len = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  // A zero, NaN or infinite length yields the default Quat rather than a division by it.
  if (!(len > 0.0f) || !std::isfinite(len)) return Quat{};
  return {q.w / len, q.x / len, q.y / len, q.z / len};
}

Quat slerp(Quat a, Quat b, float t) {
  float cosine = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
  // q and -q are the same rotation. Flipping b to make the dot product non-negative makes the
  // blend take the shorter arc.
  if (cosine < 0.0f) {
    b = {-b.w, -b.x, -b.y, -b.z};
    cosine = -cosine;
  }
  float wa = 1.0f - t, wb = t;
  // Near 1 the sine approaches zero, so plain linear weights are used there. The normalise at the
  // end restores unit length.
  if (cosine < 0.9995f) {
    const float angle = std::acos(cosine);
    const float sine = std::sin(angle);
    wa = std::sin((1.0f - t) * angle) / sine;
    wb = std::sin(t * angle) / sine;
  }
  return normalised({wa * a.w + wb * b.w, wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z});
}

Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

Vec3 rotate(Quat q, Vec3 v) { return transformPoint(composeTransform({}, q, {1, 1, 1}), v); }

// The axis is used as given, so only a unit axis yields a unit quaternion. The result is in w, x,
// y, z order.
Quat axisAngle(Vec3 axis, float angle) {
  const float s = std::sin(angle * 0.5f);
  return {std::cos(angle * 0.5f), axis.x * s, axis.y * s, axis.z * s};
}
