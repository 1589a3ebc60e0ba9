// The comparison run: the scenes on one window and GL context, the frames
// of each pair alternating so a busy moment of the machine falls on both,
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
#include "common/random.h"
#include "furview/modelload.h"
#include "furview/scene/scenecreate.h"
#include "furview/scene/sceneframing.h"
#include "furview/scene/scenehair.h"
#include "furview/scene/sceneshells.h"
#include "furview/shelldetail.h"
#include "furview/startsettings.h"
#include "image/pngfile.h"
#include "presets/presets.h"
#include "tools/furbench/band_energy.h"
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

// furview's start-up on the model with its defaults, the shell detail for
// the benchmark's window seen through eye (GL: the window is open).
std::unique_ptr<FurScene> startModelScene(const std::string& modelPath, BenchEye eye) {
  FurviewOptions furviewOptions;
  furviewOptions.modelPath = modelPath;
  StartSettings settings = startSettings(furviewOptions);
  if (settings.failure) exitWithFailure(*settings.failure);
  ObjReadResult read = readUserModel(modelPath);
  if (read.failure) exitWithFailure(*read.failure);
  SceneStart start =
      startFurScene(*settings.settings, std::move(read.model), std::filesystem::current_path(), showStartupNotice);
  if (start.failure) exitWithFailure(*start.failure);
  FurScene& scene = *start.scene;
  scene.viewer->modelPath = modelPath;
  // furview's eye sees the model standing in its first view.
  if (eye == BenchEye::furview) frameModel(scene);
  placeSceneEye(scene, eye);
  finishShellFaceIndex(scene.viewer->scene.object->shellIndex, true);
  return std::move(start.scene);
}

// One side of a frame comparison: a program's viewer at the programs' eye
// (no furview scene), or a furview scene at either eye.
struct Contender {
  std::string name;
  Viewer* viewer = nullptr;
  FurScene* scene = nullptr;
  BenchEye eye = BenchEye::programs;
};

void placeEye(const Contender& side) {
  if (side.scene != nullptr) {
    placeSceneEye(*side.scene, side.eye);
  } else {
    placeProgramsEye(kWindowWidth, kWindowHeight);
  }
}

// A frame of the side, at its eye, with its front end's hair step; timed.
double timedFrame(const Contender& side, FurGeometry& unused) {
  placeEye(side);
  FrontEndSteps steps;
  if (side.scene != nullptr) {
    FurScene* scene = side.scene;
    // Stepped, never laid at its rest: the watch is not read.
    steps.stepHair = [scene, settle = SettleWatch{}](Viewer&) mutable { stepSceneHair(*scene, settle, false); };
  }
  const double t0 = nowMs();
  runBenchFrame(*side.viewer, FrameKind::own, unused, nullptr, steps);
  return nowMs() - t0;
}

// The pixels the side's model covers at its eye: its picture against the
// same view with the model left out.
uint64_t coveredPixels(const Contender& side) {
  Viewer& viewer = *side.viewer;
  // The frame-rate text stays the same in both pictures.
  const int32_t fpsTimeBase = viewer.overlay.fpsTimeBase;
  viewer.overlay.fpsTimeBase = std::numeric_limits<int32_t>::max();
  placeEye(side);
  FurGeometry unused;
  viewer.preset.display.renderFur = false;
  const std::vector<uint8_t> bare = drawAndRead(viewer, FrameKind::own, unused);
  viewer.preset.display.renderFur = true;
  const std::vector<uint8_t> furred = drawAndRead(viewer, FrameKind::own, unused);
  viewer.overlay.fpsTimeBase = fpsTimeBase;
  return lookFigures(bare, furred).covered;
}

// The name of a scene's model with its faces and the faces its shells
// are drawn over.
std::string sceneLabel(const FurScene& scene) {
  const FurMesh& mesh = *scene.viewer->scene.object->furMesh;
  return std::filesystem::path(scene.viewer->modelPath).filename().string() + " (" +
         std::to_string(mesh.faces.size()) + " faces, shells over " + std::to_string(shellSurfaceFaces(mesh).size()) +
         ")";
}

