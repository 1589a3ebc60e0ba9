// furview's eye each frame: the lens and the eye's distance from the
// framing's numbers, loaded into GL before the frame draws, and the overlay
// text moved out from under the panel.
#include <epoxy/gl.h>
#include <GL/freeglut.h>
#include <GL/glu.h>

#include <algorithm>

#include "furmesh/furmesh.h"
#include "furview/session.h"

void zoomView(FurviewSession& session, int notches) { session.view.zoom = zoomAfterWheel(session.view.zoom, notches); }

double modelRadius(const FurviewSession& session) {
  const FurObject& object = *session.viewer->scene.object;
  const FurMesh& mesh = *object.furMesh;
  float radius = 0.0f;
  for (const FurVertex& vertex : mesh.vertices) radius = std::max(radius, length(vertex.position - mesh.centre));
  // The shells stand out along the normals: the fur's tips lie this far out.
  const ShellSet* shells = object.shellSet.get();
  const float reach =
      shells == nullptr ? 0.0f : static_cast<float>(std::max(shells->shellCount - 1, 0)) * shells->shellSpacing;
  return static_cast<double>(radius + reach);
}

void placeSessionView(FurviewSession& session) {
  const int width = glutGet(GLUT_WINDOW_WIDTH);
  const int height = glutGet(GLUT_WINDOW_HEIGHT);
  const ScreenRect area = freeArea(width, height, session.panelPlacement);
  const ViewSetup setup = viewSetup(session.view, modelRadius(session), width, height, area);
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
