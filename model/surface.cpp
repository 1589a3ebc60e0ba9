// Closedness and signed volume of a model's triangles, and reversing their
// winding. Positions are compared bit for bit, so a corner written twice at
// one place (a texture seam) still joins its edges.
#include "model/surface.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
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

}  // namespace

ObjSurface measureSurface(const ObjModel& model) {
  ObjSurface surface;
  const std::vector<uint32_t> welded = weldPositions(model);
  // Per undirected edge: the times it is met from its lower id to its
  // higher one, less the times the other way.
  std::unordered_map<uint64_t, int64_t> balance;
  const size_t triangles = std::min<size_t>(model.triangleCount, model.triangles.size());
  balance.reserve(triangles * 2);
  double centre[3] = {0.0, 0.0, 0.0};
  if (model.vertexCount != 0 && model.vertices.size() > model.vertexCount) {
    // About the box centre: the volume is the same from any point, the sum
    // loses less to rounding from one near the model.
    const ObjBounds box = glmBounds(model);
    for (int axis = 0; axis < 3; ++axis) centre[axis] = (box.min[axis] + box.max[axis]) * 0.5;
  }
  bool anyEdge = false;
  double volume = 0.0;
  for (size_t t = 0; t < triangles; ++t) {
    const ObjTriangle& triangle = model.triangles[t];
    if (!usableTriangle(model, triangle)) continue;
    double p[3][3];
    for (int k = 0; k < 3; ++k) {
      const Vec3& v = model.vertices[triangle.vertexIndices[k]];
      p[k][0] = v.x - centre[0];
      p[k][1] = v.y - centre[1];
      p[k][2] = v.z - centre[2];
      const uint32_t a = welded[triangle.vertexIndices[k]];
      const uint32_t b = welded[triangle.vertexIndices[(k + 1) % 3]];
      if (a == b) continue;
      const uint64_t key = (uint64_t{std::min(a, b)} << 32) | std::max(a, b);
      balance[key] += a < b ? 1 : -1;
      anyEdge = true;
    }
    // p0 . (p1 x p2): six times the signed volume of the tetrahedron with
    // the centre.
    volume += p[0][0] * (p[1][1] * p[2][2] - p[1][2] * p[2][1]) - p[0][1] * (p[1][0] * p[2][2] - p[1][2] * p[2][0]) +
              p[0][2] * (p[1][0] * p[2][1] - p[1][1] * p[2][0]);
  }
  surface.signedVolume = volume / 6.0;
  surface.closed = anyEdge && std::all_of(balance.begin(), balance.end(), [](const auto& edge) { return edge.second == 0; });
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
