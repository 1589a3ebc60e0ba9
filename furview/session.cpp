// furview's frame and loop: the queued input and the panel's edits taken
// before the scene's frame, the eye placed beside the panel, the panel drawn
// over the overlay (or over the scene's kept picture while it rests), the
// screenshot or the recording's frame when it is due; the loop sleeps on
// the window system while the scene rests.
#include "furview/session.h"

#include <epoxy/gl.h>
#include <GL/freeglut.h>
#include <imgui.h>
#include <imgui_impl_opengl2.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "furview/commandline.h"
#include "furview/scene/groompaint.h"
#include "furview/scene/sceneanimation.h"
#include "furview/scene/sceneframing.h"
#include "furview/scene/scenehair.h"
#include "furview/scene/scenesettings.h"
#include "furview/scene/sceneshells.h"
#include "furview/scene/sceneview.h"
#include "furview/windowinput.h"
#include "furview/windowwait.h"

namespace {

using Clock = std::chrono::steady_clock;

// The longest sleep at rest, and while a text field blinks its cursor.
constexpr int kRestWaitMs = 1000;
constexpr int kRestWaitTypingMs = 250;

int windowWidth() { return glutGet(GLUT_WINDOW_WIDTH); }
int windowHeight() { return glutGet(GLUT_WINDOW_HEIGHT); }

double clockSeconds(Clock::time_point time) { return std::chrono::duration<double>(time.time_since_epoch()).count(); }

// Whether the screenshot still to be taken lays the hair at its rest at
// once: no frame count asked for and the scene's hair may be laid so
// (hairLaysAtRestAtOnce).
bool screenshotLaysHairAtRest(const FurviewSession& session) {
  const std::optional<ScreenshotPlan>& plan = session.capture.screenshot;
  if (!plan || plan->taken || plan->frames) return false;
  return hairLaysAtRestAtOnce(session.scene);
}

// ---- Frame start: timing and the regrowth taken in.

// The frame before, when live, ends now; this frame's overlay and panel
// say one figure (the panel, built before the frame knows whether it
// rests, says the rest a frame later). Returns the frame's time step.
double startFrame(FurviewSession& session, Clock::time_point start) {
  FrameLoop& loop = session.loop;
  const double frameSeconds = std::chrono::duration<double>(start - loop.lastFrameStart).count();
  loop.lastFrameStart = start;
  countFrameEnd(loop.drawnRate, clockSeconds(start));
  loop.rateShown = currentFrameRate(session);
  return frameSeconds;
}

// A finished regrowth taken into the scene; a failed one is said in the panel.
bool takeRegrowth(FurviewSession& session) {
  const GrowthIntake intake = takeFinishedGrowth(session.scene);
  if (!intake.failure.empty()) session.panel.fileMessage = "Regrowing failed: " + intake.failure;
  return intake.taken;
}

// ---- Input and panel.

// What the frame's input and panel did to the scene.
struct PanelOutcome {
  bool tookInput = false;    // the frame took queued events
  bool viewerInput = false;  // the viewer got a key, a drag or the wheel
  bool changed = false;      // the panel changed settings or materials, loaded a file, framed the model or moved
};

// What the panel says of the recording under way.
void describeRecording(const FurviewSession& session, PanelContext& context) {
  const RecordPlan* recording = capturingPlan(session.capture);
  context.recording = recording != nullptr;
  if (recording != nullptr) context.recordingPath = recording->path;
  context.recordingStoppable = recording != nullptr && !recordingPending(session.capture);
  if (recording != nullptr) {
    context.recordedFrames = recording->file->framesWritten();
    context.recordedSeconds = static_cast<double>(context.recordedFrames) / recording->fps;
  }
  context.recordMessage = session.capture.recordMessage;
}

// The panel for this frame (ImGui's frame is built here, drawn in the
// scene's frame): the frame's share of the queued input goes to ImGui and
// then, where the panel does not take it, to the viewer; the edits the panel
// returns are applied at once.
PanelOutcome runInputAndPanel(FurviewSession& session) {
  PanelOutcome outcome;
  const PanelFrameInput input = startPanelFrame(session.loop.input);
  outcome.tookInput = !input.events.empty();
  outcome.viewerInput = deliverViewerInput(session, input);
  // The panel's place this frame: where it moves, folds or goes, the scene
  // is placed again.
  PanelSession& panel = session.panel;
  const PanelPlacement placedBefore = panel.placement;
  panel.placement = PanelPlacement{};
  if (panel.shown) {
    PanelContext context;
    context.frameRate = session.loop.rateShown;
    describeRecording(session, context);
    const PanelApplied applied = runPanel(panel, session.scene, context);
    if (applied.recordToggled) {
      togglePanelRecording(session.capture, panel.state.recordPath, windowWidth(), windowHeight());
    }
    outcome.changed = applied.changed;
  }
  ImGui::Render();
  if (!(panel.placement == placedBefore)) outcome.changed = true;
  return outcome;
}

// ---- Rest.

void logRestChange(FurviewSession& session, bool resting) {
  FrameLoop& loop = session.loop;
  if (resting) {
    std::fputs("furview: the scene rests\n", stdout);
    const FurScene& scene = session.scene;
    const CombReport comb = combReport(*scene.viewer->scene.object->furMesh, scene.groom.groom, scene.groom.neighbours);
    if (comb.combed > 0) {
      std::printf("furview: combed %zu hairs: %.1f degrees off the normal (comb %.1f), leaning %.1f degrees from the comb\n",
                  comb.combed, comb.hairFromNormal, comb.restFromNormal, comb.leanFromComb);
    }
  } else {
    const int32_t n = loop.restFrames;
    std::printf("furview: the scene is drawn live after %d frames at rest, %.1f ms each on average, %.1f ms at most\n", n,
                n > 0 ? loop.restFrameMs / n : 0.0, loop.longestRestFrameMs);
    loop.restFrames = 0;
    loop.restFrameMs = loop.longestRestFrameMs = 0.0;
  }
  std::fflush(stdout);
}

// Whether this frame rests: the scene's last picture is shown again.
bool decideRest(FurviewSession& session, const PanelOutcome& panel, bool regrown) {
  FrameLoop& loop = session.loop;
  RestInputs rest;
  rest.viewerInput = panel.viewerInput;
  rest.panelChanged = panel.changed;
  rest.regrowing = regrown || session.scene.growth != nullptr;
  rest.screenshotPending = screenshotPending(session.capture) || capturingPlan(session.capture) != nullptr;
  rest.hairSettled = loop.restSettle.stillFrames >= kSettledFrameRun;
  rest.animating = session.scene.playback && session.scene.playback->playing;
  rest.pictureKept = holdsPicture(loop.scenePicture, windowWidth(), windowHeight());
  // Settings, files and regrowths may start the hair or its driver anew.
  if (rest.panelChanged || rest.regrowing) session.scene.hairSleep = HairSleep{};
  return decideSceneRest(loop.rest, rest);
}

// ---- Drawing over the scene, and capture.

// The overlay's rate line, drawn over the scene (and over its kept picture
// at rest) after the picture is kept: the kept picture holds no figure.
// Drawn once the frame knows whether it rests, it says so from the first
// resting frame on.
void drawRateLine(FurviewSession& session) {
  drawOverlayRateLine(session.scene.viewer->overlay, overlayRateText(currentFrameRate(session)).c_str());
}

// For testing: both texts as drawn, each time one of them changes.
void logRateTexts(FurviewSession& session) {
  const std::string line = "furview: frame rate: overlay \"" + overlayRateText(currentFrameRate(session)) +
                           "\", panel \"" + panelRateText(session.loop.rateShown) + "\"\n";
  if (line == session.loop.loggedRate) return;
  session.loop.loggedRate = line;
  std::fputs(line.c_str(), stdout);
  std::fflush(stdout);
}

// The brush circle, the rate line and the panel, over the scene or its
// kept picture.
void drawOverScene(FurviewSession& session) {
  drawBrushCircle(session.scene, session.panel.state.groom);
  drawRateLine(session);
  if (session.panel.shown) ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
}

// A still model's picture once its hair lies at rest: what it still waits
// for (a regrowth, the shells' first surface, their face lists, a frame
// without change).
StillPictureState stillPictureState(const FurviewSession& session) {
  const FurScene& scene = session.scene;
  const FurObject& object = *scene.viewer->scene.object;
  StillPictureState state;
  // Hair that does not move (the fur off, its dynamics off) lies as it is.
  state.hairAtRest = scene.hairSleep.asleep || !scene.viewer->preset.display.renderFur || !object.dynamic;
  state.regrowing = scene.growth != nullptr;
  state.surfacePending = scene.shellListsPending;
  state.faceListsPending = !object.shellIndex.uploaded && object.shellIndex.pending.valid();
  state.steadyFrames = session.capture.screenshot->steadyFrames;
  return state;
}

// Whether the screenshot is due after this frame's update. A still model's
// hair has been laid at its rest: the picture comes once the fur is fully
// there. Else the wait for the settled hair says how far it has come on
// standard error about once a second, and gives up with a warning after
// kMaxSettleSeconds.
bool screenshotDue(FurviewSession& session) {
  ScreenshotPlan& plan = *session.capture.screenshot;
  const FurScene& scene = session.scene;
  const FurMesh& mesh = *scene.viewer->scene.object->furMesh;
  const bool settled = observeHair(plan.settle, mesh);
  plan.settled = settled;
  if (plan.frames) return static_cast<int64_t>(scene.viewer->framesDrawn) + 1 >= *plan.frames;
  if (screenshotLaysHairAtRest(session)) {
    const StillPictureState still = stillPictureState(session);
    if (still.hairAtRest) {
      plan.settled = plan.laidAtRest = true;
      return stillPictureReady(still);
    }
  }
  // A looping clip keeps the hair moving: the picture comes once it has
  // played through.
  if (scene.playback) {
    if (const std::optional<int64_t> frames = framesForOnePass(*scene.playback)) {
      return static_cast<int64_t>(scene.viewer->framesDrawn) + 1 >= *frames;
    }
  }
  const Clock::time_point now = Clock::now();
  if (!plan.waitStart) plan.waitStart = now;
  const double waited = std::chrono::duration<double>(now - *plan.waitStart).count();
  if (settleProgressDue(waited, plan.lastProgress)) {
    std::fputs(settleProgressLine(plan.settle, waited).c_str(), stderr);
    plan.lastProgress = waited;
  }
  // A regrowth still running is not the settled picture.
  if (scene.growth != nullptr) return false;
  switch (settleVerdict(plan.settle, waited)) {
    case SettleVerdict::settled:
      return true;
    case SettleVerdict::gaveUp:
      std::fputs(settleGaveUpLine(plan.settle, waited).c_str(), stderr);
      return true;
    case SettleVerdict::waiting:
      break;
  }
  return false;
}

// The frame as drawn, panel included, into the recording, or the
// screenshot when it is due; either may end the loop.
void captureFrame(FurviewSession& session) {
  const CaptureOutcome outcome =
      runCapture(session.capture, windowWidth(), windowHeight(), session.scene.viewer->framesDrawn,
                 [&session] { return screenshotDue(session); });
  if (outcome.finished) session.finished = true;
  if (outcome.exitStatus) session.exitStatus = *outcome.exitStatus;
}

// Over the live scene, before the swap.
void drawOnTop(FurviewSession& session) {
  // The scene as drawn, before the panel covers part of it: shown again
  // while it rests. Screenshot runs never rest.
  if (!screenshotPending(session.capture) && capturingPlan(session.capture) == nullptr) {
    keepScenePicture(session.loop.scenePicture, windowWidth(), windowHeight());
  }
  drawOverScene(session);
  captureFrame(session);
}

// The scene at rest: its kept picture, the panel over it.
void drawRestingFrame(FurviewSession& session) {
  drawScenePicture(session.loop.scenePicture);
  drawOverScene(session);
  glutSwapBuffers();
}

// ---- The live scene: placed, painted, moved, stepped and drawn.

// The moves due before this frame of the recording, as the mouse and keys
// would make them; a drag starts at the middle of the window.
void playMoves(FurviewSession& session) {
  Capture& capture = session.capture;
  const int64_t frame = capture.record->file->framesWritten();
  const int x0 = windowWidth() / 2, y0 = windowHeight() / 2;
  for (const MoveEvent& event : movesForFrame(*capture.moves, frame, capture.nextMove)) {
    if (session.scene.viewer == nullptr || session.scene.viewer->quitRequested) return;
    switch (event.kind) {
      case MoveKind::press:
        pressViewerButton(session, 0, true, x0 + event.dx, y0 + event.dy);
        break;
      case MoveKind::motion:
        dragViewer(session, x0 + event.dx, y0 + event.dy);
        break;
      case MoveKind::release:
        pressViewerButton(session, 0, false, x0 + event.dx, y0 + event.dy);
        break;
      case MoveKind::key:
        applyViewerKey(session, event.key);
        break;
    }
  }
}

void stepAndDrawScene(FurviewSession& session, double frameSeconds) {
  FurScene& scene = session.scene;
  const ScenePlacement placement = placeScene(scene, session.panel.placement, windowWidth(), windowHeight());
  // The shells' detail follows the model's size on the window.
  updateSceneShells(scene, placement);
  loadSceneView(scene, placement);
  paintGroom(scene, session.panel.state.groom, placement.camera);
  if (recordingPending(session.capture) && session.capture.moves) playMoves(session);
  if (recordingPending(session.capture) && !scene.viewer->quitRequested) {
    // The turntable turns the model as a steady drag would.
    scene.viewer->drag.dragRotY += session.capture.record->turnPerFrame;
  }
  advanceSceneAnimation(scene, frameSeconds);
  FramePath path;
  path.vertexNormals = followsCreases(scene);
  if (scene.playback) {
    path.moveSurface = [&scene](Viewer& viewer) { poseFurMesh(*scene.playback, *viewer.scene.object->furMesh); };
  }
  path.stepHair = [&session](Viewer&) {
    stepSceneHair(session.scene, session.loop.restSettle, screenshotLaysHairAtRest(session));
  };
  path.drawOnTop = [&session](Viewer&) { drawOnTop(session); };
  if (!placement.setup.programsView) {
    path.drawGround = [lawn = placement.setup.lawn](Viewer& viewer) { drawFramedLawn(viewer.scene.ground, lawn); };
  }
  runFrame(*scene.viewer, path);
}

// After a live frame: the hair's settling watched, and hair that has
// settled laid at its rest.
void watchLiveHair(FurviewSession& session) {
  if (screenshotPending(session.capture) || capturingPlan(session.capture) != nullptr || session.finished) return;
  FrameLoop& loop = session.loop;
  observeHair(loop.restSettle, *session.scene.viewer->scene.object->furMesh);
  // The hair laid at its rest is a change: the kept picture must show it.
  if (layHairToSleep(session.scene, loop.restSettle)) loop.rest.liveFramesSinceChange = 0;
  noteLiveFrame(loop.rest);
}

// ---- Frame end.

// The start's first frames, counted for its progress lines until the last
// of them (the first, or the screenshot's N) is drawn.
void noteStartFrame(FurviewSession& session) {
  StartProgress* progress = session.loop.startProgress;
  if (progress == nullptr) return;
  const uint64_t drawn = session.scene.viewer->framesDrawn;
  progress->advance(static_cast<int64_t>(drawn));
  const std::optional<ScreenshotPlan>& screenshot = session.capture.screenshot;
  const bool counting = screenshot && screenshot->frames;
  if (drawn >= (counting ? static_cast<uint64_t>(*screenshot->frames) : 1u)) {
    progress->end();
    session.loop.startProgress = nullptr;
  }
}

void endFrame(FurviewSession& session, Clock::time_point start, bool resting) {
  FrameLoop& loop = session.loop;
  if (resting) {
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    loop.restFrames += 1;
    loop.restFrameMs += ms;
    loop.longestRestFrameMs = std::max(loop.longestRestFrameMs, ms);
  }
  if (loop.logRate) logRateTexts(session);
  if (loop.frameDelayMs > 0) std::this_thread::sleep_until(start + std::chrono::milliseconds(loop.frameDelayMs));
  noteStartFrame(session);
}

}  // namespace