// The two sides' frames interleaved, the one first turning each frame, both
// played the script; then each side's median and covered pixels, and the
// ratio of the second to the first.
void compareFrameTimes(const char* view, const char* key, Contender& base, Contender& model, int rounds) {
  FurGeometry unused;
  for (int f = 0; f < 4; ++f) {
    timedFrame(base, unused);
    timedFrame(model, unused);
  }
  std::vector<double> baseMs, modelMs;
  for (int round = 0; round < rounds; ++round) {
    for (int f = 0; f < kScriptFrames; ++f) {
      playScriptFrame(f, base.viewer->drag, keyTarget(*base.viewer));
      playScriptFrame(f, model.viewer->drag, keyTarget(*model.viewer));
      if ((f + round) % 2 == 0) {
        baseMs.push_back(timedFrame(base, unused));
        modelMs.push_back(timedFrame(model, unused));
      } else {
        modelMs.push_back(timedFrame(model, unused));
        baseMs.push_back(timedFrame(base, unused));
      }
    }
  }
  const Summary b = summarize(baseMs), m = summarize(modelMs);
  const uint64_t baseCovered = coveredPixels(base), modelCovered = coveredPixels(model);
  const double ratio = m.median / b.median;
  std::printf("\n-- %s\n", view);
  std::printf("%-50s %8s %8s %8s %9s\n", "ms/frame", "min", "median", "max", "covered");
  std::printf("%-50s %8.2f %8.2f %8.2f %9llu px\n", base.name.c_str(), b.min, b.median, b.max,
              static_cast<unsigned long long>(baseCovered));
  std::printf("%-50s %8.2f %8.2f %8.2f %9llu px\n", model.name.c_str(), m.min, m.median, m.max,
              static_cast<unsigned long long>(modelCovered));
  std::printf("model / program = %.2f (medians), covering %.2f x the pixels\n", ratio,
              baseCovered > 0 ? static_cast<double>(modelCovered) / static_cast<double>(baseCovered) : 0.0);
  const FurMesh& mesh = *model.viewer->scene.object->furMesh;
  std::printf("RESULT compare=%s model_faces=%zu shell_faces=%zu program_median_ms=%.3f model_median_ms=%.3f "
              "ratio=%.3f program_covered_px=%llu model_covered_px=%llu\n",
              key, mesh.faces.size(), shellSurfaceFaces(mesh).size(), b.median, m.median, ratio,
              static_cast<unsigned long long>(baseCovered), static_cast<unsigned long long>(modelCovered));
  std::fflush(stdout);
}

// The hair stepped without drawing until it is still (or the steps run out);
// true when it settled.
bool settleHair(FurScene& scene) {
  Viewer& viewer = *scene.viewer;
  FurMesh& mesh = *viewer.scene.object->furMesh;
  SettleWatch watch;
  for (int step = 0; step < kMaxSettleSteps; ++step) {
    // The first step also takes the model to where the programs show it.
    applyPendingMotion(viewer.drag, mesh);
    for (FurFace& face : mesh.faces) updateFaceNormal(face);
    stepSceneHair(scene, watch, false);
    if (observeHair(watch, mesh)) return true;
  }
  return false;
}

