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
#include "common/furpreset.h"

// Fin colour when the preset has no skin texture to take it from: white, like
// the shell textures, so the fin is tinted the same way the shells are.
inline constexpr RgbColour kNeutralFinColour{255, 255, 255};

// The GPU products of one growth and the growth values they were grown
// from (growth.textureSize and growth.shellCount size the volume and the
// shell textures). The spacing, fins and skin of the shells on a model are
// the fur record's (FurSurface), read where they are drawn.
// The textures are owned by their handles: a set releases its textures when
// it goes (with the GL context current), and hands them over only by moving.
// Table slot 0 is the skin (skinSlot 0, or -1 without one), slots 1 to 11
// the named textures (image/textures.h).
struct ShellSet {
  StrandGrowth growth;  // what the volume is grown from
  int32_t skinSlot = -1;
  GlTexture shellTextures[kMaxShells];
  GlTexture textureTable[20];
  GlTexture finTexture;
  uint8_t volume[kMaxShells][kMaxTextureSize][kMaxTextureSize];  // [layer][row][column]; only the used region is touched
  // The colour the fin texture is cut in: the skin's mean colour, kept so
  // that fins cut again later need not read the skin file again.
  RgbColour finColour = kNeutralFinColour;
};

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
// The colour is the mean colour of the skin file when one is named (its
// read failure is returned), otherwise kNeutralFinColour.
std::optional<Failure> createFinTexture(ShellSet& set, const std::string& skinFile);

// Fills the set from the preset: its growth values, the skin texture into
// slot 0 (when used), the named textures
// into slots 1 to 11, the strand volume and shell textures by the generator
// the growth values select, and the fin texture when the preset has fins (in
// the skin's colour, from the same read of the skin file). The first failure
// is returned; the caller ends the process. The skin and the named textures
// are read below root ("" or "." for the working folder).
std::optional<Failure> initShellSet(ShellSet& set, const FurPreset& values, RandomSource& random,
                                    const std::string& root = {});

// The owner of a shell set: its textures go with it.
using OwnedShellSet = std::unique_ptr<ShellSet>;