FrameRateShown currentFrameRate(const FurviewSession& session) {
  return capturedFrameRate(session.capture,
                           FrameRateShown{session.loop.drawnRate.framesPerSecond, session.loop.rest.resting});
}

void runSessionFrame(FurviewSession& session) {
  const Clock::time_point start = Clock::now();
  const double frameSeconds = startFrame(session, start);
  const bool regrown = takeRegrowth(session);
  const PanelOutcome panel = runInputAndPanel(session);
  FrameLoop& loop = session.loop;
  loop.quietFrames = panel.tookInput ? 0 : loop.quietFrames + 1;
  if (screenshotPending(session.capture)) {
    ScreenshotPlan& plan = *session.capture.screenshot;
    plan.steadyFrames = panel.viewerInput || panel.changed || regrown ? 0 : plan.steadyFrames + 1;
  }
  const bool wasResting = loop.rest.resting;
  const bool resting = decideRest(session, panel, regrown);
  if (loop.logRest && wasResting && !resting) logRestChange(session, false);
  if (resting) {
    drawRestingFrame(session);
    // Said once the resting picture is up: what a test sees next is it.
    if (loop.logRest && !wasResting) logRestChange(session, true);
  } else {
    countLiveStart(loop.drawnRate, clockSeconds(start));
    stepAndDrawScene(session, frameSeconds);
    watchLiveHair(session);
  }
  endFrame(session, start, resting);
}

void runSessionLoop(FurviewSession& session) {
  // A close of the window inside glutMainLoopEvent releases the viewer: the
  // session's own flags are read first.
  const auto over = [&session] {
    return session.windowClosed || session.finished || session.scene.viewer->quitRequested || interruptRequested();
  };
  // The loop measures the frame rate itself and draws its line.
  session.scene.viewer->overlay.callerDrawsRate = true;
  FrameLoop& loop = session.loop;
  while (!over()) {
    // Resting with nothing queued, the panel done with the last input and
    // its rate line saying what the overlay says: sleep until the window
    // system has something, or ImGui's slow needs (a text cursor's blink)
    // are due.
    if (loopMaySleep(loop.rest, hasPendingInput(loop.input), loop.quietFrames) &&
        loop.rateShown == currentFrameRate(session)) {
      const Clock::time_point before = Clock::now();
      waitForWindowEvent(ImGui::GetIO().WantTextInput ? kRestWaitTypingMs : kRestWaitMs);
      // The clip steps by the time a frame takes, not by the wait for the
      // user.
      loop.lastFrameStart += Clock::now() - before;
    }
    glutMainLoopEvent();
    if (!over()) runSessionFrame(session);
  }
}
