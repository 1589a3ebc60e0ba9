// Matrix and quaternion arithmetic for posing skeletons.
#include "animation/transform.h"

#include <cmath>

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 out;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a.m[r * 4 + k] * b.m[k * 4 + c];
      out.m[r * 4 + c] = sum;
    }
  }
  return out;
}

Vec3 transformPoint(const Mat4& a, Vec3 p) {
  const float* m = a.m;
  return {m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
          m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
}

Vec3 transformDirection(const Mat4& a, Vec3 d) {
  const float* m = a.m;
  return {m[0] * d.x + m[1] * d.y + m[2] * d.z, m[4] * d.x + m[5] * d.y + m[6] * d.z,
          m[8] * d.x + m[9] * d.y + m[10] * d.z};
}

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
    for (int c = 0; c < 3; ++c) out.m[r * 4 + c] = rot[r * 3 + c] * scale[c];
  }
  out.m[3] = t.x;
  out.m[7] = t.y;
  out.m[11] = t.z;
  return out;
}

void addWeighted(Mat4& sum, const Mat4& a, float w) {
  for (int i = 0; i < 16; ++i) sum.m[i] += a.m[i] * w;
}

Mat4 zeroMatrix() {
  Mat4 out;
  for (float& v : out.m) v = 0.0f;
  return out;
}

Quat normalised(Quat q) {
  const float len = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  if (!(len > 0.0f) || !std::isfinite(len)) return Quat{};
  return {q.w / len, q.x / len, q.y / len, q.z / len};
}

Quat slerp(Quat a, Quat b, float t) {
  float cosine = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
  if (cosine < 0.0f) {
    b = {-b.w, -b.x, -b.y, -b.z};
    cosine = -cosine;
  }
  float wa = 1.0f - t, wb = t;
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

Quat axisAngle(Vec3 axis, float angle) {
  const float s = std::sin(angle * 0.5f);
  return {std::cos(angle * 0.5f), axis.x * s, axis.y * s, axis.z * s};
}
