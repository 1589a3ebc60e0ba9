// furview's scene from its settings, shared with the benchmark: the viewer
// configuration a settings record asks for, and the hair step or spring
// solver the frame runs.
#include "furview/session.h"

FurviewViewerStart furviewViewerStart(const FurSettings& settings, std::unique_ptr<ObjModel> model,
                                      const std::filesystem::path& root, bool everyFace) {
  FurviewViewerStart start;
  start.preset = rootedPresetOf(settings, root);
  start.config.name = "furview";
  start.config.model = std::move(model);
  start.config.preset = start.preset->values;
  start.config.shellHeightExponent = settings.shellHeightExponent;
  start.config.meshBuild = settings.meshBuild;
  start.config.runtimeRoot = root.string();
  start.config.furEveryFace = everyFace;
  return start;
}

void stepSessionHair(FurviewSession& session, Viewer& viewer) {
  if (session.solver == nullptr) {
    frameUpdate(viewer.scene);
    return;
  }
  // As with the hair step: the hair moves only while the fur is drawn.
  if (!viewer.scene.flags.renderFur) return;
  FurObject& object = *viewer.scene.objects.front();
  stepSolverDrive(*session.solver, *object.furMesh, *object.hairDynamics);
}
