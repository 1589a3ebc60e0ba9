// Cameras as values: the programs' lens, look-at and perspective matrices,
// and the ray through a pixel, all in OpenGL's column-major order.
#include <cmath>
#include <numbers>

#include "fur/camera.h"
#include "render/shading_matrix.h"

namespace fur {

namespace {

// A zero-length vector comes back unchanged, so no division by zero happens; (3, 0, 4) becomes
// (0.6, 0, 0.8) and (0, 0, 0) stays (0, 0, 0).
Vec3 normalised(Vec3 v) {
  const float n = length(v);
  return n > 0.0f ? v * (1.0f / n) : v;
}

// p (w = 1) through m, divided by w.
Vec3 project(const Mat4& m, Vec3 p) {
  // Column-major: row r of column c is m[c * 4 + r], so m[12], m[13] and m[14] carry the
  // translation.
  const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
  const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
  const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
  // The fourth row gives w, which a perspective matrix fills from depth so that the divide below
  // makes far points smaller.
  const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
  return Vec3{x / w, y / w, z / w};
}

}  // namespace

Mat4 lookAt(Vec3 eye, Vec3 target, Vec3 up) {
  const Vec3 f = normalised(target - eye);
  const Vec3 s = normalised(cross(f, up));
  const Vec3 u = cross(s, f);
  // The rows s, u and -f are written down the columns because of the column-major order, and the
  // last column is the eye moved into that basis and negated.
  return Mat4{s.x, u.x, -f.x, 0, s.y, u.y, -f.y, 0, s.z, u.z, -f.z, 0, -dot(s, eye), -dot(u, eye), dot(f, eye), 1};
}

Mat4 perspective(double fovYDegrees, double aspect, double nearPlane, double farPlane) {
  // Half the field of view in radians is degrees * pi / 360; at 60 degrees tan(30°) ≈ 0.577 and f
  // ≈ 1.732.
  const double f = 1.0 / std::tan(fovYDegrees * std::numbers::pi / 360.0);
  Mat4 m{};
  m[0] = static_cast<float>(f / aspect);
  m[5] = static_cast<float>(f);
  // Eye depth -near maps to NDC -1 and -far maps to +1; with near 0.01 and far 50, m[10] ≈ -1.0004
  // and m[14] ≈ -0.020.
  m[10] = static_cast<float>((farPlane + nearPlane) / (nearPlane - farPlane));
  // Puts -z into w for the perspective divide.
  m[11] = -1.0f;
  m[14] = static_cast<float>(2.0 * farPlane * nearPlane / (nearPlane - farPlane));
  return m;
}

Camera programsCamera(Viewport viewport) {
  Camera camera;
  camera.viewport = viewport;
  // A height of zero or less counts as 1, so 640 by 480 gives an aspect of 1.333 and nothing
  // divides by zero.
  const double aspect = static_cast<double>(viewport.width) / (viewport.height > 0 ? viewport.height : 1);
  // The view keeps Camera's default; callers set it.
  camera.projection = perspective(60.0, aspect, 0.01, 50.0);
  return camera;
}

Ray rayThroughPixel(const Camera& camera, double x, double y) {
  const Viewport& v = camera.viewport;
  const double width = v.width > 0 ? v.width : 1, height = v.height > 0 ? v.height : 1;
  // The pixel's centre in normalised device coordinates (y up).
  const float nx = static_cast<float>(2.0 * (x + 0.5) / width - 1.0);
  // Pixel rows count down from the top while NDC y points up; with a height of 480, y = 0 gives ny
  // ≈ 0.998.
  const float ny = static_cast<float>(1.0 - 2.0 * (y + 0.5) / height);
  Mat4 inverse{};
  // The inverse of projection times view takes NDC back to world space; a matrix that cannot be
  // inverted gives a ray from the origin down -z.
  if (!invertMat4(multiplyMat4(camera.projection, camera.view), &inverse)) return Ray{{}, {0.0f, 0.0f, -1.0f}};
  // NDC z of -1 is the near plane and +1 is the far plane, so the ray runs from one to the other.
  const Vec3 nearPoint = project(inverse, Vec3{nx, ny, -1.0f});
  const Vec3 farPoint = project(inverse, Vec3{nx, ny, 1.0f});
  return Ray{nearPoint, normalised(farPoint - nearPoint)};
}

}  // namespace fur
