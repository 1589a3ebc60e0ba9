// The benchmark's frames: the viewer's runFrame with the geometry sent the
// kind's way, and a glFinish; the phase clock hangs on the frame's marks.
#include "tools/furbench/bench_frames.h"

#include <epoxy/gl.h>

#include <utility>

#include "app/application.h"
#include "tools/furbench/alloc_count.h"
#include "tools/furbench/literal_passes.h"
#include "tools/furbench/timing.h"

namespace {

// Runs at the end of each phase. The glFinish makes the GL work queued in the phase count in its
// own time, not the next phase's. Both the time and the main-thread malloc count are then taken
// since the previous mark, and the bases move forward.
void mark(void* context, FramePhase phase) {
  auto* clock = static_cast<PhaseClock*>(context);
  glFinish();
  const double now = nowMs();
  const int p = static_cast<int>(phase);
  clock->ms[p] += now - clock->last;
  clock->last = now;
  const uint64_t allocs = allocCounts().mainThread;
  clock->frameThreadAllocs[p] += static_cast<double>(allocs - clock->lastAllocs);
  clock->lastAllocs = allocs;
}

}  // namespace

FramePath framePathOf(FrameKind kind) {
  switch (kind) {
    // The default path: the viewer's frame unchanged.
    case FrameKind::own: return FramePath{};
    case FrameKind::baseline:
      return FramePath{true, FurGeometrySender{prepareStreamedGeometry, drawSkin, drawEveryShellFace}};
    // Records already on the GL side: nothing to prepare, no update step.
    case FrameKind::floor: return FramePath{false, FurGeometrySender{nullptr, drawSkin, drawShellGeometry, findHiddenShellFaces}};
    case FrameKind::literal: return FramePath{true, kLiteralGeometry};
  }
  // Reached only for a value outside the enum.
  return FramePath{};
}

const char* phaseName(int phase) {
  static const char* const names[kPhaseCount] = {"clear+ground", "motion+normals", "hair step", "submission",
                                                 "skin",         "shells",         "overlay",   "swap"};
  // An out-of-range phase gives "?".
  return phase >= 0 && phase < kPhaseCount ? names[phase] : "?";
}

const char* frameKindName(FrameKind kind) {
  switch (kind) {
    case FrameKind::own: return "own";
    case FrameKind::baseline: return "baseline";
    case FrameKind::floor: return "floor";
    case FrameKind::literal: return "literal";
  }
  return "?";
}

FurGeometry makeResidentGeometry(const Viewer& viewer) {
  FurGeometry resident;
  fillFurGeometry(resident, *viewer.scene.object->furMesh);
  uploadFurGeometry(resident);
  // The upload is finished before returning, so none of it lands in a timed frame.
  glFinish();
  return resident;
}

void runBenchFrame(Viewer& viewer, FrameKind kind, FurGeometry& resident, PhaseClock* clock,
                   const FrontEndSteps& steps) {
  PhaseMarks marks;
  if (clock != nullptr) {
    // Work queued before the frame is finished before the clock starts, so it is not charged to
    // the first phase.
    glFinish();
    clock->last = nowMs();
    clock->lastAllocs = allocCounts().mainThread;
    clock->frames += 1;
    marks = PhaseMarks{mark, clock};
  }
  // The floor draws the resident records in place of the frame's own.
  FurObject& first = *viewer.scene.object;
  // The frame draws the resident records. The second swap below puts both sets back, so the object
  // keeps its own geometry between frames.
  if (kind == FrameKind::floor) std::swap(first.geometry, resident);
  FramePath path = framePathOf(kind);
  // A front end's step replaces the kind's only when it is set.
  if (steps.stepHair) path.stepHair = steps.stepHair;
  if (steps.moveSurface) path.moveSurface = steps.moveSurface;
  runFrame(viewer, path, marks);
  if (kind == FrameKind::floor) std::swap(first.geometry, resident);
  // The frame's GL work is done before returning, so a caller timing around this call sees all of
  // it.
  glFinish();
}
