// furview: fur on a model of the user's own, tuned live in a panel. The
// command line, the settings, the runtime files and the model are checked
// here before the window opens; every way the process ends is decided here.
#include <cstdio>
#include <filesystem>
#include <utility>

#include "app/application.h"
#include "app/error_notice.h"
#include "app/viewer_start.h"
#include "furview/commandline.h"
#include "furview/modelload.h"
#include "furview/runtime_root.h"
#include "furview/scenegroom.h"
#include "furview/session.h"
#include "furview/startsettings.h"
#include "furview/startskin.h"
#include "furview/windowinput.h"

namespace {

int endWith(const CommandLineExit& exit) {
  std::fputs(exit.text.c_str(), exit.stream == Stream::out ? stdout : stderr);
  return exit.exitStatus;
}

}  // namespace

int main(int argc, char** argv) {
  const FurviewCommandLine commandLine = parseFurviewCommandLine(argc, argv);
  if (commandLine.exit) return endWith(*commandLine.exit);
  const FurviewOptions& options = *commandLine.options;

  StartSettings started = startSettings(options);
  if (started.failure) exitWithFailure(*started.failure);
  const FurPreset& settings = *started.settings;

  const std::filesystem::path executable = currentExecutable(argc > 0 ? argv[0] : nullptr);
  const std::optional<std::filesystem::path> root = findRuntimeRoot(executable);
  if (!root) {
    std::fputs(runtimeRootMissingText(executable).c_str(), stderr);
    return 1;
  }
  // A skin the user named that cannot be read is named with where it was
  // asked for, before the model's read and the window.
  if (auto failure = checkStartSkin(options, settings, *root)) exitWithFailure(*failure);

  // The recording's file is opened before the window: a name that cannot be
  // written ends the run at once.
  std::optional<RecordPlan> record;
  if (options.recordPath) {
    record = openRecordPlan(*options.recordPath, options.windowWidth, options.windowHeight, options.recordFps,
                            recordFrameCount(options), options.turntableDegreesPerSecond);
    if (!record->error.empty()) {
      std::fprintf(stderr, "furview: %s\n", record->error.c_str());
      return 1;
    }
  }

  // A moves file is read whole before the window: a bad one is refused with
  // its line.
  std::optional<MovesScript> moves;
  if (options.movesPath) {
    MovesRead movesRead = readMovesFile(*options.movesPath, options.recordFps);
    if (!movesRead.script) {
      std::fprintf(stderr, "furview: %s\n", movesRead.problem.c_str());
      return movesRead.unreadable ? 1 : kUsageExitStatus;
    }
    moves = std::move(movesRead.script);
  }

  ObjReadResult read = readUserModel(options.modelPath);
  if (read.failure) exitWithFailure(*read.failure);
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
      std::fprintf(stderr, "furview: %s\n", check.problem.c_str());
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
  const ErrorNotice notice = unattended ? [](const char*, const char*) {} : showStartupNotice;
  SessionStart start = startFurviewSession(settings, std::move(read.model), *root, notice);
  if (start.failure) exitWithFailure(*start.failure);
  printMessages(start.warnings);
  FurviewSession& session = *start.session;
  const std::vector<std::string> unknown = applyMaterialSwitches(session, started.materialFur);
  if (!unknown.empty()) {
    std::fprintf(stderr, "furview: warning: %s: [materials] names %s, which %s does not have\n",
                 options.settingsPath->c_str(), unknownMaterialsText(unknown).c_str(), options.modelPath.c_str());
  }
  // A groom made for another model, or a damaged one, ends the run: the
  // picture asked for would not be the groomed one.
  if (!started.groomPath.empty()) {
    if (auto failure = loadSessionGroom(session, started.groomPath)) exitWithFailure(*failure);
  }
  // Masks go over that groom, the length first; one that cannot be laid
  // ends the run as a bad groom does.
  const std::pair<const std::optional<std::string>*, MaskChannel> masks[] = {
      {&options.lengthMaskPath, MaskChannel::length}, {&options.densityMaskPath, MaskChannel::density}};
  for (const auto& [path, channel] : masks) {
    if (!*path) continue;
    if (std::optional<Failure> failure = loadSessionMask(session, **path, channel)) {
      failure->exitStatus = kGroomExitStatus;
      exitWithFailure(*failure);
    }
  }
  const FurObject& object = *session.viewer->scene.object;
  if (unattended && object.programsFailure) exitWithFailure(*object.programsFailure);
  attachViewer(*session.viewer, display);
  session.showPanel = options.showPanel;
  // Without the panel the picture starts as the programs' own; with it the
  // model is fitted beside the panel.
  session.view.fitted = options.showPanel;
  session.frameDelayMs = options.frameDelayMs;
  // Pictures taken unattended show the same pose on every run: the clip
  // steps by the video's frame time, or a fixed step before a screenshot.
  std::optional<double> fixedStep;
  if (options.recordPath) fixedStep = 1.0 / options.recordFps;
  if (options.screenshotPath) fixedStep = kFixedAnimationStep;
  const bool solverBefore = session.solver != nullptr;
  startSessionAnimation(session, clip, speed, options.animationSeconds, fixedStep);
  // With the panel the model first stands in its first view, framed.
  if (options.showPanel) frameModel(session);
  if (solverBefore && session.solver == nullptr) {
    std::fputs(solverFallbackWarning(session.solverUnavailable).c_str(), stderr);
  }
  session.logRest = options.logRest;
  if (options.screenshotPath) {
    session.screenshot.emplace();
    session.screenshot->path = *options.screenshotPath;
    session.screenshot->frames = options.frames;
  }
  if (record) {
    session.record = std::move(record);
    session.moves = std::move(moves);
    watchForInterrupt();
  }
  startPanelBackends();
  attachSession(session);

  runSessionLoop(session);

  int status = session.exitStatus;
  if (session.screenshot) {
    const ScreenshotPlan& plan = *session.screenshot;
    if (plan.written) {
      std::printf("screenshot after %llu frames, the hair %s\n", static_cast<unsigned long long>(plan.frame),
                  plan.settled ? "settled" : "still moving");
      std::printf("%s\n", std::filesystem::absolute(plan.path).c_str());
    } else {
      std::fprintf(stderr, "furview: %s: %s\n", plan.path.c_str(),
                   plan.taken ? "cannot write the picture" : "the window was closed before the screenshot");
      status = 1;
    }
  }
  if (session.record) {
    // Stopped early (ESC, the window's close, SIGINT) or not, the frames
    // written make a playable file.
    const RecordEnd end = endRecording(*session.record, interruptRequested());
    std::fputs(end.out.c_str(), stdout);
    std::fputs(end.err.c_str(), stderr);
    status = end.exitStatus;
  }
  if (session.panelRecord) {
    // A recording from the panel still running when the window ends is
    // kept; it has no length to fall short of.
    const RecordEnd end = endRecording(*session.panelRecord, false);
    std::fputs(end.out.c_str(), stdout);
    if (end.exitStatus != 0) std::fputs(end.err.c_str(), stderr);
  }
  std::fflush(stdout);
  // The worker and the GL resources go while the context is current (after
  // a close, they went before the window).
  releaseSession(session);
  return status;
}
