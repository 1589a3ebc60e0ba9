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
#include "presets/presets.h"

namespace {

// The preset's path below the root, or null when the preset names none.
std::string rootedPath(const std::string& root, const char* path) {
  return path != nullptr ? pathBelowRoot(root, path) : std::string();
}

const char* orNull(const char* original, const std::string& rooted) { return original != nullptr ? rooted.c_str() : nullptr; }

std::string configuredModelPath(const ViewerConfig& config) {
  return pathBelowRoot(config.runtimeRoot, config.modelPath);
}

// Reads (unless given), centres and prepares the model, keeps it in the
// scene and builds the fur mesh from it.
std::optional<Failure> loadFurMesh(Viewer& viewer) {
  ViewerConfig& config = viewer.config;
  Scene& scene = viewer.scene;
  if (config.model != nullptr) {
    scene.model = std::move(config.model);
  } else {
    ObjReadResult read =
        config.modelRead.valid() ? config.modelRead.get() : glmReadOBJ(configuredModelPath(config));
    printMessages(read.notes);
    if (read.failure) return read.failure;
    scene.model = std::move(read.model);
  }
  ObjModel& model = *scene.model;
  glmCentreAndScale(model);
  glmTriangleNormals(model);
  std::printf("object loaded\n");
  std::fflush(stdout);
  scene.meshes.push_back(buildFurMesh(model, config.meshBuild, sharedRandom()));
  viewer.randomAfterMesh = sharedRandom();
  if (config.furEveryFace) {
    for (FurFace& face : scene.meshes.back()->faces) face.furred = true;
  }
  return std::nullopt;
}

}  // namespace

RootedPreset::RootedPreset(const FurPreset& preset, const std::string& root)
    : values(preset),
      vertexProgramPath(rootedPath(root, preset.vertexProgramPath)),
      fragmentProgramPath(rootedPath(root, preset.fragmentProgramPath)),
      skinTexturePath(rootedPath(root, preset.skinTexturePath)) {
  values.vertexProgramPath = orNull(preset.vertexProgramPath, vertexProgramPath);
  values.fragmentProgramPath = orNull(preset.fragmentProgramPath, fragmentProgramPath);
  values.skinTexturePath = orNull(preset.skinTexturePath, skinTexturePath);
}

void startModelRead(ViewerConfig& config) {
  if (config.model != nullptr || config.modelRead.valid()) return;
  config.modelRead = std::async(std::launch::async, [path = configuredModelPath(config)] { return glmReadOBJ(path); });
}

ViewerConfig viewerConfig(const Deliverable& deliverable) {
  ViewerConfig config;
  config.name = deliverable.name;
  config.modelPath = deliverable.modelPath;
  config.preset = deliverable.preset;
  config.shellHeightExponent = deliverable.shellHeightExponent;
  config.meshBuild = deliverable.meshBuild;
  return config;
}

KeyTarget keyTarget(Viewer& viewer) {
  Scene& scene = viewer.scene;
  FurObject* first = scene.objects.empty() ? nullptr : scene.objects.front().get();
  return KeyTarget{scene.flags, first != nullptr ? first->furMesh : nullptr,
                   first != nullptr ? first->hairDynamics.get() : nullptr};
}

std::optional<Failure> addFurObject(Viewer& viewer, FurMesh& mesh, ErrorNotice notice) {
  auto object = std::make_unique<FurObject>();
  object->dynamic = true;
  object->furMesh = &mesh;
  if (auto failure = assembleFurObject(*object, viewer.preset->values, viewer.config.shellHeightExponent, notice,
                                       viewer.config.runtimeRoot)) {
    return failure;
  }
  viewer.scene.objects.push_back(std::move(object));
  return std::nullopt;
}

std::optional<Failure> rebuildFur(Viewer& viewer, const FurPreset& preset, ErrorNotice notice) {
  // The objects keep pointing at the preset's paths: it is replaced first.
  viewer.config.preset = preset;
  viewer.preset = std::make_unique<RootedPreset>(preset, viewer.config.runtimeRoot);
  for (auto& object : viewer.scene.objects) {
    if (auto failure = assembleFurObject(*object, viewer.preset->values, viewer.config.shellHeightExponent, notice,
                                         viewer.config.runtimeRoot)) {
      return failure;
    }
  }
  return std::nullopt;
}

std::optional<Failure> initApplication(Viewer& viewer, ErrorNotice notice) {
  glShadeModel(GL_SMOOTH);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);

  viewer.drag = DragState{};
  viewer.preset = std::make_unique<RootedPreset>(viewer.config.preset, viewer.config.runtimeRoot);
  if (auto failure = loadFurMesh(viewer)) return failure;
  if (auto failure = addFurObject(viewer, *viewer.scene.meshes.front(), notice)) return failure;

  viewer.scene.flags = DisplayFlags{};
  viewer.overlay = OverlayState{};
  viewer.overlay.hudFont = GLUT_BITMAP_9_BY_15;
  return std::nullopt;
}

ViewerCreation createViewer(ViewerConfig config, ErrorNotice notice) {
  ViewerCreation made;
  made.viewer = std::make_unique<Viewer>();
  made.viewer->config = std::move(config);
  made.failure = initApplication(*made.viewer, notice);
  // A half-built viewer is released here, with the context still current.
  if (made.failure) made.viewer.reset();
  return made;
}