// The object's shells over the surface made for target (0: every face), its
// face lists ready.
void useShellSurface(FurObject& object, size_t target, float shellSpacing) {
  setShellDetail(object, target, shellSpacing);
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
  // Each model grows its strands from the sequence's start, as furview's
  // first scene does: its pictures do not hang on what ran before.
  sharedRandom() = RandomSource{};
  std::unique_ptr<FurScene> scene = startModelScene(modelPath, BenchEye::furview);
  Viewer& viewer = *scene->viewer;
  FurObject& object = *viewer.scene.object;
  const std::string name = std::filesystem::path(modelPath).stem().string();
  const bool settled = settleHair(*scene);
  const size_t target = scene->shellTarget;
  // The frame-rate text stays the same in every picture.
  viewer.overlay.fpsTimeBase = std::numeric_limits<int32_t>::max();
  placeFurviewEye(*scene);
  FurGeometry unused;
  viewer.preset.display.renderFur = false;
  const std::vector<uint8_t> bare = drawAndRead(viewer, FrameKind::own, unused);
  viewer.preset.display.renderFur = true;
  useShellSurface(object, 0, viewer.preset.surface.shellSpacing);
  const std::vector<uint8_t> full = drawAndRead(viewer, FrameKind::own, unused);
  useShellSurface(object, target, viewer.preset.surface.shellSpacing);
  const std::vector<uint8_t> automatic = drawAndRead(viewer, FrameKind::own, unused);
  const size_t shellFaces = shellSurfaceFaces(*object.furMesh).size();
  const LookFigures fullLook = lookFigures(bare, full);
  const LookFigures automaticLook = lookFigures(bare, automatic);
  const LookDiff diff = compareLooks(fullLook, automaticLook);
  // The texture over the pixels both pictures cover.
  const std::vector<uint8_t> region = furRegion(bare, {full, automatic});
  const BandComparison bands = compareBands(bandEnergies(full, kWindowWidth, kWindowHeight, region),
                                            bandEnergies(automatic, kWindowWidth, kWindowHeight, region));
  const bool within = diff.withinLimits && bands.withinLimits;
  const std::string picturePath = pictureFolder + "/look-" + name + ".png";
  const bool written = writeSideBySide(picturePath, full, automatic);
  std::printf("look %s: %zu faces, automatic shells over %zu%s; hair %s\n", name.c_str(),
              object.furMesh->faces.size(), shellFaces, target == 0 ? " (every face kept)" : "",
              settled ? "settled" : "still moving after the steps allowed");
  std::printf("   covered %llu px (full) vs %llu px (automatic): %.2f %% apart (limit %.0f %%)\n",
              static_cast<unsigned long long>(fullLook.covered), static_cast<unsigned long long>(automaticLook.covered),
              diff.areaPercent, kLookAreaLimitPercent);
  std::printf("   mean colour %.1f %.1f %.1f vs %.1f %.1f %.1f: %.2f steps apart (limit %.0f)\n",
              fullLook.meanColour[0], fullLook.meanColour[1], fullLook.meanColour[2], automaticLook.meanColour[0],
              automaticLook.meanColour[1], automaticLook.meanColour[2], diff.colourSteps, kLookColourLimitSteps);
  std::printf("   texture energy automatic / full over %d tiles of %d px, by wavelength (limits %.2f to %.2f):\n   ",
              bands.tiles, kBandTileSize, kBandRatioLow, kBandRatioHigh);
  std::string bandFields;
  for (int b = 0; b < kOctaveCount; ++b) {
    std::printf(" %g-%g px %.2f", kOctaves[b].shortest, kOctaves[b].longest, bands.ratio[b]);
    bandFields += " band" + std::to_string(b) + "=" + std::to_string(bands.ratio[b]);
  }
  std::printf("%s\n", within ? "" : "  BEYOND THE LIMITS");
  std::printf("   full | automatic: %s%s\n", picturePath.c_str(), written ? "" : " (could not be written)");
  std::printf("RESULT look=%s faces=%zu shell_faces=%zu area_percent=%.3f colour_steps=%.3f tiles=%d%s within=%d\n",
              name.c_str(), object.furMesh->faces.size(), shellFaces, diff.areaPercent, diff.colourSteps, bands.tiles,
              bandFields.c_str(), within ? 1 : 0);
  std::fflush(stdout);
  return within;
}

// The frames of the model against the program in both views.
void compareFrames(Viewer& program, const CompareOptions& options) {
  std::printf("\n== furbench comparison, 1000 x 500, %d rounds x %d frames each, interleaved\n", options.rounds,
              kScriptFrames);
  // Like the programs see their model: the model at their eye, its
  // automatic detail for that view, against the program itself.
  std::unique_ptr<FurScene> model = startModelScene(options.modelPath, BenchEye::programs);
  {
    Contender base{options.program->name, &program, nullptr, BenchEye::programs};
    Contender big{sceneLabel(*model), model->viewer.get(), model.get(), BenchEye::programs};
    compareFrameTimes("at the programs' eye: the model against the program", "programs_eye", base, big, options.rounds);
  }
  // Like furview shows them: the program's model and the model each fitted
  // beside the panel, both with furview's defaults. The program's model
  // grows its strands from the sequence's start, as furview's first scene
  // does.
  sharedRandom() = RandomSource{};
  std::unique_ptr<FurScene> own = startModelScene(options.programModelPath, BenchEye::furview);
  {
    Contender base{std::string(options.program->name) + "'s " + sceneLabel(*own), own->viewer.get(), own.get(),
                   BenchEye::furview};
    frameModel(*model);
    placeFurviewEye(*model);
    finishShellFaceIndex(model->viewer->scene.object->shellIndex, true);
    Contender big{sceneLabel(*model), model->viewer.get(), model.get(), BenchEye::furview};
    compareFrameTimes("in furview's first view (fitted beside the panel): the model against the program's model",
                      "furview_view", base, big, options.rounds);
  }
  own.reset();
  model.reset();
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
  finishShellFaceIndex(program.scene.object->shellIndex, true);
  if (!options.lookOnly) compareFrames(program, options);

  int beyond = 0;
  for (const std::string& look : options.lookModels) beyond += checkLook(look, options.pictureFolder) ? 0 : 1;
  return beyond == 0 ? 0 : 1;
}
