// The comparison run: both scenes on one window and GL context, the frames
// of the two alternating so a busy moment of the machine falls on both,
// then each look model settled and drawn with every face and with the
// automatic detail.
#include "tools/furbench/compare_case.h"

#include <epoxy/gl.h>
#include <GL/freeglut.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>

#include "app/application.h"
#include "app/error_notice.h"
#include "app/viewer_start.h"
#include "furview/modelload.h"
#include "furview/session.h"
#include "furview/shelldetail.h"
#include "furview/startsettings.h"
#include "image/pngfile.h"
#include "presets/presets.h"
#include "tools/furbench/bench_frames.h"
#include "tools/furbench/furview_eye.h"
#include "tools/furbench/input_script.h"
#include "tools/furbench/look_check.h"
#include "tools/furbench/picture_diff.h"
#include "tools/furbench/timing.h"

namespace {

constexpr int kWindowWidth = 1000, kWindowHeight = 500;
// Hair steps allowed for the look models to settle before their pictures.
constexpr int kMaxSettleSteps = 2000;

// furview's start-up on the model with its defaults, shell detail for the
// benchmark's window as furview first frames the model.
std::unique_ptr<FurviewSession> startModelSession(const std::string& modelPath) {
  FurviewOptions furviewOptions;
  furviewOptions.modelPath = modelPath;
  StartSettings settings = startSettings(furviewOptions);
  if (settings.failure) exitWithFailure(*settings.failure);
  ObjReadResult read = readUserModel(modelPath);
  if (read.failure) exitWithFailure(*read.failure);
  SessionStart start =
      startFurviewSession(*settings.settings, std::move(read.model), std::filesystem::current_path(), showStartupNotice);
  if (start.failure) exitWithFailure(*start.failure);
  FurviewSession& session = *start.session;
  session.viewer->config.modelPath = modelPath;
  session.panelPlacement = firstPanelPlacement();
  updateShellDetail(session, furviewRadiusPixels(modelRadius(session), kWindowWidth, kWindowHeight));
  finishShellFaceIndex(session.viewer->scene.object->shellIndex, true);
  return std::move(start.session);
}

// A frame of the program (no session: the programs' eye) or of the model
// (furview's eye), timed.
double timedFrame(Viewer& viewer, FurviewSession* session, FurGeometry& unused,
                  const std::function<void(Viewer&)>& stepHair) {
  if (session != nullptr) {
    placeFurviewEye(*session);
  } else {
    placeProgramsEye(kWindowWidth, kWindowHeight);
  }
  const double t0 = nowMs();
  runBenchFrame(viewer, FrameKind::own, unused, nullptr, FrontEndSteps{stepHair, {}});
  return nowMs() - t0;
}

// The hair stepped without drawing until it is still (or the steps run out);
// true when it settled.
bool settleHair(FurviewSession& session) {
  Viewer& viewer = *session.viewer;
  FurMesh& mesh = *viewer.scene.object->furMesh;
  SettleWatch watch;
  for (int step = 0; step < kMaxSettleSteps; ++step) {
    // The first step also takes the model to where the programs show it.
    applyPendingMotion(viewer.drag, mesh);
    for (FurFace& face : mesh.faces) updateFaceNormal(face);
    stepSessionHair(session, viewer);
    if (observeHair(watch, mesh)) return true;
  }
  return false;
}

// The object's shells over the surface made for target (0: every face), its
// face lists ready.
void useShellSurface(FurObject& object, size_t target) {
  setShellDetail(object, target);
  finishShellFaceIndex(object.shellIndex, true);
}

bool writeSideBySide(const std::string& path, const std::vector<uint8_t>& left, const std::vector<uint8_t>& right) {
  RgbaPicture picture = pictureFromGlRows(sideBySide(left, right, kWindowWidth, kWindowHeight), 2 * kWindowWidth,
                                          kWindowHeight);
  for (size_t i = 3; i < picture.pixels.size(); i += 4) picture.pixels[i] = 255;
  return writePng(path, picture);
}

// One look model: settled, drawn without the model, with every face and with
// the automatic detail; the figures printed. False when beyond the limits.
bool checkLook(const std::string& modelPath, const std::string& pictureFolder) {
  std::unique_ptr<FurviewSession> session = startModelSession(modelPath);
  Viewer& viewer = *session->viewer;
  FurObject& object = *viewer.scene.object;
  const std::string name = std::filesystem::path(modelPath).stem().string();
  const bool settled = settleHair(*session);
  const size_t target = session->shellTarget;
  // The frame-rate text stays the same in every picture.
  viewer.overlay.fpsTimeBase = std::numeric_limits<int32_t>::max();
  placeFurviewEye(*session);
  FurGeometry unused;
  viewer.scene.flags.renderFur = false;
  const std::vector<uint8_t> bare = drawAndRead(viewer, FrameKind::own, unused);
  viewer.scene.flags.renderFur = true;
  useShellSurface(object, 0);
  const std::vector<uint8_t> full = drawAndRead(viewer, FrameKind::own, unused);
  useShellSurface(object, target);
  const std::vector<uint8_t> automatic = drawAndRead(viewer, FrameKind::own, unused);
  const size_t shellFaces = shellSurfaceFaces(*object.furMesh).size();
  const LookFigures fullLook = lookFigures(bare, full);
  const LookFigures automaticLook = lookFigures(bare, automatic);
  const LookDiff diff = compareLooks(fullLook, automaticLook);
  const std::string picturePath = pictureFolder + "/look-" + name + ".png";
  const bool written = writeSideBySide(picturePath, full, automatic);
  std::printf("look %s: %zu faces, automatic shells over %zu%s; hair %s\n", name.c_str(),
              object.furMesh->faces.size(), shellFaces, target == 0 ? " (every face kept)" : "",
              settled ? "settled" : "still moving after the steps allowed");
  std::printf("   covered %llu px (full) vs %llu px (automatic): %.2f %% apart (limit %.0f %%)\n",
              static_cast<unsigned long long>(fullLook.covered), static_cast<unsigned long long>(automaticLook.covered),
              diff.areaPercent, kLookAreaLimitPercent);
  std::printf("   mean colour %.1f %.1f %.1f vs %.1f %.1f %.1f: %.2f steps apart (limit %.0f)%s\n",
              fullLook.meanColour[0], fullLook.meanColour[1], fullLook.meanColour[2], automaticLook.meanColour[0],
              automaticLook.meanColour[1], automaticLook.meanColour[2], diff.colourSteps, kLookColourLimitSteps,
              diff.withinLimits ? "" : "  BEYOND THE LIMITS");
  std::printf("   full | automatic: %s%s\n", picturePath.c_str(), written ? "" : " (could not be written)");
  std::printf("RESULT look=%s faces=%zu shell_faces=%zu area_percent=%.3f colour_steps=%.3f within=%d\n",
              name.c_str(), object.furMesh->faces.size(), shellFaces, diff.areaPercent, diff.colourSteps,
              diff.withinLimits ? 1 : 0);
  std::fflush(stdout);
  return diff.withinLimits;
}

}  // namespace

