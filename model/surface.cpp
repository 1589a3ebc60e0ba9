// Closedness and signed volume of a model's triangles, and reversing their
// winding. Positions are compared bit for bit, so a corner written twice at
// one place (a texture seam) still joins its edges.
#include "model/surface.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

bool usableTriangle(const ObjModel& model, const ObjTriangle& triangle) {
  for (int32_t index : triangle.vertexIndices) {
    if (index < 1 || static_cast<uint32_t>(index) > model.vertexCount ||
        static_cast<size_t>(index) >= model.vertices.size()) {
      return false;
    }
  }
  return true;
}

// One id per distinct position: welded[i] for vertex i (1-based).
std::vector<uint32_t> weldPositions(const ObjModel& model) {
  const size_t count = std::min<size_t>(model.vertexCount, model.vertices.empty() ? 0 : model.vertices.size() - 1);
  using Key = std::array<uint32_t, 3>;
  std::vector<std::pair<Key, uint32_t>> keys;
  keys.reserve(count);
  for (size_t i = 1; i <= count; ++i) {
    const Vec3& p = model.vertices[i];
    Key key;
    // -0 and +0 are one place.
    const float coordinates[3] = {p.x + 0.0f, p.y + 0.0f, p.z + 0.0f};
    std::memcpy(key.data(), coordinates, sizeof coordinates);
    keys.emplace_back(key, static_cast<uint32_t>(i));
  }
  std::sort(keys.begin(), keys.end());
  std::vector<uint32_t> welded(count + 1, 0);
  uint32_t id = 0;
  for (size_t k = 0; k < keys.size(); ++k) {
    if (k > 0 && keys[k].first != keys[k - 1].first) ++id;
    welded[keys[k].second] = id;
  }
  return welded;
}

// Whether every undirected edge is met as often from its lower id to its
// higher one as the other way. The edges are filed under their lower end
// (a counting sort), so each end's few edges are settled on their own.
class EdgeBalance {
 public:
  explicit EdgeBalance(size_t ids) : start_(ids + 2, 0) {}
  void count(uint32_t a, uint32_t b) { ++start_[std::min(a, b) + size_t{2}]; }
  // After every edge was counted: room for each end's edges.
  void place() {
    for (size_t i = 2; i < start_.size(); ++i) start_[i] += start_[i - 1];
    entries_.resize(start_.back());
  }
  // The higher end, with the direction in the lowest bit.
  void file(uint32_t a, uint32_t b) {
    const uint32_t low = std::min(a, b);
    entries_[start_[low + size_t{1}]++] = (uint64_t{std::max(a, b)} << 1) | (a < b ? 1u : 0u);
  }
  bool balanced() {
    for (size_t low = 0; low + 1 < start_.size(); ++low) {
      const auto first = entries_.begin() + static_cast<std::ptrdiff_t>(start_[low]);
      const auto last = entries_.begin() + static_cast<std::ptrdiff_t>(start_[low + 1]);
      std::sort(first, last);
      for (auto at = first; at != last;) {
        const uint64_t high = *at >> 1;
        int64_t sum = 0;
        for (; at != last && (*at >> 1) == high; ++at) sum += (*at & 1u) != 0 ? 1 : -1;
        if (sum != 0) return false;
      }
    }
    return true;
  }

 private:
  std::vector<size_t> start_;
  std::vector<uint64_t> entries_;
};

}  // namespace

ObjSurface measureSurface(const ObjModel& model) {
  ObjSurface surface;
  const std::vector<uint32_t> welded = weldPositions(model);
  const size_t triangles = std::min<size_t>(model.triangleCount, model.triangles.size());
  double centre[3] = {0.0, 0.0, 0.0};
  if (model.vertexCount != 0 && model.vertices.size() > model.vertexCount) {
    // About the box centre: the volume is the same from any point, the sum
    // loses less to rounding from one near the model.
    const ObjBounds box = glmBounds(model);
    for (int axis = 0; axis < 3; ++axis) centre[axis] = (box.min[axis] + box.max[axis]) * 0.5;
  }
  EdgeBalance balance(welded.size());
  bool anyEdge = false;
  double volume = 0.0;
  // The edges of a triangle, as welded ids; pass 0 counts them, pass 1
  // files them.
  const auto eachEdge = [&](const ObjTriangle& triangle, auto&& edge) {
    for (int k = 0; k < 3; ++k) {
      const uint32_t a = welded[triangle.vertexIndices[k]];
      const uint32_t b = welded[triangle.vertexIndices[(k + 1) % 3]];
      if (a != b) edge(a, b);
    }
  };
  for (size_t t = 0; t < triangles; ++t) {
    const ObjTriangle& triangle = model.triangles[t];
    if (!usableTriangle(model, triangle)) continue;
    double p[3][3];
    for (int k = 0; k < 3; ++k) {
      const Vec3& v = model.vertices[triangle.vertexIndices[k]];
      p[k][0] = v.x - centre[0];
      p[k][1] = v.y - centre[1];
      p[k][2] = v.z - centre[2];
    }
    eachEdge(triangle, [&](uint32_t a, uint32_t b) {
      balance.count(a, b);
      anyEdge = true;
    });
    // p0 . (p1 x p2): six times the signed volume of the tetrahedron with
    // the centre.
    volume += p[0][0] * (p[1][1] * p[2][2] - p[1][2] * p[2][1]) - p[0][1] * (p[1][0] * p[2][2] - p[1][2] * p[2][0]) +
              p[0][2] * (p[1][0] * p[2][1] - p[1][1] * p[2][0]);
  }
  balance.place();
  for (size_t t = 0; t < triangles; ++t) {
    const ObjTriangle& triangle = model.triangles[t];
    if (usableTriangle(model, triangle)) eachEdge(triangle, [&](uint32_t a, uint32_t b) { balance.file(a, b); });
  }
  surface.signedVolume = volume / 6.0;
  surface.closed = anyEdge && balance.balanced();
  return surface;
}

void reverseWinding(ObjModel& model) {
  const size_t triangles = std::min<size_t>(model.triangleCount, model.triangles.size());
  // Whether the normals the faces use point, summed over the faces by area,
  // the way the faces are wound.
  double agreement = 0.0;
  for (size_t t = 0; t < triangles; ++t) {
    const ObjTriangle& triangle = model.triangles[t];
    if (!usableTriangle(model, triangle)) continue;
    const Vec3& p0 = model.vertices[triangle.vertexIndices[0]];
    const Vec3 area = cross(model.vertices[triangle.vertexIndices[1]] - p0, model.vertices[triangle.vertexIndices[2]] - p0);
    for (int32_t index : triangle.normalIndices) {
      if (index < 1 || static_cast<uint32_t>(index) > model.normalCount ||
          static_cast<size_t>(index) >= model.normals.size()) {
        continue;
      }
      agreement += static_cast<double>(dot(area, model.normals[index]));
    }
  }
  for (size_t t = 0; t < triangles; ++t) {
    ObjTriangle& triangle = model.triangles[t];
    std::swap(triangle.vertexIndices[1], triangle.vertexIndices[2]);
    std::swap(triangle.normalIndices[1], triangle.normalIndices[2]);
    std::swap(triangle.texCoordIndices[1], triangle.texCoordIndices[2]);
  }
  if (agreement > 0.0) {
    for (size_t i = 1; i < model.normals.size(); ++i) model.normals[i] = model.normals[i] * -1.0f;
  }
  for (size_t i = 1; i < model.facetNormals.size(); ++i) model.facetNormals[i] = model.facetNormals[i] * -1.0f;
}
