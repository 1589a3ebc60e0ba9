// What the eye's placement reads of the scene: the sphere that holds the
// model and its fur, the wheel's zoom, the model framed again, and the
// frame's placement. No GL: the benchmark and the tests use them without a
// window.
#include "furview/scene/sceneframing.h"

#include <algorithm>

#include "furmesh/furmesh.h"
#include "furview/scene/scenehair.h"
#include "furview/scene/scenerebuild.h"
#include "furview/shelldetail.h"

void zoomView(FurScene& scene, int notches) { scene.view.zoom = zoomAfterWheel(scene.view.zoom, notches); }

double modelRadius(const FurScene& scene) {
  const FurObject& object = *scene.viewer->scene.object;
  const FurMesh& mesh = *object.furMesh;
  float radius = 0.0f;
  for (const FurVertex& vertex : mesh.vertices) radius = std::max(radius, length(vertex.position - mesh.centre));
  // The shells stand out along the normals: the fur's tips lie this far out.
  const ShellSet* shells = object.shellSet.get();
  const float reach = shells == nullptr ? 0.0f
                                        : static_cast<float>(std::max(shells->growth.shellCount - 1, 0)) *
                                              scene.viewer->preset.surface.shellSpacing;
  return static_cast<double>(radius + reach);
}

ScenePlacement placeScene(const FurScene& scene, const PanelPlacement& panel, int width, int height) {
  ScenePlacement placement;
  placement.width = width;
  placement.height = height;
  placement.area = freeArea(width, height, panel);
  const double radius = modelRadius(scene);
  placement.setup = viewSetup(scene.view, radius, width, height, placement.area);
  placement.camera = setupCamera(placement.setup, width, height);
  placement.radiusPixels = radiusInPixels(radius, placement.setup.distance, focalPixels(height));
  placement.overlay = overlayOffset(placement.area, panel);
  return placement;
}

SettingsOutcome frameModel(FurScene& scene) {
  SettingsOutcome outcome;
  Viewer& viewer = *scene.viewer;
  FurObject& object = furObject(scene);
  FurMesh& mesh = *object.furMesh;
  DragState& drag = viewer.drag;
  drag.dragRotX = drag.dragRotY = drag.dragPanX = drag.dragPanZ = 0.0f;
  const Vec3 home{0.0f, 0.0f, -static_cast<float>(kHomeDistance)};
  if (scene.unturnedOffsets.size() == mesh.vertices.size()) {
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
      FurVertex& vertex = mesh.vertices[i];
      vertex.position = home + transformDirection(scene.firstTurn, scene.unturnedOffsets[i]);
      vertex.prevPosition = vertex.position;  // no swing from the jump
    }
    mesh.centre = home;
  }
  if (scene.playback) {
    // Stood in the first view, posed at the clip's time now, without a swing.
    scene.playback->turn = scene.firstTurn;
    poseFurMesh(*scene.playback, mesh);
    for (FurVertex& vertex : mesh.vertices) vertex.prevPosition = vertex.position;
  }
  // The hair starts again from the normals of the model as it now stands.
  updateSceneNormals(scene, mesh);
  initHairState(*object.hairDynamics);
  if (scene.solver) outcome.driverFellBack = rebuildDriver(scene);
  scene.view.fitted = true;
  scene.view.zoom = 1.0;
  return outcome;
}
