// furview's eye each frame: the lens and the eye's distance from the
// framing's numbers, loaded into GL before the frame draws, and the overlay
// text moved out from under the panel.
#include <epoxy/gl.h>
#include <GL/freeglut.h>
#include <GL/glu.h>

#include <algorithm>

#include "furview/session.h"
#include "furview/shelldetail.h"

void placeSessionView(FurviewSession& session) {
  const int width = glutGet(GLUT_WINDOW_WIDTH);
  const int height = glutGet(GLUT_WINDOW_HEIGHT);
  const ScreenRect area = freeArea(width, height, session.panelPlacement);
  const double radius = modelRadius(session);
  const ViewSetup setup = viewSetup(session.view, radius, width, height, area);
  // The shells' detail follows the model's size on the window.
  const double radiusPixels = radiusInPixels(radius, setup.distance, focalPixels(height));
  updateShellDetail(session, radiusPixels);
  updateShellStride(session, radiusPixels);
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
  // The model stays where the programs put it; the eye moves back or in.
  if (!setup.programsView) glTranslated(0.0, 0.0, kHomeDistance - setup.distance);
  OverlayState& overlay = session.viewer->overlay;
  const PixelOffset offset = overlayOffset(area, session.panelPlacement);
  overlay.offsetX = offset.x;
  overlay.offsetY = offset.y;
}