int runComparison(int argc, char** argv, const CompareOptions& options) {
  openViewerWindow(&argc, argv);
  ViewerCreation made = createViewer(viewerConfig(*options.program), showStartupNotice);
  if (made.failure) exitWithFailure(*made.failure);
  Viewer& program = *made.viewer;
  attachViewer(program, display);
  const double waitStart = nowMs();
  while (program.framesDrawn == 0 && nowMs() - waitStart < 5000) glutMainLoopEvent();
  std::unique_ptr<FurviewSession> session = startModelSession(options.modelPath);
  Viewer& model = *session->viewer;
  const auto stepModel = [&session](Viewer& v) { stepSessionHair(*session, v); };
  finishShellFaceIndex(program.scene.object->shellIndex, true);

  FurGeometry unused;
  for (int f = 0; f < 4; ++f) {
    timedFrame(program, nullptr, unused, nullptr);
    timedFrame(model, session.get(), unused, stepModel);
  }
  // Frame by frame, the one first turning each frame; both get the script.
  std::vector<double> programMs, modelMs;
  for (int round = 0; round < options.rounds; ++round) {
    for (int f = 0; f < kScriptFrames; ++f) {
      playScriptFrame(f, program.drag, keyTarget(program));
      playScriptFrame(f, model.drag, keyTarget(model));
      if ((f + round) % 2 == 0) {
        programMs.push_back(timedFrame(program, nullptr, unused, nullptr));
        modelMs.push_back(timedFrame(model, session.get(), unused, stepModel));
      } else {
        modelMs.push_back(timedFrame(model, session.get(), unused, stepModel));
        programMs.push_back(timedFrame(program, nullptr, unused, nullptr));
      }
    }
  }
  const Summary p = summarize(programMs), m = summarize(modelMs);
  const FurMesh& mesh = *model.scene.object->furMesh;
  std::printf("\n== furbench comparison, 1000 x 500, %d rounds x %d frames each, interleaved; the model in furview's "
              "first view (fitted beside the panel)\n", options.rounds,
              kScriptFrames);
  std::printf("%-40s %10s %10s %10s   (ms/frame)\n", "case", "min", "median", "max");
  std::printf("%-40s %10.2f %10.2f %10.2f\n", options.program->name, p.min, p.median, p.max);
  const std::string modelName = std::filesystem::path(options.modelPath).filename().string() + " (" +
                                std::to_string(mesh.faces.size()) + " faces, shells over " +
                                std::to_string(shellSurfaceFaces(mesh).size()) + ")";
  std::printf("%-40s %10.2f %10.2f %10.2f\n", modelName.c_str(), m.min, m.median, m.max);
  const double ratio = m.median / p.median;
  std::printf("model / %s = %.2f (medians)\n", options.program->name, ratio);
  std::printf("RESULT compare=%s model_faces=%zu shell_faces=%zu program_median_ms=%.3f model_median_ms=%.3f "
              "ratio=%.3f\n",
              options.program->name, mesh.faces.size(), shellSurfaceFaces(mesh).size(), p.median, m.median, ratio);
  std::fflush(stdout);
  session.reset();

  int beyond = 0;
  for (const std::string& look : options.lookModels) beyond += checkLook(look, options.pictureFolder) ? 0 : 1;
  return beyond == 0 ? 0 : 1;
}
