// furview's scene from its settings, shared with the benchmark: the viewer
// configuration a settings record asks for and the scene started on it.
#include "furview/scene/scenecreate.h"

#include "furview/modelload.h"
#include "furview/scene/scenesettings.h"

ViewerConfig furviewViewerConfig(const FurPreset& settings, std::unique_ptr<ObjModel> model,
                                 const std::filesystem::path& root, bool everyFace) {
  ViewerConfig config;
  config.model = std::move(model);
  config.preset = scenePreset(settings, root);
  config.runtimeRoot = root.string();
  config.furEveryFace = everyFace;
  // The first frame chooses the shells' surface and builds their lists.
  config.shellListsLater = settings.surface.shellDetail != kShellDetailFull;
  return config;
}

std::string solverFallbackWarning(const std::string& reason) {
  return "furview: warning: dynamics.driver = \"spring_solver\" cannot be used: " + reason +
         " The per-vertex hair step drives the hair.\n";
}

SceneStart startFurScene(const FurPreset& settings, std::unique_ptr<ObjModel> model, const std::filesystem::path& root,
                         ErrorNotice notice, StartProgress* progress) {
  SceneStart start;
  const bool everyFace = noMaterialIsFurred(*model);
  ViewerConfig config = furviewViewerConfig(settings, std::move(model), root, everyFace);
  if (progress != nullptr) config.startStep = [progress](const char* step) { progress->begin(step); };
  const bool listsLater = config.shellListsLater;
  ViewerCreation made = createViewer(std::move(config), notice);
  if (progress != nullptr) progress->begin("welding repeated positions and starting the hair");
  if (made.failure) {
    if (progress != nullptr) progress->end();
    start.failure = std::move(made.failure);
    return start;
  }
  start.scene = std::make_unique<FurScene>();
  FurScene& scene = *start.scene;
  scene.viewer = std::move(made.viewer);
  scene.runtimeRoot = root;
  scene.shellListsPending = listsLater;
  startScene(scene, settings, everyFace);
  if (settings.dynamics.hairDriver == HairDriver::springSolver &&
      scene.viewer->preset.dynamics.hairDriver != HairDriver::springSolver) {
    start.warnings.push_back(Message{Stream::err, solverFallbackWarning(scene.solverUnavailable)});
  }
  // A notice has shown it; the panel keeps saying why there are no shells.
  scene.shaderMessage = programsProblem(*scene.viewer->scene.object);
  if (progress != nullptr) progress->end();
  return start;
}

