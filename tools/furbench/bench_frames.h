// The three frames the benchmark compares, each the viewer's one frame
// (runFrame) ending with the buffer swap and a glFinish: the program's own
// frame, the baseline (the own frame with every shell face on every shell, as
// before the per-shell face lists), the raster floor (no update step, the
// draws from records already on the GL side) and the literal frame (every
// corner sent by immediate mode).
// With a phase clock, every phase ends in a glFinish and its time is added
// to the clock.
#pragma once

#include <cstdint>
#include <functional>

#include "app/application.h"
#include "render/furobject.h"

struct Viewer;

enum class FrameKind { own, baseline, floor, literal };

inline constexpr int kPhaseCount = static_cast<int>(FramePhase::count);

const char* phaseName(int phase);
const char* frameKindName(FrameKind kind);

struct PhaseClock {
  double ms[kPhaseCount] = {};
  double frameThreadAllocs[kPhaseCount] = {};  // malloc-family calls per phase
  uint64_t lastAllocs = 0;
  double last = 0;
  int frames = 0;
};

// The records of the current mesh state, uploaded once into their own
// buffer; the floor draws from them.
FurGeometry makeResidentGeometry(const Viewer& viewer);

// What a front end adds to the frame: its hair step (furview's spring
// solver or hair step) in place of the viewer's own, and its move of the
// surface (an animated model's pose), each when set.
struct FrontEndSteps {
  std::function<void(Viewer&)> stepHair;
  std::function<void(Viewer&)> moveSurface;
};

// One frame of the kind, with the front end's steps.
void runBenchFrame(Viewer& viewer, FrameKind kind, FurGeometry& resident, PhaseClock* clock,
                   const FrontEndSteps& steps = {});

// How the kind runs the viewer's frame.
FramePath framePathOf(FrameKind kind);
