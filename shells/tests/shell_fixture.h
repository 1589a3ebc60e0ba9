// Small shell sets for the tests: a preset the test owns and an 8 MB set on
// the heap grown from it.
#pragma once

#include <cstring>
#include <memory>
#include <string>

#include "shells/shellset.h"

struct TestShellSet {
  FurPreset preset;
  std::unique_ptr<ShellSet> set = std::make_unique<ShellSet>();

  explicit TestShellSet(const FurPreset& values) : preset(values) {
    set->growth = preset.growth;
  }
  // The skin file the preset names, "" without a skin.
  std::string skinFile() const { return preset.surface.useSkinTexture ? preset.surface.skinTexturePath : std::string(); }
  ShellSet& operator*() { return *set; }
  ShellSet* operator->() { return set.get(); }
};

// A small two-population preset: 24 x 24 texels, 8 shells, dense coats.
inline FurPreset smallPreset() {
  FurPreset p;
  p.surface.shellSpacing = 0.01f;
  p.growth.textureSize = 24;
  p.growth.shellCount = 8;
  p.growth.strandBend = 6;              // E = 64 / 6 = 10
  p.growth.strandLengthVariation = 3;
  p.growth.strandDensity = 5;
  p.growth.withUndercoat = true;
  p.growth.undercoatBend = 2;           // E2 = 16 / 2 = 8
  p.growth.undercoatLengthVariation = 2;
  p.growth.undercoatDensity = 4;
  p.growth.undercoatHeight = 4;
  return p;
}

// Byte-exact copy of the used region, for comparisons.
inline bool sameUsedRegion(const ShellSet& a, const ShellSet& b) {
  for (int l = 0; l < a.growth.shellCount; ++l) {
    for (int r = 0; r < a.growth.textureSize; ++r) {
      if (std::memcmp(a.volume[l][r], b.volume[l][r], static_cast<size_t>(a.growth.textureSize)) != 0) return false;
    }
  }
  return true;
}
