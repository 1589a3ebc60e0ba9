// The run of one case: the programs' start-up (window, initApplication,
// callbacks, first frame through GLUT), then the measurements and the report.
#include "tools/furbench/run_case.h"

#include <epoxy/gl.h>
#include <GL/freeglut.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "app/application.h"
#include "app/error_notice.h"
#include "app/viewer_start.h"
#include "furview/modelload.h"
#include "furview/scene/sceneanimation.h"
#include "furview/scene/scenecreate.h"
#include "furview/scene/sceneframing.h"
#include "furview/scene/scenehair.h"
#include "furview/scene/scenematerials.h"
#include "furview/scene/sceneshells.h"
#include "furview/shelldetail.h"
#include "presets/presets.h"
#include "render/furobject.h"
#include "tools/furbench/alloc_count.h"
#include "tools/furbench/bench_frames.h"
#include "tools/furbench/furview_eye.h"
#include "tools/furbench/input_script.h"
#include "tools/furbench/picture_diff.h"
#include "tools/furbench/timing.h"

namespace {

constexpr int kCaseCount = 4;
constexpr FrameKind kKinds[kCaseCount] = {FrameKind::own, FrameKind::baseline, FrameKind::floor, FrameKind::literal};
constexpr int kOwn = 0, kBaseline = 1, kFloor = 2, kLiteral = 3;

struct FirstFrame {
  bool drawn = false;
  double sinceProcessStart = 0;
  double sinceMain = 0;
  double mainStart = 0;
  double windowMs = 0;   // GLUT set-up and the window
  double viewerMs = 0;   // createViewer: model, fur mesh, shell set, programs, dynamics
  double displayMs = 0;  // from the viewer to the first frame finished
  // A settings case's viewer time in parts: the model read, furview's
  // start-up (mesh, weld, shell set and growth, programs), the shell detail.
  double readMs = 0, sessionMs = 0, detailMs = 0;
};

// The animated model's posing, summed over every frame that posed it.
struct PosingClock {
  double totalMs = 0.0;
  int64_t frames = 0;
};

// The posing's share of the own frame, beside the model's size.
void reportPosing(const FurScene& scene, const PosingClock& posing, double ownMedianMs) {
  const AnimatedRig& rig = *scene.playback->rig;
  const ObjModel& model = *scene.viewer->scene.model;
  const double perFrame = posing.frames > 0 ? posing.totalMs / static_cast<double>(posing.frames) : 0.0;
  std::printf("animation \"%s\": %u vertices, %u triangles, %zu bones, %zu fur vertices\n",
              rig.clips[scene.playback->clip].name.c_str(), model.vertexCount, model.triangleCount, rig.bones.size(),
              scene.viewer->scene.object->furMesh->vertices.size());
  std::printf("posing %.3f ms per frame (mean of %lld frames), own frame %.2f ms (median): %.1f %% of the frame\n",
              perFrame, static_cast<long long>(posing.frames), ownMedianMs,
              ownMedianMs > 0.0 ? 100.0 * perFrame / ownMedianMs : 0.0);
  std::printf("RESULT animation vertices=%u bones=%zu pose_ms=%.4f own_median_ms=%.3f pose_share=%.4f\n",
              model.vertexCount, rig.bones.size(), perFrame, ownMedianMs, ownMedianMs > 0.0 ? perFrame / ownMedianMs : 0.0);
  std::fflush(stdout);
}

// The time of the first frame, finished.
void recordFirstFrame(FirstFrame& firstFrame) {
  glFinish();
  firstFrame.sinceProcessStart = msSinceProcessStart();
  firstFrame.sinceMain = nowMs() - firstFrame.mainStart;
  firstFrame.drawn = true;
}

struct CaseResult {
  std::vector<double> frameMs;
  AllocCounts allocs;  // summed over the measured frames
  uint64_t worstMainAllocsInAFrame = 0;
  PhaseClock phases;
};

AllocCounts minus(const AllocCounts& a, const AllocCounts& b) {
  return AllocCounts{a.mainThread - b.mainThread, a.otherThreads - b.otherThreads, a.newCalls - b.newCalls};
}

// The front end's steps for the frame, or empty for the viewer's own.
using HairStepper = FrontEndSteps;

void measureFrame(Viewer& viewer, FrameKind kind, FurGeometry& resident, const HairStepper& stepHair,
                  CaseResult& result) {
  const AllocCounts before = allocCounts();
  const double t0 = nowMs();
  runBenchFrame(viewer, kind, resident, nullptr, stepHair);
  const double t1 = nowMs();
  const AllocCounts used = minus(allocCounts(), before);
  result.frameMs.push_back(t1 - t0);
  result.allocs.mainThread += used.mainThread;
  result.allocs.otherThreads += used.otherThreads;
  result.allocs.newCalls += used.newCalls;
  result.worstMainAllocsInAFrame = std::max(result.worstMainAllocsInAFrame, used.mainThread);
}

// The phased round: the first kPhasedFrames frames of the script per case.
constexpr int kPhasedFrames = 16;

void phasedFrames(Viewer& viewer, FrameKind kind, FurGeometry& resident, const HairStepper& stepHair,
                  CaseResult& result) {
  for (int f = 0; f < kPhasedFrames; ++f) {
    if (kind != FrameKind::floor) playScriptFrame(f, viewer.drag, keyTarget(viewer));
    runBenchFrame(viewer, kind, resident, &result.phases, stepHair);
  }
}

size_t furredFaces(const FurMesh& mesh) {
  return static_cast<size_t>(std::count_if(mesh.faces.begin(), mesh.faces.end(), [](const FurFace& f) { return f.furred; }));
}

// A total over frames as a per-frame figure; 0 when no frame ran.
double perFrame(double total, double frames) { return frames > 0 ? total / frames : 0; }

double phaseMsPerFrame(const PhaseClock& clock, int phase) { return perFrame(clock.ms[phase], clock.frames); }

// The measured frames' allocations, per frame.
struct AllocRates {
  double newCalls = 0;
  double mainThread = 0;
  double otherThreads = 0;
};

AllocRates allocsPerFrame(const CaseResult& result) {
  const double n = static_cast<double>(result.frameMs.size());
  return AllocRates{perFrame(static_cast<double>(result.allocs.newCalls), n),
                    perFrame(static_cast<double>(result.allocs.mainThread), n),
                    perFrame(static_cast<double>(result.allocs.otherThreads), n)};
}

// Own against baseline after the input script, with the debug drawings off
// and on.
struct PictureChecks {
  PictureDiff plain;
  PictureDiff debug;
};

PictureChecks checkPictures(Viewer& viewer, FurGeometry& resident) {
  PictureChecks checks;
  checks.plain = compareFrames(viewer, FrameKind::own, FrameKind::baseline, resident);
  FurDisplay& flags = viewer.preset.display;
  const FurDisplay saved = flags;
  flags.showNormals = flags.showHairDirections = flags.showWireframe = true;
  checks.debug = compareFrames(viewer, FrameKind::own, FrameKind::baseline, resident);
  flags = saved;
  return checks;
}

double percentOf(uint64_t part, uint64_t whole) { return whole > 0 ? 100.0 * static_cast<double>(part) / whole : 0; }

void printPictureDiff(const char* what, const PictureDiff& diff) {
  std::printf("picture own vs baseline, %s: largest channel difference %d, differing pixels %.4f %%, "
              "beyond one step %.4f %% (%llu of %llu)\n",
              what, diff.largest, percentOf(diff.differing, diff.pixels), percentOf(diff.beyondOneStep, diff.pixels),
              static_cast<unsigned long long>(diff.beyondOneStep), static_cast<unsigned long long>(diff.pixels));
}

void report(const Viewer& viewer, const FurScene* scene, const FirstFrame& firstFrame, const CaseOptions& options,
            const std::string& driver, const CaseResult (&results)[kCaseCount], const PictureChecks& pictures) {
  const FurObject& object = *viewer.scene.object;
  const FurMesh& mesh = *object.furMesh;
  const std::string label = driver.empty() ? options.label : options.label + "+" + driver;
  const int shells = object.shellSet->growth.shellCount;
  std::printf("\n== furbench %s: %s, %zu faces (%zu furred), %zu vertices, %d shells, 1000 x 500\n",
              label.c_str(), viewer.modelPath.c_str(), mesh.faces.size(), furredFaces(mesh),
              mesh.vertices.size(), shells);
  if (!driver.empty()) std::printf("   furview's settings, hair driven by %s\n", driver.c_str());
  std::printf("   %d rounds x %d frames per case, interleaved frame by frame; every frame ends with swap + glFinish\n",
              options.rounds, kScriptFrames);
  Summary summaries[kCaseCount];
  std::printf("%-8s %8s %10s %10s %10s   (ms/frame)\n", "case", "fps", "min", "median", "max");
  for (int c = 0; c < kCaseCount; ++c) {
    summaries[c] = summarize(results[c].frameMs);
    std::printf("%-8s %8.2f %10.2f %10.2f %10.2f\n", frameKindName(kKinds[c]), 1000.0 / summaries[c].median,
                summaries[c].min, summaries[c].median, summaries[c].max);
  }
  const double ownOverBaseline = summaries[kOwn].median / summaries[kBaseline].median;
  const double ownOverFloor = summaries[kOwn].median / summaries[kFloor].median;
  const double literalOverOwn = summaries[kLiteral].median / summaries[kOwn].median;
  std::printf("own / baseline = %.3f   own / floor = %.3f   literal / own = %.3f   (medians)\n", ownOverBaseline,
              ownOverFloor, literalOverOwn);
  const ShellFaceIndexData& index = object.shellIndex.data;
  if (scene != nullptr) {
    const int32_t detail = scene->viewer->preset.surface.shellDetail;
    const std::string level = detail == kShellDetailFull        ? "full"
                              : detail == kShellDetailAutomatic ? "automatic"
                                                                : "budget " + std::to_string(detail);
    std::printf("shell detail %s: shells over %zu of %zu faces (target %zu)%s%s\n", level.c_str(),
                shellSurfaceFaces(mesh).size(), mesh.faces.size(), scene->shellTarget,
                scene->shellDetailWarning.empty() ? "" : "; fell back: ", scene->shellDetailWarning.c_str());
  }
  std::printf("shell triangles per frame: %zu listed over %d shells (%zu furred shell faces)\n", index.faces.size(),
              std::max(shells - 1, 0), index.furredFaces.size());
  const double shellPairs = static_cast<double>(index.furredFaces.size()) * std::max(shells - 1, 0);
  std::printf("shell faces drawn: %zu of %.0f (%.1f %%); face lists %.0f ms (own thread), element upload %.0f ms\n",
              index.faces.size(), shellPairs, shellPairs > 0 ? 100.0 * index.faces.size() / shellPairs : 0.0,
              index.buildSeconds * 1e3, object.shellIndex.uploadSeconds * 1e3);
  const ShellVisibility& visibility = object.visibility;
  std::printf("hidden by the skin at the last test: %llu of %zu listed (%.1f %%)%s\n",
              static_cast<unsigned long long>(visibility.hiddenPairs), index.faces.size(),
              index.faces.empty() ? 0.0 : 100.0 * visibility.hiddenPairs / index.faces.size(),
              visibility.restFrames > 0 ? "; too few to pay, the test rests" : "");
  printPictureDiff("debug drawings off", pictures.plain);
  printPictureDiff("debug drawings on", pictures.debug);

  std::printf("phases, ms/frame (separate round of %d frames per case, glFinish after each phase):\n%-8s", kPhasedFrames, "case");
  for (int p = 0; p < kPhaseCount; ++p) std::printf(" %14s", phaseName(p));
  std::printf(" %9s\n", "total");
  for (int c = 0; c < kCaseCount; ++c) {
    const PhaseClock& clock = results[c].phases;
    std::printf("%-8s", frameKindName(kKinds[c]));
    double total = 0;
    for (int p = 0; p < kPhaseCount; ++p) {
      const double ms = phaseMsPerFrame(clock, p);
      total += ms;
      std::printf(" %14.3f", ms);
    }
    std::printf(" %9.2f\n", total);
  }
  std::printf("malloc-family calls on the frame thread per phase (phased round):\n");
  for (int c = 0; c < kCaseCount; ++c) {
    const PhaseClock& clock = results[c].phases;
    std::printf("%-8s", frameKindName(kKinds[c]));
    for (int p = 0; p < kPhaseCount; ++p) {
      std::printf(" %14.2f", perFrame(clock.frameThreadAllocs[p], clock.frames));
    }
    std::printf("\n");
  }
  std::printf("allocations per measured frame (new / malloc on the frame thread / malloc on driver threads):\n");
  for (int c = 0; c < kCaseCount; ++c) {
    const AllocRates allocs = allocsPerFrame(results[c]);
    std::printf("%-8s %.2f / %.2f / %.2f   (worst frame: %llu on the frame thread)\n", frameKindName(kKinds[c]),
                allocs.newCalls, allocs.mainThread, allocs.otherThreads,
                static_cast<unsigned long long>(results[c].worstMainAllocsInAFrame));
  }
  for (int c = 0; c < kCaseCount; ++c) {
    const AllocRates allocs = allocsPerFrame(results[c]);
    const auto phase = [&](FramePhase p) { return phaseMsPerFrame(results[c].phases, static_cast<int>(p)); };
    std::printf(
        "RESULT preset=%s case=%s faces=%zu shells=%d frames=%zu fps=%.3f min_ms=%.3f median_ms=%.3f max_ms=%.3f "
        "own_over_baseline=%.4f own_over_floor=%.4f literal_over_own=%.4f first_frame_ms=%.1f "
        "motion_normals_ms=%.3f hair_ms=%.3f submission_ms=%.3f skin_ms=%.3f shells_ms=%.3f overlay_ms=%.3f "
        "swap_ms=%.3f new_per_frame=%.3f malloc_frame_thread_per_frame=%.3f malloc_driver_threads_per_frame=%.3f\n",
        label.c_str(), frameKindName(kKinds[c]), mesh.faces.size(), shells, results[c].frameMs.size(),
        1000.0 / summaries[c].median, summaries[c].min, summaries[c].median, summaries[c].max, ownOverBaseline,
        ownOverFloor,
        literalOverOwn, firstFrame.sinceProcessStart, phase(FramePhase::motionNormals), phase(FramePhase::hairStep), phase(FramePhase::submission),
        phase(FramePhase::skin), phase(FramePhase::shells), phase(FramePhase::overlay), phase(FramePhase::swap), allocs.newCalls, allocs.mainThread,
        allocs.otherThreads);
  }
  std::fflush(stdout);
}

// The programs' window, which the benchmark measures in.
constexpr int kBenchWindowWidth = 1000, kBenchWindowHeight = 500;

// furview's own start-up on the settings and the model read as furview
// reads it, with the runtime folder (the current one) as root.
std::unique_ptr<FurScene> startSettingsCase(const FurPreset& settings, const CaseOptions& options,
                                            FirstFrame& firstFrame) {
  const double readStart = nowMs();
  ObjReadResult read = readUserModel(options.modelPath);
  if (read.failure) exitWithFailure(*read.failure);
  const double sessionStart = nowMs();
  firstFrame.readMs = sessionStart - readStart;
  SceneStart start =
      startFurScene(settings, std::move(read.model), std::filesystem::current_path(), showStartupNotice);
  if (start.failure) exitWithFailure(*start.failure);
  if (options.animation) {
    // The clip steps by the script's frame, whatever the machine takes.
    startSceneAnimation(*start.scene, options.animation, 1.0, 0.0, kFixedAnimationStep);
    if (!start.scene->playback) {
      std::fprintf(stderr, "furbench: %s has no animation\n", options.modelPath.c_str());
      std::exit(2);
    }
  }
  const double detailStart = nowMs();
  firstFrame.sessionMs = detailStart - sessionStart;
  start.scene->viewer->modelPath = options.modelPath;  // for the report; the model is read already
  applyMaterialSwitches(*start.scene, options.materialFur);
  // The shell detail for the benchmark's window as furview first frames the
  // model, beside its panel, standing in its first view.
  FurScene& scene = *start.scene;
  frameModel(scene);
  updateShellDetail(scene, furviewRadiusPixels(modelRadius(scene), kBenchWindowWidth, kBenchWindowHeight));
  firstFrame.detailMs = nowMs() - detailStart;
  return std::move(start.scene);
}

}  // namespace

