// furview's scene from its settings, shared with the benchmark: the viewer
// configuration a settings record asks for, and the hair step or spring
// solver the frame runs.
#include "furview/session.h"

#include "furview/modelload.h"
#include "furview/scenegroom.h"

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

SessionStart startFurviewSession(const FurPreset& settings, std::unique_ptr<ObjModel> model,
                                 const std::filesystem::path& root, ErrorNotice notice, StartProgress* progress) {
  SessionStart start;
  const bool everyFace = noMaterialIsFurred(*model);
  ViewerConfig config = furviewViewerConfig(settings, std::move(model), root, everyFace);
  if (progress != nullptr) config.startStep = [progress](const char* step) { progress->begin(step); };
  ViewerCreation made = createViewer(std::move(config), notice);
  if (progress != nullptr) progress->begin("welding repeated positions and starting the hair");
  if (made.failure) {
    if (progress != nullptr) progress->end();
    start.failure = std::move(made.failure);
    return start;
  }
  start.session = std::make_unique<FurviewSession>();
  FurviewSession& session = *start.session;
  session.viewer = std::move(made.viewer);
  session.runtimeRoot = root;
  session.shellListsPending = session.viewer->config.shellListsLater;
  startSession(session, settings, everyFace);
  if (settings.dynamics.hairDriver == HairDriver::springSolver &&
      session.applied.dynamics.hairDriver != HairDriver::springSolver) {
    start.warnings.push_back(Message{Stream::err, solverFallbackWarning(session.solverUnavailable)});
  }
  // A notice has shown it; the panel keeps saying why there are no shells.
  session.shaderMessage = programsProblem(*session.viewer->scene.object);
  if (progress != nullptr) progress->end();
  return start;
}

namespace {

// What drives the hair besides the mesh and the dynamics, as the sleeping
// hair remembers it: the fur drawn or not, the step (welded or not) or the
// solver with its settings.
std::vector<float> hairDriverNumbers(const FurviewSession& session) {
  std::vector<float> numbers{session.viewer->scene.flags.renderFur ? 1.0f : 0.0f,
                             static_cast<float>(session.weld.followers.size())};
  if (const SolverDrive* drive = session.solver.get()) {
    numbers.insert(numbers.end(), {1.0f, drive->damping, static_cast<float>(drive->pull),
                                   static_cast<float>(drive->maxLagShare), static_cast<float>(drive->build.hairLength),
                                   static_cast<float>(drive->build.timeStep)});
  }
  return numbers;
}

// Whether the hair may be laid at its rest now: it moves (the fur drawn,
// its dynamics on) and the model stood still through the frame.
bool hairMayBeLaid(const FurviewSession& session) {
  const FurObject& object = *session.viewer->scene.object;
  return session.viewer->scene.flags.renderFur && object.dynamic && hairMayFallAsleep(*object.furMesh);
}

// The hair laid at its rest (the step's, welded where the model repeats a
// position; the solver's where it settled) and asleep from now.
void sleepAtRest(FurviewSession& session) {
  FurObject& object = *session.viewer->scene.object;
  // The step's own approach ends wherever its rounding leaves it; the
  // solver's balance has no closed form and stays where it settled.
  if (session.solver == nullptr) settleWeldedHair(*object.hairDynamics, session.weld, session.weldNormals);
  rememberHairDirections(session.restSettle, *object.furMesh);
  fallAsleep(session.hairSleep, *object.furMesh, *object.hairDynamics, hairDriverNumbers(session));
}

}  // namespace

bool screenshotLaysHairAtRest(const FurviewSession& session) {
  if (!session.screenshot || session.screenshot->taken || session.screenshot->frames) return false;
  if (session.solver != nullptr) return false;
  const std::optional<AnimationPlayback>& playback = session.playback;
  return !playback || !playback->playing || playback->speed == 0.0;
}

bool layHairToSleep(FurviewSession& session) {
  if (session.hairSleep.asleep || session.restSettle.stillFrames < kSettledFrameRun) return false;
  if (!hairMayBeLaid(session)) return false;
  sleepAtRest(session);
  return true;
}

void stepSessionHair(FurviewSession& session, Viewer& viewer) {
  FurObject& object = *viewer.scene.object;
  followSessionGroom(session);
  if (sleepsOn(session.hairSleep, *object.furMesh, *object.hairDynamics, hairDriverNumbers(session))) return;
  // A still model's screenshot needs only where the hair comes to rest:
  // it is laid there at once instead of stepped until it settles.
  if (screenshotLaysHairAtRest(session) && hairMayBeLaid(session)) {
    sleepAtRest(session);
    return;
  }
  if (session.solver == nullptr) {
    // As frameUpdate, with the hair of each repeated position stepped once.
    if (session.weld.empty() || !viewer.scene.flags.renderFur) {
      frameUpdate(viewer.scene);
    } else if (object.dynamic) {
      stepWeldedHair(*object.hairDynamics, session.weld, session.weldNormals);
    }
    return;
  }
  // As with the hair step: the hair moves only while the fur is drawn.
  if (!viewer.scene.flags.renderFur) return;
  stepSolverDrive(*session.solver, *object.furMesh, *object.hairDynamics);
}
