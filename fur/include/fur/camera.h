// The eye a scene is drawn through, as a plain value: where it looks from
// (view) and its lens (projection), both column-major like OpenGL, and the
// part of the framebuffer drawn into. Rays through a pixel for picking come
// from the same value, so what is picked is what was drawn.
// Public: the standard library only.
#pragma once

#include "fur/math.h"

namespace fur {

// Pixels of the framebuffer, from its bottom-left corner as OpenGL counts.
struct Viewport {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct Camera {
  Mat4 view = identityMat4();
  Mat4 projection = identityMat4();
  Viewport viewport;
};

// The eye at eye looking at target, up roughly up.
Mat4 lookAt(Vec3 eye, Vec3 target, Vec3 up);
// A perspective lens: vertical field of view in degrees, width over height,
// and the near and far planes (both positive).
Mat4 perspective(double fovYDegrees, double aspect, double nearPlane, double farPlane);

// The eye of the four programs for a viewport: at the origin looking down
// -z, 60 degrees over the height, planes at 0.01 and 50; a scene is made
// with its model 3 units in front of it.
Camera programsCamera(Viewport viewport);

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
};

// The ray from the eye through a pixel of the viewport, given from the
// framebuffer's top-left corner (as windows report the pointer).
Ray rayThroughPixel(const Camera& camera, double x, double y);

}  // namespace fur
