// Mat3: a row-major 3 x 3 block of doubles. The solver keeps one per spring
// and three per node but only ever reads their diagonals; the off-diagonal
// entries are cleared, subtracted and copied along like the rest.
#pragma once

#include "common/vec3.h"

struct Mat3 {
  double m[3][3] = {};
};

inline void clearMat3(Mat3& a) { a = Mat3{}; }

inline void subtractMat3(Mat3& a, const Mat3& b) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) a.m[r][c] -= b.m[r][c];
}

inline Vec3d diagonalOf(const Mat3& a) { return {a.m[0][0], a.m[1][1], a.m[2][2]}; }

inline void setDiagonal(Mat3& a, Vec3d d) {
  a.m[0][0] = d.x;
  a.m[1][1] = d.y;
  a.m[2][2] = d.z;
}

// A zero diagonal entry (a node with no mass and no stiffness on that axis)
// has no reciprocal; it gets 0, so that axis simply receives no velocity
// change instead of an infinity that would spread through the system.
inline double reciprocalOrZero(double v) { return v == 0.0 ? 0.0 : 1.0 / v; }

inline void invertDiagonal(Mat3& a) {
  for (int i = 0; i < 3; ++i) a.m[i][i] = reciprocalOrZero(a.m[i][i]);
}
