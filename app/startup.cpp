// Start-up: the viewer's configuration, fixed GL state, the scene, the fur
// mesh of the configured model and its one fur object. Failures go back to
// the caller; the programs end the process on them (main).
#include <epoxy/gl.h>
#include <GL/freeglut.h>

#include <cstdio>

#include "app/application.h"
#include "common/random.h"
#include "common/runtime_path.h"
#include "furmesh/furmesh.h"
#include "image/textures.h"
#include "presets/presets.h"

namespace {

// Resolves the model path below the runtime root; the background read and the synchronous read
// both use it, so both open the same file.
std::string configuredModelPath(const ViewerConfig& config) {
  return pathBelowRoot(config.runtimeRoot, config.modelPath);
}

// Reads (unless given), centres and prepares the model, keeps it in the
// scene and builds the fur mesh from it.
std::optional<Failure> loadFurMesh(Viewer& viewer, ViewerConfig& config) {
  Scene& scene = viewer.scene;
  // The model comes from one of three sources, in order: a model handed in with the configuration
  // (moved out, leaving config.model null), a read already started by startModelRead (get() waits
  // for it and leaves the future invalid), or a read done here and now.
  if (config.model != nullptr) {
    scene.model = std::move(config.model);
  } else {
    ObjReadResult read =
        config.modelRead.valid() ? config.modelRead.get() : glmReadOBJ(configuredModelPath(config));
    // The read's notes are printed before its failure is checked, so they still appear when the
    // read fails.
    printMessages(read.notes);
    if (read.failure) return read.failure;
    scene.model = std::move(read.model);
  }
  ObjModel& model = *scene.model;
  if (config.startStep) config.startStep("building the fur mesh");
  glmCentreAndScale(model);
  glmTriangleNormals(model);
  std::printf("object loaded\n");
  std::fflush(stdout);
  // The mesh takes its random draws from sharedRandom(); randomAfterMesh keeps the generator's
  // value as it stands right after the build.
  scene.mesh = buildFurMesh(model, viewer.preset.surface.meshBuild, sharedRandom());
  viewer.randomAfterMesh = sharedRandom();
  if (config.furEveryFace) {
    for (FurFace& face : scene.mesh->faces) face.furred = true;
  }
  return std::nullopt;
}

}  // namespace

void startModelRead(ViewerConfig& config) {
  // Does nothing when a model is already given or a read is already under way, so a second call
  // starts no second read.
  if (config.model != nullptr || config.modelRead.valid()) return;
  // The path is worked out before the thread starts and captured by value, so the thread never
  // reads config.
  config.modelRead = std::async(std::launch::async, [path = configuredModelPath(config)] { return glmReadOBJ(path); });
}

ViewerConfig viewerConfig(const Deliverable& deliverable) {
  ViewerConfig config;
  config.modelPath = deliverable.modelPath;
  config.preset = deliverable.preset;
  return config;
}

KeyTarget keyTarget(Viewer& viewer) {
  Scene& scene = viewer.scene;
  FurObject* first = scene.object.get();
  // furMesh is null until addFurObject has stored an object in the scene.
  return KeyTarget{viewer.preset, first != nullptr ? first->furMesh : nullptr};
}

std::optional<Failure> addFurObject(Viewer& viewer, const ViewerConfig& config, ErrorNotice notice) {
  auto object = std::make_unique<FurObject>();
  object->dynamic = true;
  // The object points at the scene's mesh and does not own it; scene.mesh has to stay alive as
  // long as the object does.
  object->furMesh = viewer.scene.mesh.get();
  if (config.startStep) config.startStep("growing the strands and making the shells");
  if (auto failure = assembleFurObject(*object, viewer.preset, notice, config.runtimeRoot, !config.shellListsLater)) {
    return failure;
  }
  // The object reaches the scene only on success; on failure the unique_ptr frees it on return.
  viewer.scene.object = std::move(object);
  return std::nullopt;
}

std::optional<Failure> initApplication(Viewer& viewer, ViewerConfig& config, ErrorNotice notice) {
  glShadeModel(GL_SMOOTH);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);

  viewer.drag = DragState{};
  if (auto failure = loadFurMesh(viewer, config)) return failure;
  if (auto failure = addFurObject(viewer, config, notice)) return failure;
  TextureRead ground = loadTexture(pathBelowRoot(config.runtimeRoot, kGroundTexturePath).c_str());
  if (ground.failure) return ground.failure;
  viewer.scene.ground = std::move(ground.texture);

  viewer.overlay = OverlayState{};
  viewer.overlay.hudFont = GLUT_BITMAP_9_BY_15;
  return std::nullopt;
}

ViewerCreation createViewer(ViewerConfig config, ErrorNotice notice) {
  ViewerCreation made;
  made.viewer = std::make_unique<Viewer>();
  // The preset is set before initApplication runs, because loadFurMesh builds the mesh from
  // viewer.preset.surface.meshBuild.
  made.viewer->preset = config.preset;
  made.viewer->modelPath = config.modelPath;
  made.failure = initApplication(*made.viewer, config, notice);
  // A half-built viewer is released here, with the context still current.
  if (made.failure) made.viewer.reset();
  return made;
}
