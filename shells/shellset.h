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
#include "image/gltexture.h"
#include "image/tgaimage.h"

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

// Fin colour when the preset has no skin texture to take it from: white, like
// the shell textures, so the fin is tinted the same way the shells are.
inline constexpr RgbColour kNeutralFinColour{255, 255, 255};
inline constexpr int kMaxTextureSize = 256;

// The textures are owned by their handles: a set releases its textures when
// it goes (with the GL context current), and hands them over only by moving.
// Table slot 0 is the skin (skinSlot 0, or -1 without one), slots 1 to 11
// the named textures (image/textures.h).
struct ShellSet {
  int32_t textureSize = 0;
  int32_t shellCount = 0;
  float shellSpacing = 0.0f;
  int32_t skinSlot = -1;
  GlTexture shellTextures[kMaxShells];
  GlTexture textureTable[20];
  GlTexture finTexture;
  uint8_t volume[kMaxShells][kMaxTextureSize][kMaxTextureSize];  // [layer][row][column]; only the used region is touched
  const FurPreset* preset = nullptr;
  std::unique_ptr<FurPreset> ownPreset;  // the copy initShellSet makes; preset points at it then
  // The colour the fin texture is cut in: the skin's mean colour, kept so
  // that fins cut again later need not read the skin file again.
  RgbColour finColour = kNeutralFinColour;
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

// Cuts the fin image from the grown volume in colour and uploads it as a new
// texture (a set outside the limits of shelllimits.h makes none).
GlTexture makeFinTexture(const ShellSet& set, RgbColour colour);

// Cuts the fin image from the grown volume and uploads it into finTexture.
// The colour is the mean colour of the skin texture file when the preset uses
// one (its read failure is returned), otherwise kNeutralFinColour.
std::optional<Failure> createFinTexture(ShellSet& set);

// Fills the set from the preset values: a copy of the preset that the set
// owns, the three numbers, the skin texture into slot 0 (when
// used), the named textures into slots 1 to 11, the strand volume and shell
// textures by the generator the preset selects, and the fin texture when the
// preset has fins (in the skin's colour, from the same read of the skin file).
// The first failure is returned; the caller ends the process.
// The named textures are read below root ("" or "." for the working folder);
// the preset's own paths are used as they stand.
std::optional<Failure> initShellSet(ShellSet& set, const FurPreset& values, RandomSource& random,
                                    const std::string& root = {});

// The owner of a shell set: its textures go with it.
using OwnedShellSet = std::unique_ptr<ShellSet>;
