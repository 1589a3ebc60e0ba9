// What the picture tests of the fur passes share: a small see-through fur
// preset for a square in front of the eye, where a point lands in the square
// test picture, and the blue background the perspective scene clears to.
#pragma once

#include <cmath>
#include <cstdint>

#include "presets/presets.h"
#include "testsupport/gl_context.h"

namespace furtest {

// The furdog deliverable with a small fur: one population of strands that all
// reach the top layer (bend 1, length variation 1) on 64 x 64 shells; about
// one base texel in strandDensity is a root.
inline Deliverable smallFurDeliverable(const char* name, float spacing, int shellCount, int strandDensity,
                                       bool fins) {
  Deliverable d = furdogDeliverable;
  d.name = name;
  d.preset.surface.shellSpacing = spacing;
  d.preset.growth.textureSize = 64;
  d.preset.growth.shellCount = shellCount;
  d.preset.growth.strandBend = 1;
  d.preset.growth.strandLengthVariation = 1;
  d.preset.growth.strandDensity = strandDensity;
  d.preset.growth.withUndercoat = false;
  d.preset.surface.useFins = fins;
  return d;
}

// Pixels from the centre of the square test picture of a point off the view
// axis by offset at depth z, with the 60 degree view.
inline float pixelsFromCentre(float offset, float depth) {
  return offset / (depth * std::tan(30.0f * static_cast<float>(M_PI) / 180.0f)) * 0.5f * kTestWindowWidth;
}

inline bool isBackground(const uint8_t* p) { return p[0] < 8 && p[1] < 8 && p[2] > 247; }

}  // namespace furtest
