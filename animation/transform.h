// The small algebra of a posed skeleton: unit quaternions, the
// translation-rotation-scale form keys are written in, and the blend of a
// vertex's bones, over the library's Mat4 (column-major, as OpenGL).
// Pure arithmetic, single precision as the mesh is.
#pragma once

#include "common/vec3.h"

struct Quat {
  float w = 1.0f;
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

// The matrix that scales by s, then turns by r, then moves by t.
Mat4 composeTransform(Vec3 t, Quat r, Vec3 s);
// a * w added into sum, entry by entry (the blend of a vertex's bones).
void addWeighted(Mat4& sum, const Mat4& a, float w);

Quat normalised(Quat q);
// The shorter way from a to b; t in [0, 1]. Nearly equal rotations blend
// linearly (the angle's sine would divide by almost nothing).
Quat slerp(Quat a, Quat b, float t);
Vec3 lerp(Vec3 a, Vec3 b, float t);
// Turns v by the unit quaternion q.
Vec3 rotate(Quat q, Vec3 v);
// The quaternion turning by angle (radians) about a unit axis.
Quat axisAngle(Vec3 axis, float angle);
