// furview's eye and the programs' eye for the benchmark's frames.
#include "tools/furbench/furview_eye.h"

#include <epoxy/gl.h>
#include <GL/glu.h>

#include <algorithm>

#include "furview/session.h"
#include "furview/settingspanel.h"
#include "furview/shelldetail.h"

PanelPlacement firstPanelPlacement() { return PanelPlacement{true, false, kPanelFirstRect}; }

double furviewRadiusPixels(double radius, int width, int height) {
  const ScreenRect area = freeArea(width, height, firstPanelPlacement());
  const ViewSetup setup = viewSetup(ViewFraming{}, radius, width, height, area);
  return radiusInPixels(radius, setup.distance, focalPixels(height));
}

void placeFurviewEye(FurviewSession& session) {
  session.view = ViewFraming{};
  session.panelPlacement = firstPanelPlacement();
  placeSessionView(session);
}

void placeSessionAtProgramsEye(FurviewSession& session) {
  // Not fitted, no zoom, the whole window free: the programs' own view.
  session.view = ViewFraming{false, 1.0};
  session.panelPlacement = PanelPlacement{};
  placeSessionView(session);
}

void placeSessionEye(FurviewSession& session, BenchEye eye) {
  if (eye == BenchEye::furview) {
    placeFurviewEye(session);
  } else {
    placeSessionAtProgramsEye(session);
  }
}

void placeProgramsEye(int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(kFieldOfViewY, static_cast<double>(width) / std::max(height, 1), kNearPlane, kFarPlane);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}
