// The product and the inverse the shading layer needs for its matrix
// parameters, over the library's Mat4 (OpenGL's column-major order). Both
// work in double precision: modelview matrices with large translations
// keep their accuracy in float.
#pragma once

#include "common/vec3.h"

// a x b, as OpenGL composes matrices (b is applied to a vector first).
Mat4 multiplyMat4(const Mat4& a, const Mat4& b);

// The inverse of m; false (and m unchanged in *out) when m is singular.
bool invertMat4(const Mat4& m, Mat4* out);
