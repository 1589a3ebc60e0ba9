// Face footprints on the shell textures and the per-shell lists of faces
// that can show: summed-area tables make every rectangle count O(1), so a
// face costs a handful of lookups per layer.
#include "shells/shellfootprint.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "shells/layerimage.h"

namespace {

// Texture coordinates reach the sampler through the rasteriser's float
// interpolation and fixed-point texel addressing; a sixteenth of a texel
// plus a relative part covers both with room to spare.
constexpr double kMarginTexels = 1.0 / 16.0;
constexpr double kRelativeMargin = 1e-5;
// Beyond this many texels float coordinates no longer address single
// texels; such a face may read anything.
constexpr double kHugeTexels = 1e6;
// Faces reaching more texel rows than this are tested by their rectangle.
constexpr int64_t kMostRows = 2 * kMaxTextureSize;

int64_t floorToInt(double v) { return static_cast<int64_t>(std::floor(v)); }

int64_t wrapIndex(int64_t i, int size) {
  const int64_t m = i % size;
  return m < 0 ? m + size : m;
}

struct Range {
  int64_t lo = 0, hi = -1;
};

// Texel indices read by samples with coordinate in [a, b] (texel units).
Range readRange(double a, double b, const ShellSampling& sampling, int size) {
  const bool linear = sampling.minLinear || sampling.magLinear;
  Range r = linear ? Range{floorToInt(a - 0.5), floorToInt(b - 0.5) + 1} : Range{floorToInt(a), floorToInt(b)};
  // A coarser level's texel is the mean of a block of base texels: reading it
  // reads the whole block. Levels nest, but taking the union is cheap.
  for (int level = 1; level < sampling.levels; ++level) {
    const int64_t block = int64_t{1} << std::min(level, 30);
    if (block >= size) return Range{0, 2 * int64_t{size}};  // one texel for the whole layer
    if (size % block != 0) return Range{0, 2 * int64_t{size}};
    const double sa = a / static_cast<double>(block), sb = b / static_cast<double>(block);
    const Range l = linear ? Range{floorToInt(sa - 0.5), floorToInt(sb - 0.5) + 1} : Range{floorToInt(sa), floorToInt(sb)};
    r.lo = std::min(r.lo, l.lo * block);
    r.hi = std::max(r.hi, (l.hi + 1) * block - 1);
  }
  return r;
}

// A wrapped index range as at most two pieces inside [0, n); a whole period
// or more is the one piece [0, n - 1].
struct Pieces {
  Range piece[2];
  int count = 0;
};

Pieces splitWrapped(int64_t lo, int64_t hi, int n) {
  Pieces out;
  if (hi < lo) return out;
  if (hi - lo + 1 >= n) {
    out.piece[out.count++] = Range{0, n - 1};
    return out;
  }
  const int64_t a = wrapIndex(lo, n), b = a + (hi - lo);
  if (b < n) {
    out.piece[out.count++] = Range{a, b};
  } else {
    out.piece[out.count++] = Range{a, n - 1};
    out.piece[out.count++] = Range{0, b - n};
  }
  return out;
}

// x extent of the triangle where its y lies in [ya, yb]; empty when it
// does not reach the band.
bool bandExtent(const double x[3], const double y[3], double ya, double yb, double& xmin, double& xmax) {
  xmin = INFINITY;
  xmax = -INFINITY;
  for (int k = 0; k < 3; ++k) {
    if (y[k] >= ya && y[k] <= yb) {
      xmin = std::min(xmin, x[k]);
      xmax = std::max(xmax, x[k]);
    }
    const int e = (k + 1) % 3;
    const double y0 = y[k], y1 = y[e];
    if (y0 == y1) continue;
    for (const double yc : {ya, yb}) {
      if ((yc - y0) * (yc - y1) <= 0.0) {
        const double t = (yc - y0) / (y1 - y0);
        const double xc = x[k] + t * (x[e] - x[k]);
        xmin = std::min(xmin, xc);
        xmax = std::max(xmax, xc);
      }
    }
  }
  return xmin <= xmax;
}

}  // namespace

ShellSampling shellSampling(bool withUndercoat) {
  ShellSampling sampling;
  sampling.magLinear = true;
  sampling.minLinear = !withUndercoat;
  sampling.levels = 1;
  return sampling;
}

