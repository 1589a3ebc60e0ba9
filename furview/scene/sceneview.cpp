// furview's eye each frame: the lens, the eye's distance and height from
// the placement's numbers, loaded into GL before the frame draws, the
// overlay text moved out from under the panel, and the lawn of a framed view.
#include "furview/scene/sceneview.h"

#include <epoxy/gl.h>
#include <GL/glu.h>

#include <algorithm>

void loadSceneView(FurScene& scene, const ScenePlacement& placement) {
  const ViewSetup& setup = placement.setup;
  const int width = placement.width, height = placement.height;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (setup.programsView) {
    // Exactly as the programs load it: their picture, pixel for pixel.
    gluPerspective(kFieldOfViewY, static_cast<double>(width) / std::max(height, 1), kNearPlane, kFarPlane);
  } else {
    const Frustum& f = setup.frustum;
    glFrustum(f.left, f.right, f.bottom, f.top, f.nearPlane, f.farPlane);
  }
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // The model stays where the programs put it; the eye moves back or in,
  // and rises on a circle about the model's home centre.
  if (!setup.programsView) {
    glTranslated(0.0, 0.0, -setup.distance);
    glRotated(setup.pitchDegrees, 1.0, 0.0, 0.0);
    glTranslated(0.0, 0.0, kHomeDistance);
  }
  OverlayState& overlay = scene.viewer->overlay;
  overlay.offsetX = placement.overlay.x;
  overlay.offsetY = placement.overlay.y;
}

void drawFramedLawn(const GlTexture& ground, const LawnPatch& lawn) {
  // The programs' quad spans 10 units of x and 6 of z per texture repeat,
  // from (-5, -1); the patch carries that on in every direction.
  const auto corner = [](double x, double z) {
    glTexCoord2d((x + 5.0) / 10.0, (-1.0 - z) / 6.0);
    glVertex3d(x, kLawnHeight, z);
  };
  const double r = lawn.reach, z = lawn.centreZ;
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, ground.get());
  glBegin(GL_QUADS);
  glNormal3f(0, 1, 0);
  corner(-r, z + r);
  corner(-r, z - r);
  corner(r, z - r);
  corner(r, z + r);
  glEnd();
  glDisable(GL_TEXTURE_2D);
}
