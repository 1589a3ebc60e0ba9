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
  // One step of slack for the filter's rounding: an alpha one step below the
  // threshold still counts.
  const double threshold = static_cast<double>(discardAlpha) * 255.0 - 1.0;
  for (int r = 0; r < n; ++r) {
    uint32_t rowCount = 0;
    for (int c = 0; c < n; ++c) {
      const size_t pixel = static_cast<size_t>(r) * n + c;
      const uint8_t alpha = pixel * 4 + 3 < rgba.size() ? rgba[pixel * 4 + 3] : 0;
      if (static_cast<double>(alpha) >= threshold && (alpha > 0 || discardAlpha <= 0.0f)) ++rowCount;
      coverage.sums[(r + 1) * stride + c + 1] = coverage.sums[r * stride + c + 1] + rowCount;
    }
  }
  coverage.total = n > 0 ? coverage.sums.back() : 0;
}

uint32_t countWrapped(const LayerCoverage& coverage, int64_t row0, int64_t row1, int64_t col0, int64_t col1) {
  const int n = coverage.size;
  if (n <= 0 || row1 < row0 || col1 < col0) return 0;
  const size_t stride = static_cast<size_t>(n) + 1;
  const auto rect = [&](int64_t r0, int64_t r1, int64_t c0, int64_t c1) -> uint32_t {
    const uint32_t* s = coverage.sums.data();
    return s[(r1 + 1) * stride + c1 + 1] - s[r0 * stride + c1 + 1] - s[(r1 + 1) * stride + c0] + s[r0 * stride + c0];
  };
  // Split each wrapped range into at most two pieces inside [0, n).
  Range rows[2], cols[2];
  int rowPieces = 0, colPieces = 0;
  const auto split = [n](int64_t lo, int64_t hi, Range* out, int& pieces) {
    if (hi - lo + 1 >= n) {
      out[pieces++] = Range{0, n - 1};
      return;
    }
    const int64_t a = wrapIndex(lo, n), b = a + (hi - lo);
    if (b < n) {
      out[pieces++] = Range{a, b};
    } else {
      out[pieces++] = Range{a, n - 1};
      out[pieces++] = Range{0, b - n};
    }
  };
  split(row0, row1, rows, rowPieces);
  split(col0, col1, cols, colPieces);
  uint32_t count = 0;
  for (int i = 0; i < rowPieces; ++i) {
    for (int j = 0; j < colPieces; ++j) count += rect(rows[i].lo, rows[i].hi, cols[j].lo, cols[j].hi);
  }
  return count;
}

FaceFootprint faceFootprint(const FaceTexCoords& face, int size, const ShellSampling& sampling, bool tight,
                            FootprintRows& rows) {
  FaceFootprint footprint;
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
  footprint.col0 = cols.lo;
  footprint.col1 = cols.hi;
  footprint.row0 = rowRange.lo;
  footprint.row1 = rowRange.hi;

  // Row by row only on one level, and not for faces so large in texels that
  // the rows would cost more than they save (they cover everything anyway).
  if (!tight || sampling.levels > 1 || rowRange.hi - rowRange.lo + 1 > kMostRows) return footprint;
  const bool linear = sampling.minLinear || sampling.magLinear;
  // Samples with y in [j - 0.5, j + 1.5) read row j when filtering
  // linearly, [j, j + 1) with nearest.
  const double below = linear ? 0.5 : 0.0, above = linear ? 1.5 : 1.0;
  footprint.hasRows = true;
  footprint.firstRow = static_cast<uint32_t>(rows.spans.size() / 2);
  for (int64_t j = rowRange.lo; j <= rowRange.hi; ++j) {
    double bx0 = 0.0, bx1 = 0.0;
    Range c{0, -1};
    if (bandExtent(x, y, static_cast<double>(j) - below - m, static_cast<double>(j) + above + m, bx0, bx1)) {
      c = readRange(bx0 - m, bx1 + m, sampling, size);
    }
    rows.spans.push_back(c.lo);
    rows.spans.push_back(c.hi);
  }
  return footprint;
}

bool footprintShows(const FaceFootprint& footprint, const FootprintRows& rows, const LayerCoverage& coverage) {
  if (coverage.total == 0) return false;
  if (footprint.everything) return true;
  if (countWrapped(coverage, footprint.row0, footprint.row1, footprint.col0, footprint.col1) == 0) return false;
  if (!footprint.hasRows) return true;
  const int64_t* span = rows.spans.data() + 2 * static_cast<size_t>(footprint.firstRow);
  for (int64_t j = footprint.row0; j <= footprint.row1; ++j, span += 2) {
    if (countWrapped(coverage, j, j, span[0], span[1]) != 0) return true;
  }
  return false;
}

ShellFaceLists buildShellFaceLists(const ShellSet& set, std::span<const FaceTexCoords> faces,
                                   const ShellSampling& sampling, bool tight) {
  const auto start = std::chrono::steady_clock::now();
  ShellFaceLists lists;
  const int shellCount = std::clamp(set.shellCount, 0, kMaxShells);
  const int size = std::clamp(set.textureSize, 0, kMaxTextureSize);
  lists.shells.resize(static_cast<size_t>(std::max(shellCount, 1)));
  if (shellCount > 1) lists.totalPairs = static_cast<uint64_t>(faces.size()) * (shellCount - 1);

  std::vector<FaceFootprint> footprints;
  FootprintRows rows;
  footprints.reserve(faces.size());
  for (const FaceTexCoords& face : faces) footprints.push_back(faceFootprint(face, size, sampling, tight, rows));

  std::vector<uint8_t> rgba;
  LayerCoverage coverage;
  for (int shell = 1; shell < shellCount; ++shell) {
    fillLayerImage(set, shell, rgba);
    buildLayerCoverage(coverage, rgba, size);
    std::vector<uint32_t>& kept = lists.shells[shell];
    if (coverage.total == 0) continue;
    for (size_t f = 0; f < footprints.size(); ++f) {
      if (footprintShows(footprints[f], rows, coverage)) kept.push_back(static_cast<uint32_t>(f));
    }
    lists.keptPairs += kept.size();
  }
  lists.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return lists;
}
