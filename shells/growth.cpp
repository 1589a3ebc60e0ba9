// Strand growth into the shell volume: the direction rule, the parabolic lean
// and the two populations, drawing random numbers in a fixed order so that
// the same sequence always yields the same volume.
#include "shells/growth.h"

#include <cmath>
#include <cstring>

#include "shells/shelllimits.h"

namespace {

// What distinguishes the main coat from the undercoat.
struct Coat {
  int32_t density;          // a base texel is a root when draw % density == rootRemainder
  int32_t rootRemainder;
  int32_t lengthVariation;  // top layer = height - draw % lengthVariation
  int32_t height;
  int64_t bendDivisor;      // height^2 / bend
  float factorScale;        // bend factor = draw * k * factorScale + factorOffset
  float factorOffset;
};

float bendFactor(int draw, float scale, float offset) {
  // Each step rounded to float on its own, as a single-precision formula.
  const float scaled = static_cast<float>(draw) * kRandomScale;
  const float weighted = scaled * scale;
  return weighted + offset;
}

// Rows of base texels grown so far out of all the rows of one growth.
struct RowCount {
  const GrowthWatcher* watcher = nullptr;
  int32_t done = 0;
  int32_t total = 1;
};

// Returns false when the growth is to stop.
bool reportRow(RowCount* rows) {
  if (rows == nullptr || rows->watcher == nullptr || !*rows->watcher) return true;
  ++rows->done;
  return (*rows->watcher)(static_cast<float>(rows->done) / static_cast<float>(rows->total));
}

// Returns false when the watcher stopped it.
bool growCoat(ShellSet& set, RandomSource& random, const Coat& coat, RowCount* rows = nullptr) {
  const int32_t n = set.growth.textureSize;
  for (int32_t r = 0; r < n; ++r) {
    if (r > 0 && !reportRow(rows)) return false;
    for (int32_t c = 0; c < n; ++c) {
      if (nextRandom(random) % coat.density != coat.rootRemainder) continue;
      set.volume[0][r][c] = 1;
      Strand strand;
      strand.row = r;
      strand.column = c;
      strand.direction = nextRandom(random) % 4;
      strand.bendFactor = bendFactor(nextRandom(random), coat.factorScale, coat.factorOffset);
      const int32_t top = coat.height - nextRandom(random) % coat.lengthVariation;
      strand.topLayer = top < 0 ? 0 : top;
      growStrand(set, strand, coat.bendDivisor);
    }
  }
  return reportRow(rows);
}

Coat mainCoat(const ShellSet& set, bool withUndercoat) {
  const StrandGrowth& p = set.growth;
  const int64_t s = set.growth.shellCount;
  return Coat{p.strandDensity, 3, p.strandLengthVariation, set.growth.shellCount, s * s / p.strandBend, 0.5f,
              withUndercoat ? 0.5f : 0.0f};
}

Coat undercoat(const ShellSet& set) {
  const StrandGrowth& p = set.growth;
  const int64_t h = p.undercoatHeight;
  return Coat{p.undercoatDensity, 0, p.undercoatLengthVariation, p.undercoatHeight, h * h / p.undercoatBend, 1.0f,
              0.0f};
}

}  // namespace

int32_t strandLean(int32_t layer, int64_t bendDivisor, float bendFactor) {
  const int64_t q = static_cast<int64_t>(layer) * layer / bendDivisor;
  // Formed in double: a float product could round up onto the next integer.
  return static_cast<int32_t>(std::trunc(static_cast<double>(q) * static_cast<double>(bendFactor)));
}

TexelPosition strandTexel(int32_t textureSize, const Strand& strand, int32_t lean) {
  const int32_t r = strand.row;
  const int32_t c = strand.column;
  // No wrapping: a lean that would leave the texture stays above the root.
  switch (strand.direction) {
    case 0:
      if (r < textureSize - lean) return {r + lean, c};
      break;
    case 1:
      if (r >= lean) return {r - lean, c};
      break;
    case 2:
      if (c >= lean) return {r, c - lean};
      break;
    case 3:
      if (c < textureSize - lean) return {r, c + lean};
      break;
    default:
      break;
  }
  return {r, c};
}

void growStrand(ShellSet& set, const Strand& strand, int64_t bendDivisor) {
  for (int32_t layer = 0; layer < set.growth.shellCount && layer <= strand.topLayer; ++layer) {
    const TexelPosition texel = strandTexel(set.growth.textureSize, strand, strandLean(layer, bendDivisor, strand.bendFactor));
    set.volume[layer][texel.row][texel.column] = 1;
  }
}

float mainCoatBendFactor(int draw, bool withUndercoat) {
  return withUndercoat ? bendFactor(draw, 0.5f, 0.5f) : bendFactor(draw, 0.5f, 0.0f);
}

float undercoatBendFactor(int draw) { return bendFactor(draw, 1.0f, 0.0f); }

void clearVolume(ShellSet& set) {
  for (int32_t layer = 0; layer < set.growth.shellCount; ++layer) {
    for (int32_t r = 0; r < set.growth.textureSize; ++r) {
      std::memset(set.volume[layer][r], 0, static_cast<size_t>(set.growth.textureSize));
    }
  }
}

void growMainCoat(ShellSet& set, RandomSource& random, bool withUndercoat) {
  growCoat(set, random, mainCoat(set, withUndercoat));
}

void growUndercoat(ShellSet& set, RandomSource& random) { growCoat(set, random, undercoat(set)); }

std::optional<Failure> growShellVolume(ShellSet& set, RandomSource& random, bool withUndercoat,
                                       const GrowthWatcher& watcher) {
  if (auto failure = checkShellGrowth(set, withUndercoat)) return failure;
  clearVolume(set);
  RowCount rows{&watcher, 0, set.growth.textureSize * (withUndercoat ? 2 : 1)};
  // Every main-coat draw comes before any undercoat draw.
  if (!growCoat(set, random, mainCoat(set, withUndercoat), &rows)) return std::nullopt;
  if (withUndercoat) growCoat(set, random, undercoat(set), &rows);
  return std::nullopt;
}

int countLayerTexels(const ShellSet& set, int layer) {
  if (layer < 0 || layer >= set.growth.shellCount || layer >= kMaxShells) return 0;
  int count = 0;
  for (int32_t r = 0; r < set.growth.textureSize && r < kMaxTextureSize; ++r) {
    for (int32_t c = 0; c < set.growth.textureSize && c < kMaxTextureSize; ++c) {
      if (set.volume[layer][r][c] != 0) ++count;
    }
  }
  return count;
}
