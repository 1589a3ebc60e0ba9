// furview: fur on a model of the user's own, tuned live in a panel. The
// command line, the settings, the runtime files and the model are checked
// here before the window opens; every way the process ends is decided here.
#include <chrono>
#include <cstdio>
#include <memory>
#include <filesystem>
#include <utility>

#include "app/application.h"
#include "app/error_notice.h"
#include "app/viewer_start.h"
#include "furview/commandline.h"
#include "furview/messages.h"
#include "furview/modelload.h"
#include "furview/outputfile.h"
#include "furview/runtime_root.h"
#include "furview/scene/sceneanimation.h"
#include "furview/scene/scenecreate.h"
#include "furview/scene/sceneframing.h"
#include "furview/scene/scenegroom.h"
#include "furview/scene/scenematerials.h"
#include "furview/session.h"
#include "furview/startsettings.h"
#include "furview/startskin.h"
#include "furview/windowinput.h"

namespace {

int endWith(const CommandLineExit& exit) {
  if (exit.stream == Stream::out) {
    std::fputs(exit.text.c_str(), stdout);
  } else {
    sayOnStderr(exit.text);
  }
  return exit.exitStatus;
}

// A notice at start-up (shaders that do not compile): its line on standard
// error led by the program's name, then the window.
void startupNotice(const char* caption, const char* text) {
  sayOnStderr(std::string(text != nullptr ? text : "") + "\n");
  showErrorNoticeWindow(caption, text);
}

}  // namespace

