// Fur shell synthesis: the fur preset of a deliverable, the shell set of one
// fur object (its strand volume, shell textures, texture table and fin
// texture), the strand generators, the fin-texture cut and the shell height
// table. Growing the volume and cutting the fin image are pure; the upload
// functions are the only GL part.
#pragma once

#include <cstdint>
#include <optional>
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
  FurPreset* preset = nullptr;
};
