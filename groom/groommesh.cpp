// The groom on the fur mesh: each vertex's surface frame, the comb's rest
// direction in it, the mesh's groom channels and the model's fingerprint.
#include <cmath>
#include <cstring>

#include "furmesh/furmesh.h"
#include "groom/groom.h"

namespace {

// A zero vector comes back unchanged rather than divided by zero.
Vec3 unit(Vec3 v) {
  const float len = length(v);
  return len > 0.0f ? v * (1.0f / len) : v;
}

// Each byte is xored in and the hash then multiplied, so the same bytes in another order give
// another hash.
void hashBytes(uint64_t& hash, const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 0x100000001b3ULL;
  }
}

}  // namespace

// Each vertex's neighbour is the corner after it in the first face that lists it: a face (a, b, c)
// gives a to b, b to c and c to a, unless an earlier face claimed them. Vertices on no face point
// at themselves.
std::vector<uint32_t> groomFrameNeighbours(const FurMesh& mesh) {
  const size_t count = mesh.vertices.size();
  std::vector<uint32_t> neighbours(count);
  std::vector<bool> found(count, false);
  for (uint32_t i = 0; i < count; ++i) neighbours[i] = i;
  const FurVertex* base = mesh.vertices.data();
  for (const FurFace& face : mesh.faces) {
    for (int corner = 0; corner < 3; ++corner) {
      const FurVertex* here = face.corners[corner];
      const FurVertex* next = face.corners[(corner + 1) % 3];
      if (here == nullptr || next == nullptr) continue;
      const auto index = static_cast<size_t>(here - base);
      // found makes the first face win; a corner pointer outside the vertex array is skipped.
      if (index >= count || found[index]) continue;
      found[index] = true;
      neighbours[index] = static_cast<uint32_t>(next - base);
    }
  }
  return neighbours;
}

// The neighbour offset is projected into the normal's plane; when almost nothing is left (the
// neighbour is the vertex itself or lies along the normal), a fixed axis is projected instead.
Vec3 groomTangent(Vec3 normal, Vec3 toNeighbour) {
  const Vec3 n = unit(normal);
  const Vec3 flat = toNeighbour - n * dot(toNeighbour, n);
  if (length(flat) > 1e-12f) return unit(flat);
  // Any direction across the normal: the axis it leans on least.
  const Vec3 axis = std::fabs(n.x) < 0.6f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
  // Normal (1, 0, 0) fails the 0.6 test, so y is projected, giving tangent (0, 1, 0).
  return unit(axis - n * dot(axis, n));
}

// The comb's length is its strength: the rest direction tilts from the normal toward the comb by
// strength times kMaxCombRadians, capped at strength 1, so strength 0.5 tilts half the maximum.
Vec3 combRestDirection(Vec3 normal, Vec3 tangent, const GroomVertex& vertex) {
  const float strength = std::hypot(vertex.combU, vertex.combV);
  // With no comb the normal comes back as given, not normalised.
  if (strength <= 0.0f) return normal;
  const Vec3 n = unit(normal);
  const Vec3 comb = unit(tangent * vertex.combU + cross(n, tangent) * vertex.combV);
  const float angle = std::fmin(strength, 1.0f) * kMaxCombRadians;
  return unit(n * std::cos(angle) + comb * std::sin(angle));
}

// The inverse of combRestDirection's frame: along is flattened onto the surface and its unit
// direction split into tangent and normal-cross-tangent parts scaled by strength. An along
// parallel to the normal leaves the vertex unchanged.
void setCombToward(GroomVertex& vertex, Vec3 normal, Vec3 tangent, Vec3 along, float strength) {
  const Vec3 n = unit(normal);
  const Vec3 flat = along - n * dot(along, n);
  if (length(flat) <= 1e-12f) return;
  const Vec3 direction = unit(flat);
  vertex.combU = dot(direction, tangent) * strength;
  vertex.combV = dot(direction, cross(n, tangent)) * strength;
}

void applyGroomToMesh(FurMesh& mesh, const Groom& groom, const std::vector<uint32_t>& neighbours) {
  const size_t count = mesh.vertices.size();
  // Any size mismatch or a plain groom empties all three channels, leaving the mesh ungroomed.
  if (groom.vertices.size() != count || neighbours.size() != count || groomIsPlain(groom)) {
    mesh.hairLength.clear();
    mesh.hairDensity.clear();
    mesh.hairRest.clear();
    return;
  }
  mesh.hairLength.resize(count);
  mesh.hairDensity.resize(count);
  for (size_t i = 0; i < count; ++i) {
    mesh.hairLength[i] = groom.vertices[i].length;
    mesh.hairDensity[i] = groom.vertices[i].density;
  }
  // hairRest must be sized first, because updateGroomRest does nothing unless every size matches.
  mesh.hairRest.resize(count);
  updateGroomRest(mesh, groom, neighbours);
}

