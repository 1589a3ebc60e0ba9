// How furview first shows a model: upright and from the front three-quarter,
// seen a little from above. The file's own up and front are used where its
// format names them; otherwise the model stands +Y up (the convention of OBJ
// and of the import library's scenes) and the front is the horizontal axis
// whose three-quarter view shows the most of the model's outline; where
// outlines nearly tie, the end the surface leans to (a head rather than a
// tail) is the front. The outline is a projection of the triangles into a
// small raster on the CPU.
// Pure: no GL.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "animation/transform.h"
#include "common/vec3.h"
#include "furview/framing.h"
#include "model/objmodel.h"

// The first view turns the model's front this far to the side of the eye
// (which looks down by kFramedPitchDegrees).
inline constexpr double kThreeQuarterDegrees = 45.0;

// A model as the outline sees it: positions about its centre and its
// triangles (indices into them; indices outside are skipped).
struct OutlineModel {
  std::span<const Vec3> points;
  std::span<const std::array<uint32_t, 3>> triangles;
};

// The turn that stands the model up (axes.up along +Y) with its front
// turned yawDegrees to the side: axes.front goes to (sin, 0, cos) of the
// yaw, +Z facing the eye.
Mat4 standingTurn(const ModelAxes& axes, double yawDegrees = kThreeQuarterDegrees);

// A turn of yawDegrees about the vertical axis.
Mat4 yawTurn(double yawDegrees);

// The area of the model's outline, turned by turn, as the eye sees it from
// pitchDegrees above the horizon (parallel projection), in the model's
// units squared; measured on a raster of resolution cells across the
// model's bounding circle, so turns of one model compare at one scale.
double outlineArea(const OutlineModel& model, const Mat4& turn, double pitchDegrees = kFramedPitchDegrees,
                   int resolution = 96);

// The level part of the lean of the model's surface (the area-weighted
// centre of its triangles) from its bounding box's centre; zero when it is
// under 1 % of the model's level size, as for a box or a ball.
Vec3 levelLean(const OutlineModel& model);

// The first view's turn: from the file's axes when given, else +Y up with
// the front among +Z, +X, -Z, -X whose three-quarter view has the largest
// outline (an outline within 2 % of a larger one keeps the earlier front).
// Among fronts within 5 % of the largest outline, the one the surface
// leans to most wins: the outline cannot tell a head from a tail.
Mat4 firstViewTurn(const OutlineModel& model, const std::optional<ModelAxes>& axes);
