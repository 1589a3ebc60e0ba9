// Which faces can show anything on which shell. A shell fragment survives
// only where the shell texture's sampled alpha reaches the discard threshold
// of the fur fragment programs; a face whose texture-space footprint holds no
// texel the sampler could read with a strand in it leaves no trace in colour
// or depth on that shell, so drawing it there is wasted. Pure: the answers
// come from the strand volume and the faces' texture coordinates alone.
#pragma once

#include <atomic>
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
// discard on their own (a filtered sample is a weighted mean of the texels
// read, so it reaches the threshold only if one of them does), plus running
// counts along each row.
struct LayerCoverage {
  int size = 0;                   // texels per edge
  uint32_t total = 0;             // strand texels in the layer
  std::vector<uint32_t> sums;     // (size + 1)^2: texels in rows < r, columns < c at [r * (size + 1) + c]
  std::vector<uint32_t> rowSums;  // size * (size + 1): texels of row r in columns < c at [r * (size + 1) + c]
};

// Builds the coverage of an RGBA layer image (size x size, row-major, as
// fillLayerImage makes it).
void buildLayerCoverage(LayerCoverage& coverage, std::span<const uint8_t> rgba, int size,
                        float discardAlpha = kStrandDiscardAlpha);

// Strand texels in the texel rectangle rows row0..row1, columns col0..col1
// (inclusive, any integers: repeat wrapping applies; a range of a whole
// period or more counts each texel once). O(1).
uint32_t countWrapped(const LayerCoverage& coverage, int64_t row0, int64_t row1, int64_t col0, int64_t col1);

// The texels a face's fragments can read, independent of the layer, turned
// into table lookups once: the rectangle that bounds them (up to four
// wrapped pieces) and, when tight is asked for, the column range on each
// texel row it reaches. The region a fragment can sample is the face's
// texture-space triangle (pixel centres lie inside it), widened by a small
// margin for the rasteriser's rounding; a texel counts when that region
// meets the sample points that read it: the 2 x 2 texel square around it
// with linear filtering, the texel itself with nearest, and the matching
// block of every coarser level with mipmaps (then the rectangle alone).
struct FaceFootprint {
  bool everything = false;  // may read any texel (non-finite or huge coordinates)
  uint32_t firstBox = 0, boxCount = 0;  // into FootprintQueries::boxes, four offsets each
  uint32_t firstRow = 0, rowCount = 0;  // into FootprintQueries::rows, two offsets each
};

// Offsets into LayerCoverage::sums (boxes: +a - b - c + d) and ::rowSums
// (rows: +a - b), shared by all the footprints built for one texture size.
struct FootprintQueries {
  std::vector<uint32_t> boxes;
  std::vector<uint32_t> rows;
};

FaceFootprint faceFootprint(const FaceTexCoords& face, int size, const ShellSampling& sampling, bool tight,
                            FootprintQueries& queries);

// Whether any texel of the footprint holds a strand on this layer (a
// coverage of the size the footprint was built for).
bool footprintShows(const FaceFootprint& footprint, const FootprintQueries& queries, const LayerCoverage& coverage);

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
// order. tight = false uses the bounding rectangle only. A raised stop
// ends the build early with what it has (a build nobody will use).
ShellFaceLists buildShellFaceLists(const ShellSet& set, std::span<const FaceTexCoords> faces,
                                   const ShellSampling& sampling, bool tight = true,
                                   const std::atomic<bool>* stop = nullptr);
