// Start-up: fixed GL state, the scene, the fur mesh of the program's model and
// its one fur object. The only place where a failed read ends the process.
#include <epoxy/gl.h>
#include <GL/freeglut.h>

#include <cstdio>

#include "app/application.h"
#include "app/error_notice.h"
#include "common/random.h"
#include "furmesh/furmesh.h"
#include "presets/presets.h"
#include "render/furobject.h"

Scene* scene = nullptr;
DragState drag;
OverlayState overlay;

namespace {

// Reads, centres and prepares the model, keeps it in the scene and builds the
// fur mesh from it.
FurMesh* loadFurMesh(Scene& target, const Deliverable& deliverable) {
  ObjReadResult read = glmReadOBJ(deliverable.modelPath);
  printMessages(read.notes);
  if (read.failure) exitWithFailure(*read.failure);
  target.model = new SceneModel{std::move(read.model)};
  ObjModel& model = *target.model->objModel;
  glmCentreAndScale(model);
  glmTriangleNormals(model);
  std::printf("object loaded\n");
  std::fflush(stdout);
  return buildFurMesh(model, deliverable.meshBuild, sharedRandom()).release();
}

// Shading failures at start-up: a blocking notice, then start-up goes on.
// No callbacks are registered yet, so there is nothing to restore.
void showStartupNotice(const char* caption, const char* text) { showErrorNotice(caption, text); }

}  // namespace

void addFurObject(Scene& target, FurMesh* mesh) {
  auto* object = new FurObject;
  object->dynamic = true;
  object->furMesh = mesh;
  if (auto failure = assembleFurObject(*object, builtDeliverable(), showStartupNotice)) exitWithFailure(*failure);
  target.objects[target.objectCount] = object;
  target.objectCount += 1;
}

bool initApplication() {
  glShadeModel(GL_SMOOTH);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);

  drag = DragState{};
  scene = new Scene;
  scene->objectCount = 0;
  FurMesh* mesh = loadFurMesh(*scene, builtDeliverable());
  addFurObject(*scene, mesh);

  scene->showHairDirections = false;
  scene->renderFur = true;
  scene->showWireframe = false;
  scene->showNormals = false;

  overlay.fpsTimeBase = 0;
  overlay.hudFont = GLUT_BITMAP_9_BY_15;
  return true;
}
