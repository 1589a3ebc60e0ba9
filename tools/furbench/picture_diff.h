// The benchmark's picture check: one frame drawn two ways from the same
// state, read back before the swap and compared channel by channel.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/furbench/bench_frames.h"

struct PictureDiff {
  int largest = 0;            // largest difference of one colour channel (0..255)
  uint64_t differing = 0;     // pixels with any channel different
  uint64_t beyondOneStep = 0; // pixels with a channel more than one step apart
  uint64_t pixels = 0;
};

// The current state drawn as kind without the update step, read back (RGBA,
// bottom row first) before the swap.
std::vector<uint8_t> drawAndRead(Viewer& viewer, FrameKind kind, FurGeometry& resident);

// Compares two RGBA pictures of the same size (pure; alpha is ignored).
PictureDiff comparePictures(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

// The current state drawn as kind a and as kind b, without the update step
// (neither moves the mesh or the hair), each read back before its swap.
PictureDiff compareFrames(Viewer& viewer, FrameKind a, FrameKind b, FurGeometry& resident);