void buildLayerCoverage(LayerCoverage& coverage, std::span<const uint8_t> rgba, int size, float discardAlpha) {
  const int n = std::max(size, 0);
  const size_t stride = static_cast<size_t>(n) + 1;
  coverage.size = n;
  coverage.sums.assign(stride * stride, 0);
  coverage.rowSums.assign(stride * n, 0);
  // One step of slack for the filter's rounding: an alpha one step below the
  // threshold still counts.
  const double threshold = static_cast<double>(discardAlpha) * 255.0 - 1.0;
  const int least = discardAlpha <= 0.0f ? 0 : std::max(1, static_cast<int>(std::ceil(threshold)));
  const bool whole = rgba.size() >= static_cast<size_t>(n) * n * 4;
  for (int r = 0; r < n; ++r) {
    uint32_t rowCount = 0;
    const uint8_t* row = whole ? rgba.data() + static_cast<size_t>(r) * n * 4 : nullptr;
    for (int c = 0; c < n; ++c) {
      const int alpha = row != nullptr ? row[c * 4 + 3] : 0;
      if (alpha >= least) ++rowCount;
      coverage.rowSums[r * stride + c + 1] = rowCount;
      coverage.sums[(r + 1) * stride + c + 1] = coverage.sums[r * stride + c + 1] + rowCount;
    }
  }
  coverage.total = n > 0 ? coverage.sums.back() : 0;
}

uint32_t countWrapped(const LayerCoverage& coverage, int64_t row0, int64_t row1, int64_t col0, int64_t col1) {
  const int n = coverage.size;
  if (n <= 0 || row1 < row0 || col1 < col0) return 0;
  const size_t stride = static_cast<size_t>(n) + 1;
  Pieces rows = splitWrapped(row0, row1, n), cols = splitWrapped(col0, col1, n);
  const uint32_t* s = coverage.sums.data();
  uint32_t count = 0;
  for (int i = 0; i < rows.count; ++i) {
    for (int j = 0; j < cols.count; ++j) {
      const Range r = rows.piece[i], c = cols.piece[j];
      count += s[(r.hi + 1) * stride + c.hi + 1] - s[r.lo * stride + c.hi + 1] - s[(r.hi + 1) * stride + c.lo] +
               s[r.lo * stride + c.lo];
    }
  }
  return count;
}

FaceFootprint faceFootprint(const FaceTexCoords& face, int size, const ShellSampling& sampling, bool tight,
                            FootprintQueries& queries) {
  FaceFootprint footprint;
  if (size <= 0) return footprint;
  double x[3], y[3];
  double largest = 0.0;
  for (int k = 0; k < 3; ++k) {
    x[k] = static_cast<double>(face.st[k][0]) * size;  // s: columns
    y[k] = static_cast<double>(face.st[k][1]) * size;  // t: rows
    if (!std::isfinite(x[k]) || !std::isfinite(y[k])) {
      footprint.everything = true;
      return footprint;
    }
    largest = std::max({largest, std::fabs(x[k]), std::fabs(y[k])});
  }
  if (largest > kHugeTexels) {
    footprint.everything = true;
    return footprint;
  }
  const double m = kMarginTexels + kRelativeMargin * largest;
  const double xmin = std::min({x[0], x[1], x[2]}) - m, xmax = std::max({x[0], x[1], x[2]}) + m;
  const double ymin = std::min({y[0], y[1], y[2]}) - m, ymax = std::max({y[0], y[1], y[2]}) + m;
  const Range cols = readRange(xmin, xmax, sampling, size);
  const Range rowRange = readRange(ymin, ymax, sampling, size);

  const uint32_t stride = static_cast<uint32_t>(size) + 1;
  const Pieces rowPieces = splitWrapped(rowRange.lo, rowRange.hi, size);
  const Pieces colPieces = splitWrapped(cols.lo, cols.hi, size);
  footprint.firstBox = static_cast<uint32_t>(queries.boxes.size() / 4);
  for (int i = 0; i < rowPieces.count; ++i) {
    for (int j = 0; j < colPieces.count; ++j) {
      const uint32_t r0 = static_cast<uint32_t>(rowPieces.piece[i].lo), r1 = static_cast<uint32_t>(rowPieces.piece[i].hi);
      const uint32_t c0 = static_cast<uint32_t>(colPieces.piece[j].lo), c1 = static_cast<uint32_t>(colPieces.piece[j].hi);
      queries.boxes.insert(queries.boxes.end(),
                           {(r1 + 1) * stride + c1 + 1, r0 * stride + c1 + 1, (r1 + 1) * stride + c0, r0 * stride + c0});
      footprint.boxCount += 1;
    }
  }

  // Row by row only on one level, and not for faces so large in texels that
  // the rows would cost more than they save.
  if (!tight || sampling.levels > 1 || rowRange.hi - rowRange.lo + 1 > kMostRows) return footprint;
  const bool linear = sampling.minLinear || sampling.magLinear;
  // Samples with y in [j - 0.5, j + 1.5) read row j when filtering
  // linearly, [j, j + 1) with nearest.
  const double below = linear ? 0.5 : 0.0, above = linear ? 1.5 : 1.0;
  footprint.firstRow = static_cast<uint32_t>(queries.rows.size() / 2);
  for (int64_t j = rowRange.lo; j <= rowRange.hi; ++j) {
    double bx0 = 0.0, bx1 = 0.0;
    if (!bandExtent(x, y, static_cast<double>(j) - below - m, static_cast<double>(j) + above + m, bx0, bx1)) continue;
    const Range c = readRange(bx0 - m, bx1 + m, sampling, size);
    const uint32_t row = static_cast<uint32_t>(wrapIndex(j, size));
    const Pieces pieces = splitWrapped(c.lo, c.hi, size);
    for (int i = 0; i < pieces.count; ++i) {
      queries.rows.push_back(row * stride + static_cast<uint32_t>(pieces.piece[i].hi) + 1);
      queries.rows.push_back(row * stride + static_cast<uint32_t>(pieces.piece[i].lo));
      footprint.rowCount += 1;
    }
  }
  return footprint;
}