// Only length and density of the listed vertices are refreshed here; hairRest is not touched.
void applyGroomVertices(FurMesh& mesh, const Groom& groom, const std::vector<uint32_t>& neighbours,
                        std::span<const uint32_t> vertices) {
  if (!meshIsGroomed(mesh) || mesh.hairRest.size() != mesh.vertices.size()) {
    applyGroomToMesh(mesh, groom, neighbours);
    return;
  }
  if (groom.vertices.size() != mesh.vertices.size()) return;
  for (uint32_t i : vertices) {
    mesh.hairLength[i] = groom.vertices[i].length;
    mesh.hairDensity[i] = groom.vertices[i].density;
  }
}

void updateGroomRest(FurMesh& mesh, const Groom& groom, const std::vector<uint32_t>& neighbours) {
  const size_t count = mesh.vertices.size();
  if (mesh.hairRest.size() != count || groom.vertices.size() != count || neighbours.size() != count) return;
  for (size_t i = 0; i < count; ++i) {
    const FurVertex& v = mesh.vertices[i];
    const GroomVertex& g = groom.vertices[i];
    if (g.combU == 0.0f && g.combV == 0.0f) {
      mesh.hairRest[i] = v.normal;
      continue;
    }
    // The tangent comes from the current positions and normals, not the unturned ones.
    const Vec3 tangent = groomTangent(v.normal, mesh.vertices[neighbours[i]].position - v.position);
    mesh.hairRest[i] = combRestDirection(v.normal, tangent, g);
  }
}

// Only vertices combed at strength 0.5 or more count; each adds three angles in degrees, and the
// sums are then divided into means. leanFromComb compares the hair's tilt within the surface with
// the comb's direction.
CombReport combReport(const FurMesh& mesh, const Groom& groom, const std::vector<uint32_t>& neighbours) {
  CombReport report;
  const size_t count = mesh.vertices.size();
  if (groom.vertices.size() != count || neighbours.size() != count) return report;
  const auto degrees = [](Vec3 a, Vec3 b) {
    const float c = dot(unit(a), unit(b));
    // The cosine is clamped so that rounding just past plus or minus 1 cannot hand acos a NaN.
    return static_cast<double>(std::acos(std::fmax(-1.0f, std::fmin(1.0f, c)))) * 180.0 / 3.14159265358979;
  };
  for (size_t i = 0; i < count; ++i) {
    const GroomVertex& g = groom.vertices[i];
    if (std::hypot(g.combU, g.combV) < 0.5f) continue;
    const FurVertex& v = mesh.vertices[i];
    const Vec3 n = unit(v.normal);
    const Vec3 tangent = groomTangent(n, mesh.vertices[neighbours[i]].position - v.position);
    const Vec3 comb = tangent * g.combU + cross(n, tangent) * g.combV;
    const Vec3 lean = v.hairDir - n * dot(v.hairDir, n);
    report.combed += 1;
    report.hairFromNormal += degrees(v.hairDir, n);
    report.restFromNormal += degrees(combRestDirection(n, tangent, g), n);
    report.leanFromComb += degrees(lean, comb);
  }
  if (report.combed > 0) {
    const auto n = static_cast<double>(report.combed);
    report.hairFromNormal /= n;
    report.restFromNormal /= n;
    report.leanFromComb /= n;
  }
  return report;
}

// The count, every position and each face's corner indices (-1 for a missing corner) feed the
// hash, so both the geometry and the face layout bind the fingerprint.
uint64_t groomFingerprint(std::span<const Vec3> unturnedOffsets, const FurMesh& mesh) {
  uint64_t hash = 0xcbf29ce484222325ULL;  // FNV-1a
  const uint64_t count = unturnedOffsets.size();
  hashBytes(hash, &count, sizeof count);
  for (const Vec3& p : unturnedOffsets) {
    const float xyz[3] = {p.x, p.y, p.z};
    hashBytes(hash, xyz, sizeof xyz);
  }
  const FurVertex* base = mesh.vertices.data();
  for (const FurFace& face : mesh.faces) {
    for (const FurVertex* corner : face.corners) {
      const int64_t index = corner != nullptr ? corner - base : -1;
      hashBytes(hash, &index, sizeof index);
    }
  }
  return hash;
}
