// Which faces can show anything on which shell. A shell fragment survives
// only where the shell texture's sampled alpha reaches the discard threshold
// of the fur fragment programs; a face whose texture-space footprint holds no
// texel the sampler could read with a strand in it leaves no trace in colour
// or depth on that shell, so drawing it there is wasted. Pure: the answers
// come from the strand volume and the faces' texture coordinates alone.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "shells/shellset.h"

// Alpha below this is discarded by the shell fragment programs.
inline constexpr float kStrandDiscardAlpha = 0.01f;

// How a shell texture may be sampled: the filters the view can select
// (minification or magnification, whichever the fragment's scale picks) and
// the number of mipmap levels the sampler may read. Wrapping is always
// repeat.
struct ShellSampling {
  bool minLinear = true;  // GL_LINEAR minification (false: GL_NEAREST)
  bool magLinear = true;  // GL_LINEAR magnification (false: GL_NEAREST)
  int levels = 1;         // mipmap levels read; 1 = level 0 only
};

// The sampling the shell generators upload with: linear magnification, linear
// (main coat alone) or nearest (with undercoat) minification, no mipmaps.
ShellSampling shellSampling(bool withUndercoat);

// Per-face corner texture coordinates (s, t) in faces order, as the shell
// pass sends them.
struct FaceTexCoords {
  float st[3][2] = {};
};

// One shell layer as a summed-area table of the texels that can pass the
// discard on their own: a filtered sample is a weighted mean of the texels
// read, so it reaches the threshold only if one of them does.
struct LayerCoverage {
  int size = 0;                // texels per edge
  uint32_t total = 0;          // strand texels in the layer
  std::vector<uint32_t> sums;  // (size + 1)^2: texels in rows < r, columns < c at [r * (size + 1) + c]
};

// Builds the coverage of an RGBA layer image (size x size, row-major, as
// fillLayerImage makes it).
void buildLayerCoverage(LayerCoverage& coverage, std::span<const uint8_t> rgba, int size,
                        float discardAlpha = kStrandDiscardAlpha);

// Strand texels in the texel rectangle rows row0..row1, columns col0..col1
// (inclusive, any integers: repeat wrapping applies). O(1).
uint32_t countWrapped(const LayerCoverage& coverage, int64_t row0, int64_t row1, int64_t col0, int64_t col1);

// The texels a face's fragments can read, independent of the layer: a texel
// rectangle that bounds them and, when tight is asked for and the face fits
// inside one texture period, the column range on each texel row. Texel
// indices are unwrapped (they may be negative or beyond the size).
struct FaceFootprint {
  bool everything = false;  // reaches every texel (huge or non-finite coordinates)
  int64_t row0 = 0, row1 = -1, col0 = 0, col1 = -1;
  uint32_t firstRow = 0;  // into FootprintRows::spans; rows row0..row1 in order
  bool hasRows = false;
};

struct FootprintRows {
  std::vector<int64_t> spans;  // pairs (col0, col1) per row, col1 < col0 for a row the face misses
};

// The footprint of a face on a texture of size texels per edge. The region a
// fragment can sample is the face's texture-space triangle (pixel centres
// lie inside it), widened by a small margin for the rasteriser's rounding;
// a texel counts when that region meets the set of sample points that read
// it (a 2 x 2 texel square around it with linear filtering, the texel itself
// with nearest, and the matching block of the coarsest level with mipmaps).
FaceFootprint faceFootprint(const FaceTexCoords& face, int size, const ShellSampling& sampling, bool tight,
                            FootprintRows& rows);

// Whether any texel of the footprint holds a strand on this layer.
bool footprintShows(const FaceFootprint& footprint, const FootprintRows& rows, const LayerCoverage& coverage);

// For every shell 1..shellCount-1, the positions (into faces) of the faces
// that can show a fragment on it, ascending; shells[0] stays empty.
struct ShellFaceLists {
  std::vector<std::vector<uint32_t>> shells;
  uint64_t keptPairs = 0;   // sum of the list sizes
  uint64_t totalPairs = 0;  // faces x (shellCount - 1)
  double seconds = 0.0;     // time the build took
};

// Builds the lists from the set's volume (each layer cut by fillLayerImage,
// exactly as uploaded) and the faces the shell pass draws, in their drawing
// order. tight = false uses the bounding rectangle only.
ShellFaceLists buildShellFaceLists(const ShellSet& set, std::span<const FaceTexCoords> faces,
                                   const ShellSampling& sampling, bool tight = true);
