// 4 x 4 float matrices in OpenGL's column-major order: the product and the
// inverse the shading layer needs for its matrix parameters.
#pragma once

#include <array>

using Mat4 = std::array<float, 16>;  // element (row r, column c) at [c * 4 + r]

// a x b, as OpenGL composes matrices (b is applied to a vector first).
Mat4 multiplyMat4(const Mat4& a, const Mat4& b);

// The inverse of m; false (and m unchanged in *out) when m is singular.
bool invertMat4(const Mat4& m, Mat4* out);

Mat4 identityMat4();
