// Product and inverse of column-major 4 x 4 matrices. The inverse works in
// double precision (Gauss-Jordan with partial pivoting) so that modelview
// matrices with large translations keep their accuracy in float.
#include "render/shading_matrix.h"

#include <algorithm>
#include <cmath>
#include <utility>

Mat4 multiplyMat4(const Mat4& a, const Mat4& b) {
  Mat4 out;
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += double(entry(a, r, k)) * double(entry(b, k, c));
      entry(out, r, c) = static_cast<float>(sum);
    }
  }
  return out;
}

bool invertMat4(const Mat4& m, Mat4* out) {
  double a[4][8];  // [row][column]: m on the left, identity on the right
  double scale = 0.0;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      a[r][c] = entry(m, r, c);
      a[r][c + 4] = (r == c) ? 1.0 : 0.0;
      scale = std::max(scale, std::fabs(a[r][c]));
    }
  }
  if (scale == 0.0 || !std::isfinite(scale)) return false;
  // A pivot this small next to the largest entry means the matrix flattens
  // space; its "inverse" would be noise.
  const double tiny = scale * 1e-12;
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 4; ++r) {
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    }
    if (std::fabs(a[pivot][col]) <= tiny) return false;
    if (pivot != col) {
      for (int c = 0; c < 8; ++c) std::swap(a[pivot][c], a[col][c]);
    }
    const double inv = 1.0 / a[col][col];
    for (int c = 0; c < 8; ++c) a[col][c] *= inv;
    for (int r = 0; r < 4; ++r) {
      if (r == col) continue;
      const double f = a[r][col];
      if (f == 0.0) continue;
      for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
    }
  }
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) entry(*out, r, c) = static_cast<float>(a[r][c + 4]);
  }
  return true;
}
