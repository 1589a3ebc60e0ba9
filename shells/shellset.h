// Fur shell synthesis: the fur preset of a deliverable, the shell set of one
// fur object (its strand volume, shell textures, texture table and fin
// texture), the strand generators, the fin-texture cut and the shell height
// table. Growing the volume and cutting the fin image are pure; the upload
// functions are the only GL part.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/random.h"
#include "common/report.h"

struct FurPreset {
  float shellSpacing = 0.0f;
  int32_t textureSize = 0;
  int32_t shellCount = 0;
  int32_t strandBend = 1;
  int32_t strandLengthVariation = 1;
  int32_t strandDensity = 1;
  bool withUndercoat = false;
  int32_t undercoatBend = 1;
  int32_t undercoatLengthVariation = 1;
  int32_t undercoatDensity = 1;
  int32_t undercoatHeight = 0;
  bool useSkinTexture = false;
  const char* skinTexturePath = nullptr;
  bool useFins = false;
  const char* fragmentProgramPath = nullptr;
  const char* vertexProgramPath = nullptr;
};

inline constexpr int kMaxShells = 128;
inline constexpr int kMaxTextureSize = 256;

struct ShellSet {
  int32_t textureSize = 0;
  int32_t shellCount = 0;
  float shellSpacing = 0.0f;
  int32_t skinSlot = -1;
  uint32_t shellTextures[kMaxShells] = {};
  uint32_t textureTable[20] = {};
  uint32_t finTexture = 0;
  uint8_t volume[kMaxShells][kMaxTextureSize][kMaxTextureSize];  // [layer][row][column]; only the used region is touched
  const FurPreset* preset = nullptr;
  std::unique_ptr<FurPreset> ownPreset;  // the copy initShellSet makes; preset points at it then
};

// Points the set at preset and takes over its texture size, shell count and
// shell spacing. The set keeps the pointer: preset must outlive it.
inline void attachPreset(ShellSet& set, const FurPreset* preset) {
  set.preset = preset;
  set.textureSize = preset->textureSize;
  set.shellCount = preset->shellCount;
  set.shellSpacing = preset->shellSpacing;
}

// The GL side (library fur_shells_gl); each needs a current OpenGL context.
// The pure parts they use live in growth.h, layerimage.h, finimage.h and
// shellheights.h.

// Single-population generator: generates shellCount texture names, grows the
// main coat (bend factors 0 to 0.5) and uploads one RGBA texture per layer
// with GL_LINEAR minification. A preset outside the limits of shelllimits.h
// is refused before any texture name is made.
std::optional<Failure> generateShells(ShellSet& set, RandomSource& random);

// Two-population generator: as generateShells, with main-coat bend factors
// 0.5 to 1, the undercoat grown on top and GL_NEAREST minification.
std::optional<Failure> generateShellsWithUndercoat(ShellSet& set, RandomSource& random);

// Cuts the fin image from the grown volume and uploads it into finTexture.
// The colour is the mean colour of the skin texture file when the preset uses
// one (its read failure is returned), otherwise kNeutralFinColour.
std::optional<Failure> createFinTexture(ShellSet& set);

// Fills the set from the preset values: a copy of the preset that the set
// owns, the three numbers, the skin texture into slot 0 (when
// used), the named textures into slots 1 to 11, the strand volume and shell
// textures by the generator the preset selects, and the fin texture when the
// preset has fins. The first failure is returned; the caller ends the process.
// The named textures are read below root ("" or "." for the working folder);
// the preset's own paths are used as they stand.
std::optional<Failure> initShellSet(ShellSet& set, const FurPreset& values, RandomSource& random,
                                    const std::string& root = {});

// Deletes every texture the set made (shell, table and fin textures); the
// names become 0. Needs the set's GL context current.
void releaseShellSetTextures(ShellSet& set);

// The owner of a shell set: its textures go with it.
struct ShellSetRelease {
  void operator()(ShellSet* set) const;
};
using OwnedShellSet = std::unique_ptr<ShellSet, ShellSetRelease>;