bool footprintShows(const FaceFootprint& footprint, const FootprintQueries& queries, const LayerCoverage& coverage) {
  if (coverage.total == 0) return false;
  if (footprint.everything) return true;
  const uint32_t* s = coverage.sums.data();
  const uint32_t* box = queries.boxes.data() + 4 * static_cast<size_t>(footprint.firstBox);
  uint32_t inBox = 0;
  for (uint32_t i = 0; i < footprint.boxCount; ++i, box += 4) inBox += s[box[0]] - s[box[1]] - s[box[2]] + s[box[3]];
  if (inBox == 0) return false;
  if (footprint.rowCount == 0) return true;  // the rectangle is all there is
  const uint32_t* p = coverage.rowSums.data();
  const uint32_t* row = queries.rows.data() + 2 * static_cast<size_t>(footprint.firstRow);
  for (uint32_t i = 0; i < footprint.rowCount; ++i, row += 2) {
    if (p[row[0]] != p[row[1]]) return true;
  }
  return false;
}

ShellFaceLists buildShellFaceLists(const ShellSet& set, std::span<const FaceTexCoords> faces,
                                   const ShellSampling& sampling, bool tight, const std::atomic<bool>* stop) {
  const auto start = std::chrono::steady_clock::now();
  ShellFaceLists lists;
  const int shellCount = std::clamp(set.growth.shellCount, 0, kMaxShells);
  const int size = std::clamp(set.growth.textureSize, 0, kMaxTextureSize);
  lists.shells.resize(static_cast<size_t>(std::max(shellCount, 1)));
  if (shellCount > 1) lists.totalPairs = static_cast<uint64_t>(faces.size()) * (shellCount - 1);

  std::vector<FaceFootprint> footprints;
  FootprintQueries queries;
  footprints.reserve(faces.size());
  const auto stopped = [stop] { return stop != nullptr && stop->load(std::memory_order_relaxed); };
  for (const FaceTexCoords& face : faces) {
    // Looked at now and then: a big mesh's footprints take a while.
    if ((footprints.size() & 4095) == 0 && stopped()) return lists;
    footprints.push_back(faceFootprint(face, size, sampling, tight, queries));
  }

  std::vector<uint8_t> rgba;
  LayerCoverage coverage;
  for (int shell = 1; shell < shellCount; ++shell) {
    if (stopped()) return lists;
    fillLayerImage(set, shell, rgba);
    buildLayerCoverage(coverage, rgba, size);
    std::vector<uint32_t>& kept = lists.shells[shell];
    if (coverage.total == 0) continue;
    for (size_t f = 0; f < footprints.size(); ++f) {
      if ((f & 4095) == 4095 && stopped()) return lists;
      if (footprintShows(footprints[f], queries, coverage)) kept.push_back(static_cast<uint32_t>(f));
    }
    lists.keptPairs += kept.size();
  }
  lists.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return lists;
}
