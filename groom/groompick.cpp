// The uniform grids over faces and points, the ray walk through the cells
// (each cell's faces tested until a hit lies before the next cell), and the
// sphere and nearest-point queries.
#include "groom/groompick.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "furmesh/furmesh.h"

namespace {

// Starts inverted so that the first take sets both corners to that point.
struct Box {
  Vec3 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vec3 high{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
            -std::numeric_limits<float>::max()};
  void take(Vec3 p) {
    low = Vec3{std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = Vec3{std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
};

float axis(Vec3 v, int a) { return a == 0 ? v.x : (a == 1 ? v.y : v.z); }

// The grid's cells for a box holding about `count` items.
UniformGrid emptyGrid(const Box& box, size_t count) {
  UniformGrid grid;
  const Vec3 extent = box.high - box.low;
  const float largest = std::max({extent.x, extent.y, extent.z, 1e-6f});
  // A flat side counts as a thousandth of the largest, so a planar mesh still has volume.
  const double volume = std::max(static_cast<double>(extent.x), largest * 1e-3) *
                        std::max(static_cast<double>(extent.y), largest * 1e-3) *
                        std::max(static_cast<double>(extent.z), largest * 1e-3);
  // The cell edge aims at about one item per cell: the cube root of volume over count, and at
  // least 1/256 of the largest side. A 2 x 2 x 2 box with 1000 faces gives cells of 0.2 and 10 + 1
  // = 11 per axis.
  grid.cell = static_cast<float>(std::cbrt(volume / static_cast<double>(std::max<size_t>(count, 1))));
  grid.cell = std::max(grid.cell, largest / 256.0f);
  for (int a = 0; a < 3; ++a) {
    // The extra cell covers the half-cell margin below plus the rest above; each axis is clamped
    // to 1 to 256 cells.
    grid.size[a] = std::clamp(static_cast<int32_t>(std::ceil(axis(extent, a) / grid.cell)) + 1, 1, 256);
  }
  // Half a cell of margin each way keeps points on the box's faces inside.
  grid.low = box.low - Vec3{grid.cell * 0.5f, grid.cell * 0.5f, grid.cell * 0.5f};
  return grid;
}

// Values outside the grid are clamped into its edge cells rather than rejected.
int32_t cellOf(const UniformGrid& grid, float value, int a) {
  const float lowA = axis(grid.low, a);
  return std::clamp(static_cast<int32_t>(std::floor((value - lowA) / grid.cell)), 0, grid.size[a] - 1);
}

// x varies fastest, then y, then z.
size_t cellIndex(const UniformGrid& grid, int32_t x, int32_t y, int32_t z) {
  return (static_cast<size_t>(z) * static_cast<size_t>(grid.size[1]) + static_cast<size_t>(y)) *
             static_cast<size_t>(grid.size[0]) +
         static_cast<size_t>(x);
}

// Items by the cell ranges each covers, in two passes (count, then place).
template <typename RangeOf>
void fillGrid(UniformGrid& grid, size_t itemCount, RangeOf rangeOf) {
  const size_t cells = static_cast<size_t>(grid.size[0]) * static_cast<size_t>(grid.size[1]) *
                       static_cast<size_t>(grid.size[2]);
  // Cell c's items are items[cellStart[c]] up to items[cellStart[c + 1]]. The first pass counts
  // into c + 1, a prefix sum turns the counts into starts, and the second pass places items
  // through per-cell cursors. rangeOf must answer the same in both passes; an item spanning
  // several cells is listed in each of them.
  grid.cellStart.assign(cells + 1, 0);
  int32_t lo[3], hi[3];
  for (size_t i = 0; i < itemCount; ++i) {
    if (!rangeOf(i, lo, hi)) continue;
    for (int32_t z = lo[2]; z <= hi[2]; ++z)
      for (int32_t y = lo[1]; y <= hi[1]; ++y)
        for (int32_t x = lo[0]; x <= hi[0]; ++x) grid.cellStart[cellIndex(grid, x, y, z) + 1] += 1;
  }
  for (size_t c = 0; c < cells; ++c) grid.cellStart[c + 1] += grid.cellStart[c];
  grid.items.resize(grid.cellStart[cells]);
  // One write cursor per cell, starting at its first slot.
  std::vector<uint32_t> next(grid.cellStart.begin(), grid.cellStart.end() - 1);
  for (size_t i = 0; i < itemCount; ++i) {
    if (!rangeOf(i, lo, hi)) continue;
    for (int32_t z = lo[2]; z <= hi[2]; ++z)
      for (int32_t y = lo[1]; y <= hi[1]; ++y)
        for (int32_t x = lo[0]; x <= hi[0]; ++x) grid.items[next[cellIndex(grid, x, y, z)]++] = static_cast<uint32_t>(i);
  }
}

bool faceUsable(const FurFace& face) {
  return face.corners[0] != nullptr && face.corners[1] != nullptr && face.corners[2] != nullptr;
}

// Möller-Trumbore, both sides; t of the hit or a negative number.
float rayTriangle(Vec3 origin, Vec3 dir, Vec3 a, Vec3 b, Vec3 c) {
  const Vec3 e1 = b - a, e2 = c - a;
  const Vec3 p = cross(dir, e2);
  const float det = dot(e1, p);
  // A near-zero det means the ray runs along the triangle's plane; u and v are the barycentric
  // coordinates tested against the triangle.
  if (std::fabs(det) < 1e-20f) return -1.0f;
  const float inv = 1.0f / det;
  const Vec3 s = origin - a;
  const float u = dot(s, p) * inv;
  if (u < 0.0f || u > 1.0f) return -1.0f;
  const Vec3 q = cross(s, e1);
  const float v = dot(dir, q) * inv;
  if (v < 0.0f || u + v > 1.0f) return -1.0f;
  // t is measured in lengths of dir, so it is a distance only for a unit dir; a hit behind the
  // origin gives a negative t, which the caller rejects.
  return dot(e2, q) * inv;
}

}  // namespace

UniformGrid buildFaceGrid(const FurMesh& mesh) {
  Box box;
  for (const FurFace& face : mesh.faces) {
    if (!faceUsable(face)) continue;
    for (const FurVertex* corner : face.corners) box.take(corner->position);
  }
  // Every face counts toward the cell size, usable or not; only usable ones enter cells.
  UniformGrid grid = emptyGrid(box, mesh.faces.size());
  fillGrid(grid, mesh.faces.size(), [&](size_t i, int32_t* lo, int32_t* hi) {
    const FurFace& face = mesh.faces[i];
    if (!faceUsable(face)) return false;
    for (int a = 0; a < 3; ++a) {
      const float v0 = axis(face.corners[0]->position, a), v1 = axis(face.corners[1]->position, a),
                  v2 = axis(face.corners[2]->position, a);
      lo[a] = cellOf(grid, std::min({v0, v1, v2}), a);
      hi[a] = cellOf(grid, std::max({v0, v1, v2}), a);
    }
    return true;
  });
  return grid;
}

UniformGrid buildPointGrid(std::span<const Vec3> points) {
  Box box;
  for (const Vec3& p : points) box.take(p);
  UniformGrid grid = emptyGrid(box, points.size());
  fillGrid(grid, points.size(), [&](size_t i, int32_t* lo, int32_t* hi) {
    // Each point falls in exactly one cell.
    for (int a = 0; a < 3; ++a) lo[a] = hi[a] = cellOf(grid, axis(points[i], a), a);
    return true;
  });
  return grid;
}

std::optional<SurfaceHit> pickSurface(const UniformGrid& grid, const FurMesh& mesh, Vec3 origin, Vec3 dir) {
  if (grid.cellStart.empty() || length(dir) == 0.0f) return std::nullopt;
  // The ray clipped to the grid's box.
  float tEnter = 0.0f, tExit = std::numeric_limits<float>::max();
  // tEnter starts at 0, so the part of the box behind the origin is never searched.
  for (int a = 0; a < 3; ++a) {
    const float o = axis(origin, a), d = axis(dir, a);
    const float lo = axis(grid.low, a), hi = lo + grid.cell * static_cast<float>(grid.size[a]);
    // A ray parallel to an axis's slabs misses unless it starts between them.
    if (std::fabs(d) < 1e-30f) {
      if (o < lo || o > hi) return std::nullopt;
      continue;
    }
    float t0 = (lo - o) / d, t1 = (hi - o) / d;
    if (t0 > t1) std::swap(t0, t1);
    tEnter = std::max(tEnter, t0);
    tExit = std::min(tExit, t1);
  }
  if (tEnter > tExit) return std::nullopt;
  // Cell by cell (Amanatides and Woo).
  const Vec3 start = origin + dir * tEnter;
  int32_t cell[3], step[3];
  float tMax[3], tDelta[3];
  for (int a = 0; a < 3; ++a) {
    cell[a] = cellOf(grid, axis(start, a), a);
    const float d = axis(dir, a);
    const float lowA = axis(grid.low, a);
    if (d > 0.0f) {
      step[a] = 1;
      // tMax is the t at which the ray crosses this cell's next boundary on the axis, tDelta the t
      // needed to cross one whole cell.
      tMax[a] = (lowA + grid.cell * static_cast<float>(cell[a] + 1) - axis(origin, a)) / d;
      tDelta[a] = grid.cell / d;
    } else if (d < 0.0f) {
      step[a] = -1;
      tMax[a] = (lowA + grid.cell * static_cast<float>(cell[a]) - axis(origin, a)) / d;
      tDelta[a] = -grid.cell / d;
    } else {
      step[a] = 0;
      tMax[a] = tDelta[a] = std::numeric_limits<float>::max();
    }
  }
  // best lives across cells, because a face listed in this cell may be hit beyond it.
  std::optional<SurfaceHit> best;
  while (true) {
    const size_t c = cellIndex(grid, cell[0], cell[1], cell[2]);
    for (uint32_t k = grid.cellStart[c]; k < grid.cellStart[c + 1]; ++k) {
      const FurFace& face = mesh.faces[grid.items[k]];
      const float t = rayTriangle(origin, dir, face.corners[0]->position, face.corners[1]->position,
                                  face.corners[2]->position);
      // The hit keeps the face index, t and the point; only a strictly nearer hit replaces it.
      if (t >= 0.0f && (!best || t < best->distance)) best = SurfaceHit{grid.items[k], t, origin + dir * t};
    }
    // The next boundary crossed is on the axis with the smallest tMax; ties go to the later axis.
    const int a = tMax[0] < tMax[1] ? (tMax[0] < tMax[2] ? 0 : 2) : (tMax[1] < tMax[2] ? 1 : 2);
    // A hit before the next cell cannot be beaten by any face further on.
    if (best && best->distance <= tMax[a]) return best;
    cell[a] += step[a];
    // Leaving the grid or passing the clipped exit ends the walk with whatever best holds,
    // possibly nothing.
    if (cell[a] < 0 || cell[a] >= grid.size[a] || tMax[a] > tExit) return best;
    tMax[a] += tDelta[a];
  }
}

// Vertices are reached through the faces listed in the cube of cells around the ball, so a vertex
// on no face is never returned. seen is scratch, reset to one zero per vertex on each call, so
// each vertex is tested once however many faces share it.
void verticesWithin(const UniformGrid& grid, const FurMesh& mesh, Vec3 centre, float radius,
                    std::vector<uint32_t>& out, std::vector<uint8_t>& seen) {
  out.clear();
  if (grid.cellStart.empty()) return;
  seen.assign(mesh.vertices.size(), 0);
  int32_t lo[3], hi[3];
  for (int a = 0; a < 3; ++a) {
    lo[a] = cellOf(grid, axis(centre, a) - radius, a);
    hi[a] = cellOf(grid, axis(centre, a) + radius, a);
  }
  // Squared distances spare a square root; a vertex exactly on the rim is included.
  const float r2 = radius * radius;
  const FurVertex* base = mesh.vertices.data();
  for (int32_t z = lo[2]; z <= hi[2]; ++z)
    for (int32_t y = lo[1]; y <= hi[1]; ++y)
      for (int32_t x = lo[0]; x <= hi[0]; ++x) {
        const size_t c = cellIndex(grid, x, y, z);
        for (uint32_t k = grid.cellStart[c]; k < grid.cellStart[c + 1]; ++k) {
          for (const FurVertex* corner : mesh.faces[grid.items[k]].corners) {
            const auto index = static_cast<size_t>(corner - base);
            if (seen[index] != 0) continue;
            seen[index] = 1;
            const Vec3 d = corner->position - centre;
            if (dot(d, d) <= r2) out.push_back(static_cast<uint32_t>(index));
          }
        }
      }
}

// The search covers every cell within maxDistance on each axis; a point exactly at maxDistance
// still counts, and among equal distances the last one examined wins because the test is <=. With
// maxDistance 0 only a point at p itself is found.
std::optional<uint32_t> nearestPoint(const UniformGrid& grid, std::span<const Vec3> points, Vec3 p,
                                     float maxDistance) {
  if (grid.cellStart.empty()) return std::nullopt;
  int32_t lo[3], hi[3];
  for (int a = 0; a < 3; ++a) {
    lo[a] = cellOf(grid, axis(p, a) - maxDistance, a);
    hi[a] = cellOf(grid, axis(p, a) + maxDistance, a);
  }
  std::optional<uint32_t> best;
  float bestD2 = maxDistance * maxDistance;
  for (int32_t z = lo[2]; z <= hi[2]; ++z)
    for (int32_t y = lo[1]; y <= hi[1]; ++y)
      for (int32_t x = lo[0]; x <= hi[0]; ++x) {
        const size_t c = cellIndex(grid, x, y, z);
        for (uint32_t k = grid.cellStart[c]; k < grid.cellStart[c + 1]; ++k) {
          const Vec3 d = points[grid.items[k]] - p;
          const float d2 = dot(d, d);
          if (d2 <= bestD2) {
            bestD2 = d2;
            best = grid.items[k];
          }
        }
      }
  return best;
}
