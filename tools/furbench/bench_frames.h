// The three frames the benchmark compares, each ending with the buffer swap
// and a glFinish: the program's own frame, the raster floor (the same draws
// from records already on the GL side, no per-frame CPU work) and the literal
// immediate-mode frame. With a phase clock, every phase ends in a glFinish and
// its time is added to the clock.
#pragma once

#include <cstdint>

#include "render/furgeometry.h"

enum class FrameKind { own, floor, literal };

enum Phase { kClearGround, kMotionNormals, kHairStep, kSubmission, kSkin, kShells, kOverlay, kSwap, kPhaseCount };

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
FurGeometry makeResidentGeometry();

// One frame of the kind. The own frame without a clock is display() itself.
void runFrame(FrameKind kind, FurGeometry& resident, PhaseClock* clock);
