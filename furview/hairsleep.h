// Sleeping hair: once the hair has settled on a still model it is laid at
// its exact rest and no longer stepped, until anything the step reads
// changes (the model moves, a push, the rest directions, gravity, the
// spring, the driver). Settled hair then looks the same however it got
// there: after an undo that changed only lengths or density, or in a fresh
// window with the same groom. Pure.
#pragma once

#include <span>
#include <vector>

#include "common/furpreset.h"

struct FurMesh;

struct HairSleep {
  bool asleep = false;
  std::vector<float> inputs;  // what the step read when the hair fell asleep
};

// Whether the model stood still through the last frame and nothing pushes
// its hair: only then is the settled hair's rest the step's own.
bool hairMayFallAsleep(const FurMesh& mesh);

// The hair sleeps from now; what the step reads is remembered. driver holds
// the numbers of the hair's driver besides the mesh and the dynamics (which
// one it is, its settings).
void fallAsleep(HairSleep& sleep, const FurMesh& mesh, const FurDynamics& dynamics, std::span<const float> driver);

// Whether the hair sleeps on: true while what the step reads is as it was;
// otherwise the hair is woken (and false).
bool sleepsOn(HairSleep& sleep, const FurMesh& mesh, const FurDynamics& dynamics, std::span<const float> driver);
