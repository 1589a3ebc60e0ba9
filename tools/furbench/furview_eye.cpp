// furview's eye and the programs' eye for the benchmark's frames.
#include "tools/furbench/furview_eye.h"

#include <epoxy/gl.h>
#include <GL/freeglut.h>
#include <GL/glu.h>

#include <algorithm>

#include "furview/panel/settingspanel.h"
#include "furview/scene/sceneframing.h"
#include "furview/scene/sceneshells.h"
#include "furview/scene/sceneview.h"
#include "furview/shelldetail.h"

PanelPlacement firstPanelPlacement() { return PanelPlacement{true, false, kPanelFirstRect}; }

double furviewRadiusPixels(double radius, int width, int height) {
  const ScreenRect area = freeArea(width, height, firstPanelPlacement());
  const ViewSetup setup = viewSetup(ViewFraming{}, radius, width, height, area);
  return radiusInPixels(radius, setup.distance, focalPixels(height));
}

namespace {

// The scene placed beside the panel for the current window, its shells
// following, the eye loaded.
void placeBeside(FurScene& scene, const PanelPlacement& panel) {
  const ScenePlacement placement =
      placeScene(scene, panel, glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
  updateSceneShells(scene, placement);
  loadSceneView(scene, placement);
}

}  // namespace

PanelPlacement placeFurviewEye(FurScene& scene) {
  scene.view = ViewFraming{};
  const PanelPlacement panel = firstPanelPlacement();
  placeBeside(scene, panel);
  return panel;
}

PanelPlacement placeSceneAtProgramsEye(FurScene& scene) {
  // Not fitted, no zoom, the whole window free: the programs' own view.
  scene.view = ViewFraming{false, 1.0};
  const PanelPlacement panel{};
  placeBeside(scene, panel);
  return panel;
}

PanelPlacement placeSceneEye(FurScene& scene, BenchEye eye) {
  return eye == BenchEye::furview ? placeFurviewEye(scene) : placeSceneAtProgramsEye(scene);
}

void placeProgramsEye(int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(kFieldOfViewY, static_cast<double>(width) / std::max(height, 1), kNearPlane, kFarPlane);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}
