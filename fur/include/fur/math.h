// The vectors and matrices the fur speaks in: three numbers for positions,
// normals, directions and forces (single precision as the mesh is; double
// for the spring solver), and 4x4 single-precision matrices laid out as
// OpenGL reads them. One family with one layout, shared by the library's
// callers and its insides.
// Public: the standard library only.
#pragma once

#include <array>
#include <cmath>
#include <type_traits>

namespace fur {

// Three numbers of type T. Vec3 and Vec3d below are the two in use; both
// are plain aggregates, so Vec3{x, y, z}, Vec3{.y = 1} and Vec3 v{} work.
template <class T>
struct BasicVec3 {
  T x = T(0);
  T y = T(0);
  T z = T(0);
};

using Vec3 = BasicVec3<float>;
using Vec3d = BasicVec3<double>;

// A scalar operand takes the vector's own type, converted as before: the
// vector alone decides which of the family is meant.
template <class T>
using ScalarOf = std::type_identity_t<T>;

template <class T>
BasicVec3<T> operator+(BasicVec3<T> a, BasicVec3<T> b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
template <class T>
BasicVec3<T> operator-(BasicVec3<T> a, BasicVec3<T> b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
template <class T>
BasicVec3<T> operator*(BasicVec3<T> a, ScalarOf<T> s) {
  return {a.x * s, a.y * s, a.z * s};
}
template <class T>
BasicVec3<T> operator/(BasicVec3<T> a, ScalarOf<T> s) {
  return {a.x / s, a.y / s, a.z / s};
}
template <class T>
BasicVec3<T>& operator+=(BasicVec3<T>& a, BasicVec3<T> b) {
  a = a + b;
  return a;
}
template <class T>
BasicVec3<T>& operator-=(BasicVec3<T>& a, BasicVec3<T> b) {
  a = a - b;
  return a;
}
template <class T>
bool operator==(BasicVec3<T> a, BasicVec3<T> b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

template <class T>
T dot(BasicVec3<T> a, BasicVec3<T> b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
template <class T>
BasicVec3<T> cross(BasicVec3<T> a, BasicVec3<T> b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Axis by axis (the solver scales vectors by matrix diagonals).
template <class T>
BasicVec3<T> scaleEach(BasicVec3<T> a, BasicVec3<T> b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
template <class T>
T length(BasicVec3<T> a) {
  return std::sqrt(dot(a, a));
}
template <class T>
bool isFinite(BasicVec3<T> a) {
  return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z);
}

// A 4x4 matrix in OpenGL's column-major order: element (row r, column c) at
// m[c * 4 + r], so m.data() goes to GL as it is. Points are columns, so
// a * b applies b first. A matrix left as it is made is the identity.
struct Mat4 {
  std::array<float, 16> m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

inline float& entry(Mat4& a, int row, int column) { return a.m[column * 4 + row]; }
inline float entry(const Mat4& a, int row, int column) { return a.m[column * 4 + row]; }

inline Mat4 zeroMatrix() { return Mat4{{}}; }

// In single precision, each entry summed in the order of k.
inline Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 out;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += entry(a, r, k) * entry(b, k, c);
      entry(out, r, c) = sum;
    }
  }
  return out;
}

inline Vec3 transformPoint(const Mat4& a, Vec3 p) {
  return {entry(a, 0, 0) * p.x + entry(a, 0, 1) * p.y + entry(a, 0, 2) * p.z + entry(a, 0, 3),
          entry(a, 1, 0) * p.x + entry(a, 1, 1) * p.y + entry(a, 1, 2) * p.z + entry(a, 1, 3),
          entry(a, 2, 0) * p.x + entry(a, 2, 1) * p.y + entry(a, 2, 2) * p.z + entry(a, 2, 3)};
}

// The upper 3x3 only: directions do not move.
inline Vec3 transformDirection(const Mat4& a, Vec3 d) {
  return {entry(a, 0, 0) * d.x + entry(a, 0, 1) * d.y + entry(a, 0, 2) * d.z,
          entry(a, 1, 0) * d.x + entry(a, 1, 1) * d.y + entry(a, 1, 2) * d.z,
          entry(a, 2, 0) * d.x + entry(a, 2, 1) * d.y + entry(a, 2, 2) * d.z};
}

// 4 x 4 matrices in OpenGL's column-major order: element (row r, column c)
// at [c * 4 + r]; a * b applies b to a point first.
using Mat4 = std::array<float, 16>;

inline Mat4 identityMat4() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

}  // namespace fur
