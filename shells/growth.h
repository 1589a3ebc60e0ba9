// Strand growth: the main coat and the undercoat grown from random roots into
// the used region of a shell set's volume. Pure: no OpenGL, the only inputs
// are the set, its preset and the random sequence.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "common/random.h"
#include "common/report.h"
#include "shells/shellset.h"

// The float nearest 1/32767: scales a random draw into 0..1.
inline constexpr float kRandomScale = 1.0f / 32767.0f;

// One strand: its root texel on layer 0, the axis it leans along, its bend
// factor and the highest layer it reaches.
struct Strand {
  int32_t row = 0;
  int32_t column = 0;
  int32_t direction = 0;  // 0: towards higher rows, 1: lower rows, 2: lower columns, 3: higher columns
  float bendFactor = 0.0f;
  int32_t topLayer = 0;
};

struct TexelPosition {
  int32_t row = 0;
  int32_t column = 0;
};

// Sideways lean on a layer: trunc((layer^2 / bendDivisor) * bendFactor), the
// quotient in integers and the product in double precision. bendDivisor > 0.
int32_t strandLean(int32_t layer, int64_t bendDivisor, float bendFactor);

// Where a strand's texel lies for the given lean in a texture of textureSize
// texels; a lean that would leave the texture falls back to the root texel.
TexelPosition strandTexel(int32_t textureSize, const Strand& strand, int32_t lean);

// Sets the strand's texel on every layer 0..min(topLayer, shellCount - 1).
void growStrand(ShellSet& set, const Strand& strand, int64_t bendDivisor);

// Bend factors from a draw x: main coat x*k*0.5 (+0.5 with the undercoat
// generator), undercoat x*k, all in single precision.
float mainCoatBendFactor(int draw, bool withUndercoat);
float undercoatBendFactor(int draw);

// Zeroes layers < shellCount, rows and columns < textureSize; nothing else.
void clearVolume(ShellSet& set);

// The two populations on their own, without clearing: the main coat (roots
// where draw % strandDensity == 3) and the undercoat (draw % undercoatDensity
// == 0), which only adds texels. Both assume checkShellGrowth passed.
void growMainCoat(ShellSet& set, RandomSource& random, bool withUndercoat);
void growUndercoat(ShellSet& set, RandomSource& random);

// Told after every row of base texels the share of the growth done (0 to 1,
// rising); returning false stops the growth there. A stopped growth leaves
// the volume partly grown and the sequence partly drawn: the caller throws
// both away. Watching alone changes neither the volume nor the draws.
using GrowthWatcher = std::function<bool(float shareDone)>;

// Clears the used region and grows the main coat, then the undercoat when
// withUndercoat, drawing from random in the fixed order: one draw per base
// texel, three more (direction, bend factor, top layer) per root. Returns the
// failure of checkShellGrowth without touching the volume or drawing.
std::optional<Failure> growShellVolume(ShellSet& set, RandomSource& random, bool withUndercoat,
                                       const GrowthWatcher& watcher = {});

// Number of set texels of one layer within the used region.
int countLayerTexels(const ShellSet& set, int layer);
