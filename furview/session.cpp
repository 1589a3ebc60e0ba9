// furview's frame and loop: the queued input and the panel's edits taken
// before the scene's frame, the eye placed beside the panel, the panel drawn over the overlay (or over the
// scene's kept picture while it rests), the screenshot when it is due; the
// loop sleeps on the window system while the scene rests.
#include "furview/session.h"

#include <epoxy/gl.h>
#include <GL/freeglut.h>
#include <imgui.h>
#include <imgui_impl_opengl2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "furview/commandline.h"
#include "furview/scenegroom.h"
#include "furview/windowinput.h"
#include "furview/windowwait.h"
#include "image/pngfile.h"

namespace {

using Clock = std::chrono::steady_clock;

// The longest sleep at rest, and while a text field blinks its cursor.
constexpr int kRestWaitMs = 1000;
constexpr int kRestWaitTypingMs = 250;

std::string failureText(const Failure& failure) {
  std::string text;
  for (const Message& message : failure.messages) text += message.text;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// The groom file beside a settings file: its name with .groom.
std::string groomBesideSettings(const std::string& settingsPath) {
  return std::filesystem::path(settingsPath).replace_extension(".groom").string();
}

void saveOrLoad(FurviewSession& session, const PanelResult& result) {
  const std::string& path = session.panel.settingsPath;
  if (result.saveRequested) {
    // A groom goes into its own file beside the settings, which names it.
    std::string groomName;
    std::optional<Failure> failure;
    if (!groomIsPlain(session.groom)) {
      const std::string groomPath = groomBesideSettings(path);
      failure = saveSessionGroom(session, groomPath);
      groomName = std::filesystem::path(groomPath).filename().string();
    }
    if (!failure) failure = writeSettingsFile(path, session.viewer->preset, sessionMaterialFur(session),
                                              sessionAnimationSetting(session), groomName);
    session.fileMessage = failure ? failureText(*failure) : "Saved to " + path;
  }
  if (result.loadRequested) session.fileMessage = loadSessionSettings(session, path);
}

// The Groom section's buttons.
void applyGroomButtons(FurviewSession& session, const GroomPanelResult& result) {
  if (result.undo) undoSessionGroom(session);
  if (result.redo) redoSessionGroom(session);
  if (result.clear) clearSessionGroom(session);
  const std::string& path = session.panel.groom.path;
  if (result.save) {
    const std::optional<Failure> failure = saveSessionGroom(session, path);
    session.painting.message = failure ? failureText(*failure) : "Saved groom to " + path;
  }
  if (result.load) {
    const std::optional<Failure> failure = loadSessionGroom(session, path);
    session.painting.message = failure ? "Not loaded: " + failureText(*failure) : "Loaded groom " + path;
  }
  if (result.lengthMask || result.densityMask) {
    const std::string& mask = session.panel.groom.maskPath;
    const std::optional<Failure> failure =
        loadSessionMask(session, mask, result.lengthMask ? MaskChannel::length : MaskChannel::density);
    session.painting.message = failure ? "Mask not taken: " + failureText(*failure) : "Took the mask " + mask;
  }
}

// What the frame's input and panel did to the scene.
struct PanelOutcome {
  bool tookInput = false;    // the frame took queued events
  bool viewerInput = false;  // the viewer got a key, a drag or the wheel
  bool changed = false;      // the panel changed settings or materials, loaded a file, framed the model or moved
};

// The panel for this frame (ImGui's frame is built here, drawn in the
// scene's frame): the frame's share of the queued input goes to ImGui and
// then, where the panel does not take it, to the viewer; the edits the panel
// returns are applied at once.
PanelOutcome buildPanel(FurviewSession& session) {
  PanelOutcome outcome;
  const PanelFrameInput input = startPanelFrame(session.input);
  outcome.tookInput = !input.events.empty();
  outcome.viewerInput = deliverViewerInput(session, input);
  // The panel's place this frame: where it moves, folds or goes, the scene
  // is placed again.
  const PanelPlacement placedBefore = session.panelPlacement;
  session.panelPlacement = PanelPlacement{};
  if (session.showPanel) {
    std::vector<MaterialRow> rows;
    rows.reserve(session.materialNames.size());
    for (size_t i = 0; i < session.materialNames.size(); ++i) {
      rows.push_back(MaterialRow{session.materialNames[i], session.materialFur[i]});
    }
    PanelContext context;
    context.materials = rows;
    const RecordPlan* recording = capturingPlan(session);
    context.frameRate = session.rateShown;
    context.recording = recording != nullptr;
    if (recording != nullptr) context.recordingPath = recording->path;
    context.recordingStoppable = recording != nullptr && !recordingPending(session);
    if (recording != nullptr) {
      context.recordedFrames = recording->file->framesWritten();
      context.recordedSeconds = static_cast<double>(context.recordedFrames) / recording->fps;
    }
    context.recordMessage = session.recordMessage;
    if (session.growth != nullptr) {
      const double running = std::chrono::duration<double>(Clock::now() - session.growthStart).count();
      context.showRegrowProgress = running > kShowRegrowProgressAfterSeconds;
      context.regrowProgress = session.growth->progress();
    }
    context.solverUnavailable = session.solverUnavailable;
    context.skinMessage = session.skinMessage;
    context.shaderMessage = session.shaderMessage;
    context.fileMessage = session.fileMessage;
    std::vector<std::string> clipLabelList;
    AnimationPanelView animation;
    if (session.playback) {
      clipLabelList = clipLabels(*session.playback->rig);
      animation.clipLabels = clipLabelList;
      animation.controls = playbackControls(*session.playback);
      animation.durationSeconds = static_cast<float>(session.playback->rig->clips[session.playback->clip].durationSeconds);
      context.animation = &animation;
    }
    context.groom.canUndo = !session.painting.history.undo.empty();
    context.groom.canRedo = !session.painting.history.redo.empty();
    context.groom.message = session.painting.message;
    const PanelResult result = drawSettingsPanel(session.panel, session.edited, context);
    if (result.animation && session.playback) applyPlaybackControls(*session.playback, *result.animation);
    if (result.change.any()) applySettings(session, session.edited);
    for (const MaterialToggle& toggle : result.materialToggles) setMaterialFur(session, toggle.index, toggle.furred);
    saveOrLoad(session, result);
    applyGroomButtons(session, result.groom);
    session.panelPlacement = result.placement;
    if (result.frameRequested) frameModel(session);
    if (result.recordToggled) togglePanelRecording(session);
    const GroomPanelResult& groom = result.groom;
    outcome.changed = result.change.any() || !result.materialToggles.empty() || result.loadRequested ||
                      result.frameRequested || result.animation.has_value() || groom.modeChanged || groom.undo ||
                      groom.redo || groom.clear || groom.load || groom.lengthMask || groom.densityMask;
  }
  ImGui::Render();
  if (!(session.panelPlacement == placedBefore)) outcome.changed = true;
  return outcome;
}

double clockSeconds(Clock::time_point time) { return std::chrono::duration<double>(time.time_since_epoch()).count(); }

// The overlay's rate line, drawn over the scene (and over its kept picture
// at rest) after the picture is kept: the kept picture holds no figure.
// Drawn once the frame knows whether it rests, it says so from the first
// resting frame on.
void drawRateLine(FurviewSession& session) {
  drawOverlayRateLine(session.viewer->overlay, overlayRateText(currentFrameRate(session)).c_str());
}

// For testing: both texts as drawn, each time one of them changes.
void logRateTexts(FurviewSession& session) {
  const std::string line = "furview: frame rate: overlay \"" + overlayRateText(currentFrameRate(session)) +
                           "\", panel \"" + panelRateText(session.rateShown) + "\"\n";
  if (line == session.loggedRate) return;
  session.loggedRate = line;
  std::fputs(line.c_str(), stdout);
  std::fflush(stdout);
}

// A still model's picture once its hair lies at rest: what it still waits
// for (a regrowth, the shells' first surface, their face lists, a frame
// without change).
StillPictureState stillPictureState(const FurviewSession& session) {
  const FurObject& object = *session.viewer->scene.object;
  StillPictureState state;
  // Hair that does not move (the fur off, its dynamics off) lies as it is.
  state.hairAtRest = session.hairSleep.asleep || !session.viewer->preset.display.renderFur || !object.dynamic;
  state.regrowing = session.growth != nullptr;
  state.surfacePending = session.shellListsPending;
  state.faceListsPending = !object.shellIndex.uploaded && object.shellIndex.pending.valid();
  state.steadyFrames = session.screenshot->steadyFrames;
  return state;
}

// Whether the screenshot is due after this frame's update. A still model's
// hair has been laid at its rest: the picture comes once the fur is fully
// there. Else the wait for the settled hair says how far it has come on
// standard error about once a second, and gives up with a warning after
// kMaxSettleSeconds.
bool screenshotDue(FurviewSession& session) {
  ScreenshotPlan& plan = *session.screenshot;
  const FurMesh& mesh = *session.viewer->scene.object->furMesh;
  const bool settled = observeHair(plan.settle, mesh);
  plan.settled = settled;
  if (plan.frames) return static_cast<int64_t>(session.viewer->framesDrawn) + 1 >= *plan.frames;
  if (screenshotLaysHairAtRest(session)) {
    const StillPictureState still = stillPictureState(session);
    if (still.hairAtRest) {
      plan.settled = plan.laidAtRest = true;
      return stillPictureReady(still);
    }
  }
  // A looping clip keeps the hair moving: the picture comes once it has
  // played through.
  if (session.playback) {
    if (const std::optional<int64_t> frames = framesForOnePass(*session.playback)) {
      return static_cast<int64_t>(session.viewer->framesDrawn) + 1 >= *frames;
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
  if (session.growth != nullptr) return false;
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

bool screenshotPending(const FurviewSession& session) { return session.screenshot && !session.screenshot->taken; }

// The back buffer's bottom-left width x height pixels, RGBA rows bottom up.
void readBackBuffer(int width, int height, std::vector<uint8_t>& rows) {
  rows.resize(static_cast<size_t>(width) * height * 4);
  GLint oldAlignment = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &oldAlignment);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  glPixelStorei(GL_PACK_ALIGNMENT, oldAlignment);
}

// The frame as drawn, panel included, into the recording; the loop ends
// with its last frame or a failure to write.
void recordFrame(FurviewSession& session, RecordPlan& plan) {
  readBackBuffer(plan.width, plan.height, plan.rows);
  const bool ended = addRecordFrame(plan, plan.rows);
  if (&plan != &*session.record) {
    // The panel's recording stops at its limit or a failure to write.
    if (ended) togglePanelRecording(session);
    return;
  }
  if (ended) session.finished = true;
  const std::string progress = dueRecordProgress(plan);
  if (!progress.empty()) std::fputs(progress.c_str(), stderr);
}

void drawOnTop(FurviewSession& session) {
  // The scene as drawn, before the panel covers part of it: shown again
  // while it rests. Screenshot runs never rest.
  if (!screenshotPending(session) && capturingPlan(session) == nullptr) {
    keepScenePicture(session.scenePicture, glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
  }
  drawBrushCircle(session);
  drawRateLine(session);
  if (session.showPanel) ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
  if (RecordPlan* plan = capturingPlan(session)) {
    recordFrame(session, *plan);
    return;
  }
  if (!session.screenshot || session.screenshot->taken || !screenshotDue(session)) return;
  ScreenshotPlan& plan = *session.screenshot;
  plan.taken = true;
  plan.frame = session.viewer->framesDrawn + 1;
  const std::optional<std::string> problem = writeWindowPicture(plan.path);
  plan.written = !problem;
  plan.problem = problem.value_or("");
  session.finished = true;
  session.exitStatus = plan.written ? 0 : 1;
}

// The moves due before this frame of the recording, through the mouse's
// and keys' own paths; a drag starts at the middle of the window.
void playMoves(FurviewSession& session) {
  const int64_t frame = session.record->file->framesWritten();
  const int x0 = glutGet(GLUT_WINDOW_WIDTH) / 2, y0 = glutGet(GLUT_WINDOW_HEIGHT) / 2;
  for (const MoveEvent& event : movesForFrame(*session.moves, frame, session.nextMove)) {
    if (session.viewer == nullptr || session.viewer->quitRequested) return;
    switch (event.kind) {
      case MoveKind::press:
        mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, x0 + event.dx, y0 + event.dy);
        break;
      case MoveKind::motion:
        motion(x0 + event.dx, y0 + event.dy);
        break;
      case MoveKind::release:
        mouse(GLUT_LEFT_BUTTON, GLUT_UP, x0 + event.dx, y0 + event.dy);
        break;
      case MoveKind::key:
        applySessionKey(session, event.key);
        break;
    }
  }
}

}  // namespace

FrameRateShown currentFrameRate(FurviewSession& session) {
  // A recording's frames are the video's: its rate is the clip's, whatever
  // the machine took to draw them.
  if (const RecordPlan* plan = capturingPlan(session)) return FrameRateShown{static_cast<double>(plan->fps), false};
  return FrameRateShown{session.drawnRate.framesPerSecond, session.rest.resting};
}

bool recordingPending(const FurviewSession& session) { return session.record && recordingOpen(*session.record); }

RecordPlan* capturingPlan(FurviewSession& session) {
  if (recordingPending(session)) return &*session.record;
  if (session.panelRecord && recordingOpen(*session.panelRecord)) return &*session.panelRecord;
  return nullptr;
}

void togglePanelRecording(FurviewSession& session) {
  if (session.panelRecord) {
    RecordPlan& plan = *session.panelRecord;
    const int64_t frames = plan.file != nullptr ? plan.file->framesWritten() : 0;
    const RecordEnd end = endRecording(plan, false);
    if (end.exitStatus == 0) {
      session.recordMessage = "Recorded " + std::to_string(frames) + " frames to " + plan.path;
    } else {
      // The message without the program's name and its newline.
      std::string why = end.err.substr(end.err.find(':') + 2);
      while (!why.empty() && why.back() == '\n') why.pop_back();
      session.recordMessage = "Not recorded: " + why;
    }
    session.panelRecord.reset();
    return;
  }
  const int64_t limit = std::llround(kMaxRecordSeconds * kDefaultRecordFps);
  RecordPlan plan = openRecordPlan(session.panel.recordPath, glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT),
                                   kDefaultRecordFps, limit, 0.0);
  if (!plan.error.empty()) {
    session.recordMessage = "Not recorded: " + plan.error;
    return;
  }
  session.recordMessage.clear();
  session.panelRecord = std::move(plan);
}

std::optional<std::string> writeWindowPicture(const std::string& path) {
  const int width = glutGet(GLUT_WINDOW_WIDTH);
  const int height = glutGet(GLUT_WINDOW_HEIGHT);
  if (width <= 0 || height <= 0) return "the window has no pixels";
  std::vector<uint8_t> rows;
  readBackBuffer(width, height, rows);
  RgbaPicture picture = pictureFromGlRows(rows, width, height);
  // The window has no transparency: the picture is opaque whatever alpha
  // the blending left behind.
  for (size_t i = 3; i < picture.pixels.size(); i += 4) picture.pixels[i] = 255;
  return writePngFile(path, picture);
}

void logRestChange(FurviewSession& session, bool resting) {
  if (resting) {
    std::fputs("furview: the scene rests\n", stdout);
    const CombReport comb = combReport(*session.viewer->scene.object->furMesh, session.groom, session.groomNeighbours);
    if (comb.combed > 0) {
      std::printf("furview: combed %zu hairs: %.1f degrees off the normal (comb %.1f), leaning %.1f degrees from the comb\n",
                  comb.combed, comb.hairFromNormal, comb.restFromNormal, comb.leanFromComb);
    }
  } else {
    const int32_t n = session.restFrames;
    std::printf("furview: the scene is drawn live after %d frames at rest, %.1f ms each on average, %.1f ms at most\n", n,
                n > 0 ? session.restFrameMs / n : 0.0, session.longestRestFrameMs);
    session.restFrames = 0;
    session.restFrameMs = session.longestRestFrameMs = 0.0;
  }
  std::fflush(stdout);
}

// The scene at rest: its kept picture, the panel over it.
void drawRestingFrame(FurviewSession& session) {
  drawScenePicture(session.scenePicture);
  drawBrushCircle(session);
  drawRateLine(session);
  if (session.showPanel) ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
  glutSwapBuffers();
}

namespace {

// The start's first frames, counted for its progress lines until the last
// of them (the first, or the screenshot's N) is drawn.
void noteStartFrame(FurviewSession& session) {
  StartProgress* progress = session.startProgress;
  if (progress == nullptr) return;
  const uint64_t drawn = session.viewer->framesDrawn;
  progress->advance(static_cast<int64_t>(drawn));
  const bool counting = session.screenshot && session.screenshot->frames;
  if (drawn >= (counting ? static_cast<uint64_t>(*session.screenshot->frames) : 1u)) {
    progress->end();
    session.startProgress = nullptr;
  }
}

}  // namespace

void runSessionFrame(FurviewSession& session) {
  const Clock::time_point start = Clock::now();
  const double frameSeconds = std::chrono::duration<double>(start - session.lastFrameStart).count();
  session.lastFrameStart = start;
  // The frame before, when live, ends now; this frame's overlay and panel
  // say one figure (the panel, built before the frame knows whether it
  // rests, says the rest a frame later).
  countFrameEnd(session.drawnRate, clockSeconds(start));
  session.rateShown = currentFrameRate(session);
  const bool regrown = takeFinishedGrowth(session);
  const PanelOutcome panel = buildPanel(session);
  session.quietFrames = panel.tookInput ? 0 : session.quietFrames + 1;
  if (screenshotPending(session)) {
    ScreenshotPlan& plan = *session.screenshot;
    plan.steadyFrames = panel.viewerInput || panel.changed || regrown ? 0 : plan.steadyFrames + 1;
  }

  RestInputs rest;
  rest.viewerInput = panel.viewerInput;
  rest.panelChanged = panel.changed;
  rest.regrowing = regrown || session.growth != nullptr;
  rest.screenshotPending = screenshotPending(session) || capturingPlan(session) != nullptr;
  rest.hairSettled = session.restSettle.stillFrames >= kSettledFrameRun;
  rest.animating = session.playback && session.playback->playing;
  rest.pictureKept = holdsPicture(session.scenePicture, glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
  // Settings, files and regrowths may start the hair or its driver anew.
  if (rest.panelChanged || rest.regrowing) session.hairSleep = HairSleep{};
  const bool wasResting = session.rest.resting;
  const bool resting = decideSceneRest(session.rest, rest);
  if (session.logRest && wasResting && !resting) logRestChange(session, false);
  if (!resting) countLiveStart(session.drawnRate, clockSeconds(start));
  if (resting) {
    drawRestingFrame(session);
    // Said once the resting picture is up: what a test sees next is it.
    if (session.logRest && !wasResting) logRestChange(session, true);
  } else {
    const ViewSetup view = placeSessionView(session);
    paintGroom(session);
    if (recordingPending(session) && session.moves) playMoves(session);
    if (recordingPending(session) && !session.viewer->quitRequested) {
      // The turntable turns the model as a steady drag would.
      session.viewer->drag.dragRotY += session.record->turnPerFrame;
    }
    advanceSessionAnimation(session, frameSeconds);
    FramePath path;
    path.vertexNormals = followsCreases(session);
    if (session.playback) {
      path.moveSurface = [&session](Viewer& viewer) { poseFurMesh(*session.playback, *viewer.scene.object->furMesh); };
    }
    path.stepHair = [&session](Viewer& viewer) { stepSessionHair(session, viewer); };
    path.drawOnTop = [&session](Viewer&) { drawOnTop(session); };
    if (!view.programsView) {
      path.drawGround = [lawn = view.lawn](Viewer& viewer) { drawFramedLawn(viewer.scene.ground, lawn); };
    }
    runFrame(*session.viewer, path);
    if (!screenshotPending(session) && capturingPlan(session) == nullptr && !session.finished) {
      observeHair(session.restSettle, *session.viewer->scene.object->furMesh);
      // The hair laid at its rest is a change: the kept picture must show it.
      if (layHairToSleep(session)) session.rest.liveFramesSinceChange = 0;
      noteLiveFrame(session.rest);
    }
  }
  if (resting) {
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    session.restFrames += 1;
    session.restFrameMs += ms;
    session.longestRestFrameMs = std::max(session.longestRestFrameMs, ms);
  }
  if (session.logRate) logRateTexts(session);
  if (session.frameDelayMs > 0) std::this_thread::sleep_until(start + std::chrono::milliseconds(session.frameDelayMs));
  noteStartFrame(session);
}

void runSessionLoop(FurviewSession& session) {
  // A close of the window inside glutMainLoopEvent releases the viewer: the
  // session's own flags are read first.
  const auto over = [&session] {
    return session.windowClosed || session.finished || session.viewer->quitRequested || interruptRequested();
  };
  // The loop measures the frame rate itself and draws its line.
  session.viewer->overlay.callerDrawsRate = true;
  while (!over()) {
    // Resting with nothing queued, the panel done with the last input and
    // its rate line saying what the overlay says: sleep until the window
    // system has something, or ImGui's slow needs (a text cursor's blink)
    // are due.
    if (loopMaySleep(session.rest, hasPendingInput(session.input), session.quietFrames) &&
        session.rateShown == currentFrameRate(session)) {
      const Clock::time_point before = Clock::now();
      waitForWindowEvent(ImGui::GetIO().WantTextInput ? kRestWaitTypingMs : kRestWaitMs);
      // The clip steps by the time a frame takes, not by the wait for the
      // user.
      session.lastFrameStart += Clock::now() - before;
    }
    glutMainLoopEvent();
    if (!over()) runSessionFrame(session);
  }
}
