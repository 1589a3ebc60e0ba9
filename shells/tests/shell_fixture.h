// Small shell sets for the tests: a preset the test owns and an 8 MB set on
// the heap that points at it.
#pragma once

#include <cstring>
#include <memory>

#include "shells/shellset.h"

struct TestShellSet {
  FurPreset preset;
  std::unique_ptr<ShellSet> set = std::make_unique<ShellSet>();

  explicit TestShellSet(const FurPreset& values) : preset(values) { attachPreset(*set, &preset); }
  ShellSet& operator*() { return *set; }
  ShellSet* operator->() { return set.get(); }
};

// A small two-population preset: 24 x 24 texels, 8 shells, dense coats.
inline FurPreset smallPreset() {
  FurPreset p;
  p.shellSpacing = 0.01f;
  p.textureSize = 24;
  p.shellCount = 8;
  p.strandBend = 6;              // E = 64 / 6 = 10
  p.strandLengthVariation = 3;
  p.strandDensity = 5;
  p.withUndercoat = true;
  p.undercoatBend = 2;           // E2 = 16 / 2 = 8
  p.undercoatLengthVariation = 2;
  p.undercoatDensity = 4;
  p.undercoatHeight = 4;
  return p;
}

// Byte-exact copy of the used region, for comparisons.
inline bool sameUsedRegion(const ShellSet& a, const ShellSet& b) {
  for (int l = 0; l < a.shellCount; ++l) {
    for (int r = 0; r < a.textureSize; ++r) {
      if (std::memcmp(a.volume[l][r], b.volume[l][r], static_cast<size_t>(a.textureSize)) != 0) return false;
    }
  }
  return true;
}
