// When the hair has settled: the largest change of any hair direction from
// one frame to the next stays below a small epsilon for a run of frames.
// furview's --screenshot waits for it. Pure.
#pragma once

#include <cstdint>
#include <vector>

#include "common/vec3.h"

struct FurMesh;

// Per-component change of a unit direction per frame that counts as still.
// At rest the hair step's rounding still moves a direction by about 1e-7
// per frame: the bound must stay above that noise to be reached at all.
inline constexpr float kSettledDirectionChange = 1e-6f;
// Frames in a row the hair must stay still: a swing passes its turning
// point in one frame, so one still frame proves nothing.
inline constexpr int32_t kSettledFrameRun = 12;
// The most frames waited for it; the screenshot is taken then anyway.
inline constexpr int32_t kMaxSettleFrames = 3000;

struct SettleWatch {
  std::vector<Vec3> lastDirections;
  int32_t stillFrames = 0;
  int32_t framesSeen = 0;
};

// Looks at the hair directions after a frame; true once they have stayed
// still for kSettledFrameRun frames. A change in the vertex count (a new
// mesh) starts the count again.
bool observeHair(SettleWatch& watch, const FurMesh& mesh);

// The largest per-component change between two direction lists of one size.
float largestDirectionChange(const std::vector<Vec3>& before, const FurMesh& mesh);