int runBenchmarkCase(int argc, char** argv, const CaseOptions& options) {
  FirstFrame firstFrame;
  firstFrame.mainStart = options.mainStartMs;
  markFrameThread();
  // The programs' start-up; the first display is timed, and no idle frames
  // run between the measured ones.
  const double windowStart = nowMs();
  // A program's model is read while the window opens, as the programs do.
  ViewerConfig programConfig;
  if (!options.settings) {
    programConfig = viewerConfig(*options.deliverable);
    if (!options.modelPath.empty()) programConfig.modelPath = options.modelPath;
    startModelRead(programConfig);
  }
  openViewerWindow(&argc, argv);
  const double viewerStart = nowMs();
  firstFrame.windowMs = viewerStart - windowStart;
  std::unique_ptr<Viewer> programViewer;
  std::unique_ptr<FurScene> scene;  // a settings case: furview's scene and hair driver
  HairStepper stepHair;
  PosingClock posing;
  std::string driver;  // the driver in effect in a settings case
  if (options.settings) {
    scene = startSettingsCase(*options.settings, options, firstFrame);
    // Stepped, never laid at its rest: the watch is not read.
    stepHair.stepHair = [&scene, settle = SettleWatch{}](Viewer&) mutable { stepSceneHair(*scene, settle, false); };
    if (scene->playback) {
      // The clip steps by the programs' frame time every frame, posed
      // where furview poses it; its time is kept apart from the frame's.
      stepHair.moveSurface = [&scene, &posing](Viewer& v) {
        advanceSceneAnimation(*scene, 0.0);
        poseFurMesh(*scene->playback, *v.scene.object->furMesh);
        posing.totalMs += scene->playback->lastPoseMilliseconds;
        posing.frames += 1;
      };
    }
    driver = scene->solver != nullptr ? "spring_solver" : "hair_step";
    if (options.settings->dynamics.hairDriver == HairDriver::springSolver && scene->solver == nullptr) {
      std::printf("furbench: the spring solver cannot drive this mesh (%s); the hair step drives\n",
                  scene->solverUnavailable.c_str());
    }
  } else {
    ViewerCreation made = createViewer(std::move(programConfig), showStartupNotice);
    if (made.failure) exitWithFailure(*made.failure);
    programViewer = std::move(made.viewer);
  }
  Viewer& viewer = scene ? *scene->viewer : *programViewer;
  firstFrame.viewerMs = nowMs() - viewerStart;
  attachViewer(viewer, display);
  // GLUT maps the window, reshapes and asks for the first display.
  const double waitStart = nowMs();
  while (viewer.framesDrawn == 0 && nowMs() - waitStart < 5000) glutMainLoopEvent();
  if (viewer.framesDrawn == 0) {
    std::fprintf(stderr, "furbench: no first display from GLUT; drawing it directly\n");
    reshape(1000, 500);
    runFrame(viewer);
  }
  recordFirstFrame(firstFrame);
  firstFrame.displayMs = nowMs() - waitStart;
  // Printed at once: the start-up is over before the long measurement.
  std::printf("start to first frame: %.0f ms from process start, %.0f ms from main "
              "(window %.0f, viewer %.0f, first display %.0f)\n",
              firstFrame.sinceProcessStart, firstFrame.sinceMain, firstFrame.windowMs, firstFrame.viewerMs,
              firstFrame.displayMs);
  if (scene) {
    std::printf("viewer in parts: model read %.0f, mesh + weld + growth + programs %.0f, shell detail %.0f\n",
                firstFrame.readMs, firstFrame.sessionMs, firstFrame.detailMs);
  }
  std::printf("FIRST_FRAME ms=%.1f\n", firstFrame.sinceProcessStart);
  std::fflush(stdout);
  if (options.firstFrameOnly) return 0;
  // From here on a settings case is seen through furview's eye (the lens
  // stays loaded: nothing reshapes the window any more).
  if (scene) placeFurviewEye(*scene);

  // Warm-up: a few frames of each kind, so every shader variant is built.
  FurGeometry resident;
  // The face lists are built beside the first frames; measured frames use them.
  finishShellFaceIndex(viewer.scene.object->shellIndex, true);
  for (int f = 0; f < 4; ++f) runBenchFrame(viewer, FrameKind::own, resident, nullptr, stepHair);
  resident = makeResidentGeometry(viewer);
  runBenchFrame(viewer, FrameKind::baseline, resident, nullptr, stepHair);
  runBenchFrame(viewer, FrameKind::floor, resident, nullptr, stepHair);
  runBenchFrame(viewer, FrameKind::literal, resident, nullptr, stepHair);

  // Interleaved frame by frame, the order turning every frame, so a busy
  // moment of the machine falls on all four alike. Each frame's input is
  // consumed by whichever of own, baseline and literal runs first; they do
  // the same work for any input.
  CaseResult results[kCaseCount];
  for (int round = 0; round < options.rounds; ++round) {
    for (int f = 0; f < kScriptFrames; ++f) {
      playScriptFrame(f, viewer.drag, keyTarget(viewer));
      for (int k = 0; k < kCaseCount; ++k) {
        const int c = (k + f + round) % kCaseCount;
        measureFrame(viewer, kKinds[c], resident, stepHair, results[c]);
      }
    }
  }
  const PictureChecks pictures = checkPictures(viewer, resident);
  for (int c = 0; c < kCaseCount; ++c) phasedFrames(viewer, kKinds[c], resident, stepHair, results[c]);
  report(viewer, scene.get(), firstFrame, options, driver, results, pictures);
  if (scene && scene->playback) reportPosing(*scene, posing, summarize(results[kOwn].frameMs).median);
  return 0;
}