int main(int argc, char** argv) {
  const FurviewCommandLine commandLine = parseFurviewCommandLine(argc, argv);
  if (commandLine.exit) return endWith(*commandLine.exit);
  const FurviewOptions& options = *commandLine.options;

  StartSettings started = startSettings(options);
  if (started.failure) exitFurview(*started.failure);
  const FurPreset& settings = *started.settings;

  const std::filesystem::path executable = currentExecutable(argc > 0 ? argv[0] : nullptr);
  const std::optional<std::filesystem::path> root = findRuntimeRoot(executable);
  if (!root) {
    sayOnStderr(runtimeRootMissingText(executable));
    return 1;
  }
  // A skin the user named that cannot be read is named with where it was
  // asked for, before the model's read and the window.
  if (auto failure = checkStartSkin(options, settings, *root)) exitFurview(*failure);

  // The screenshot's file and the recording's are tried before the model's
  // read and the window: a name that cannot be written ends the run at once.
  if (options.screenshotPath) {
    if (const std::optional<std::string> problem = outputFileProblem(*options.screenshotPath)) {
      sayOnStderr(*options.screenshotPath + ": cannot write the picture (" + *problem + ")\n");
      return 1;
    }
  }
  std::optional<RecordPlan> record;
  if (options.recordPath) {
    record = openRecordPlan(*options.recordPath, options.windowWidth, options.windowHeight, options.recordFps,
                            recordFrameCount(options), options.turntableDegreesPerSecond);
    if (!record->error.empty()) {
      sayOnStderr(record->error + "\n");
      return 1;
    }
  }

  // A moves file is read whole before the window: a bad one is refused with
  // its line.
  std::optional<MovesScript> moves;
  if (options.movesPath) {
    MovesRead movesRead = readMovesFile(*options.movesPath, options.recordFps);
    if (!movesRead.script) {
      sayOnStderr(movesRead.problem + "\n");
      return movesRead.unreadable ? 1 : kUsageExitStatus;
    }
    moves = std::move(movesRead.script);
  }

  // Each long step of the start says how far it has come, once a second.
  StartProgress progress;
  ObjReadResult read = readUserModel(options.modelPath, &progress);
  if (read.failure) exitFurview(*read.failure);
  // The clip and speed the command line names, else the settings file's. A
  // clip the model does not have is named before the window opens.
  std::optional<std::string> clip = options.animation;
  double speed = options.animationSpeed.value_or(1.0);
  if (started.animation) {
    if (!clip) clip = started.animation->clip;
    if (!options.animationSpeed) speed = started.animation->speed;
  }
  if (clip) {
    const PlaybackStart check = startPlayback(*read.model, MeshBuild::sharedVertices, clip);
    if (!check.problem.empty()) {
      sayOnStderr(check.problem + "\n");
      return kUsageExitStatus;
    }
  }

  // GLUT sees the program's name only: furview's options are not its own.
  int glutArgc = 1;
  char* glutArgv[] = {argv[0], nullptr};
  const ViewerWindow window{options.windowWidth, options.windowHeight,
                            "furview - " + std::filesystem::path(options.modelPath).filename().string()};
  openViewerWindow(&glutArgc, glutArgv, window);

  // An unattended screenshot or recording must not wait for a notice to be
  // confirmed; a picture without the fur it was asked for is none, so
  // shaders that do not compile end it with the compiler's text.
  const bool unattended = options.screenshotPath || options.recordPath;
  const ErrorNotice notice = unattended ? [](const char*, const char*) {} : startupNotice;
  SceneStart start = startFurScene(settings, std::move(read.model), *root, notice, &progress);
  if (start.failure) exitFurview(*start.failure);
  printFurviewMessages(start.warnings);
  const std::unique_ptr<FurviewSession> made = std::make_unique<FurviewSession>();
  FurviewSession& session = *made;
  session.scene = std::move(*start.scene);
  session.loop.lastFrameStart = std::chrono::steady_clock::now();
  FurScene& scene = session.scene;
  const std::vector<std::string> unknown = applyMaterialSwitches(scene, started.materialFur);
  if (!unknown.empty()) {
    sayOnStderr("warning: " + *options.settingsPath + ": [materials] names " + unknownMaterialsText(unknown) +
                ", which " + options.modelPath + " does not have\n");
  }
  // A groom made for another model, or a damaged one, ends the run: the
  // picture asked for would not be the groomed one.
  if (!started.groomPath.empty()) {
    if (auto failure = loadSceneGroom(scene, started.groomPath)) exitFurview(*failure);
  }
  // Masks go over that groom, the length first; one that cannot be laid
  // ends the run as a bad groom does.
  const std::pair<const std::optional<std::string>*, MaskChannel> masks[] = {
      {&options.lengthMaskPath, MaskChannel::length}, {&options.densityMaskPath, MaskChannel::density}};
  for (const auto& [path, channel] : masks) {
    if (!*path) continue;
    if (std::optional<Failure> failure = loadSceneMask(scene, **path, channel)) {
      failure->exitStatus = kGroomExitStatus;
      exitFurview(*failure);
    }
  }
  const FurObject& object = *scene.viewer->scene.object;
  if (unattended && object.programsFailure) exitFurview(*object.programsFailure);
  attachViewer(*scene.viewer, display);
  session.panel.shown = options.showPanel;
  // Without the panel the picture starts as the programs' own; with it the
  // model is fitted beside the panel.
  scene.view.fitted = options.showPanel;
  session.loop.frameDelayMs = options.frameDelayMs;
  // Pictures taken unattended show the same pose on every run: the clip
  // steps by the video's frame time, or a fixed step before a screenshot.
  std::optional<double> fixedStep;
  if (options.recordPath) fixedStep = 1.0 / options.recordFps;
  if (options.screenshotPath) fixedStep = kFixedAnimationStep;
  const bool solverBefore = scene.solver != nullptr;
  // The panel's draft starts as what the scene shows, and follows it where
  // the clip or the framing leaves the solver for the hair step.
  session.panel.edited = scene.viewer->preset;
  followOutcome(session.panel.edited, scene,
                startSceneAnimation(scene, clip, speed, options.animationSeconds, fixedStep));
  // With the panel the model first stands in its first view, framed.
  if (options.showPanel) followOutcome(session.panel.edited, scene, frameModel(scene));
  if (solverBefore && scene.solver == nullptr) {
    sayOnStderr(solverFallbackWarning(scene.solverUnavailable));
  }
  session.loop.logRest = options.logRest;
  session.loop.logRate = options.logRate;
  Capture& capture = session.capture;
  if (options.screenshotPath) {
    capture.screenshot.emplace();
    capture.screenshot->path = *options.screenshotPath;
    capture.screenshot->frames = options.frames;
  }
  if (record) {
    capture.record = std::move(record);
    capture.moves = std::move(moves);
    watchForInterrupt();
  }
  startPanelBackends();
  attachSession(session);
  // The first frame chooses the shells' surface and builds its lists; a
  // screenshot after N frames counts them all.
  if (capture.screenshot && capture.screenshot->frames) {
    progress.begin("drawing the frames before the screenshot", *capture.screenshot->frames);
  } else {
    progress.begin("drawing the first frame", 1);
  }
  session.loop.startProgress = &progress;

  runSessionLoop(session);

  int status = session.exitStatus;
  if (capture.screenshot) {
    const ScreenshotPlan& plan = *capture.screenshot;
    if (plan.written) {
      std::printf("screenshot after %llu frames, the hair %s\n", static_cast<unsigned long long>(plan.frame),
                  plan.laidAtRest ? "settled (laid at its rest at once)"
                  : plan.settled  ? "settled"
                                  : "still moving");
      std::printf("%s\n", std::filesystem::absolute(plan.path).c_str());
    } else {
      sayOnStderr(plan.path + ": " +
                  (plan.taken ? "cannot write the picture (" + plan.problem + ")"
                              : std::string("the window was closed before the screenshot")) +
                  "\n");
      status = 1;
    }
  }
  if (capture.record) {
    // Stopped early (ESC, the window's close, SIGINT) or not, the frames
    // written make a playable file.
    const RecordEnd end = endRecording(*capture.record, interruptRequested());
    std::fputs(end.out.c_str(), stdout);
    sayOnStderr(end.err);
    status = end.exitStatus;
  }
  if (capture.panelRecord) {
    // A recording from the panel still running when the window ends is
    // kept; it has no length to fall short of.
    const RecordEnd end = endRecording(*capture.panelRecord, false);
    std::fputs(end.out.c_str(), stdout);
    if (end.exitStatus != 0) sayOnStderr(end.err);
  }
  std::fflush(stdout);
  // The worker and the GL resources go while the context is current (after
  // a close, they went before the window).
  releaseSession(session);
  return status;
}
