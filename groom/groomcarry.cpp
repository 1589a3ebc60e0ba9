// The groom carried between builds by position.
#include "groom/groomcarry.h"

#include <bit>
#include <unordered_map>

#include "furmesh/furmesh.h"

namespace {

// The key is each coordinate's raw bit pattern, so two positions match only when their floats are
// equal bit for bit (after keyOf folds -0 into +0); a position off by one rounding step finds
// nothing.
struct PositionKey {
  uint32_t x, y, z;
  bool operator==(const PositionKey&) const = default;
};

struct PositionHash {
  size_t operator()(const PositionKey& k) const {
    // Each coordinate's bits are multiplied by a different constant before the three are xored, so
    // swapped coordinates such as (a, b, c) and (b, a, c) usually hash apart.
    return (static_cast<size_t>(k.x) * 0x9E3779B1u) ^ (static_cast<size_t>(k.y) * 0x85EBCA77u) ^
           (static_cast<size_t>(k.z) * 0xC2B2AE3Du);
  }
};

// +0 and -0 are one position.
PositionKey keyOf(Vec3 p) {
  return {std::bit_cast<uint32_t>(p.x + 0.0f), std::bit_cast<uint32_t>(p.y + 0.0f), std::bit_cast<uint32_t>(p.z + 0.0f)};
}

// The vertex's frame in the unturned pose.
struct Frame {
  Vec3 normal, tangent;
};

std::vector<Frame> unturnedFrames(const GroomBuild& build) {
  const std::vector<Vec3> normals = unturnedGroomNormals(build);
  std::vector<Frame> frames(normals.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    // The tangent points toward the frame neighbour; a vertex past the end of the neighbour list
    // uses itself, a zero offset, so groomTangent falls back to a fixed axis.
    const uint32_t next = i < build.neighbours.size() ? build.neighbours[i] : static_cast<uint32_t>(i);
    frames[i].normal = normals[i];
    frames[i].tangent = groomTangent(normals[i], build.unturnedOffsets[next] - build.unturnedOffsets[i]);
  }
  return frames;
}

}  // namespace

// Vertices on no usable face keep (0, 0, 1), and where faces share a vertex the last face in order
// wins.
std::vector<Vec3> unturnedGroomNormals(const GroomBuild& build) {
  const size_t count = build.unturnedOffsets.size();
  std::vector<Vec3> normals(count, Vec3{0.0f, 0.0f, 1.0f});
  const FurVertex* base = build.mesh.vertices.data();
  for (const FurFace& face : build.mesh.faces) {
    size_t index[3];
    bool inside = true;
    for (int c = 0; c < 3; ++c) {
      // A missing corner is mapped to count so that the inside test rejects the whole face.
      index[c] = face.corners[c] != nullptr ? static_cast<size_t>(face.corners[c] - base) : count;
      inside = inside && index[c] < count;
    }
    if (!inside) continue;
    // As updateFaceNormal computes it.
    const Vec3 p0 = build.unturnedOffsets[index[0]];
    const Vec3 raw = cross(p0 - build.unturnedOffsets[index[1]], p0 - build.unturnedOffsets[index[2]]);
    const float len = length(raw);
    // Written as a negation so that a NaN length skips the face just as zero does.
    if (!(len > 0.0f)) continue;
    const Vec3 normal = raw * (1.0f / len);
    if (!isFinite(normal)) continue;
    for (size_t i : index) normals[i] = normal;
  }
  return normals;
}

Groom carryGroomByPosition(const GroomBuild& from, const Groom& groom, const GroomBuild& to) {
  Groom carried = plainGroom(to.unturnedOffsets.size());
  // A groom not sized to the old build cannot be matched to its vertices, so every vertex of the
  // new one stays plain.
  if (groom.vertices.size() != from.unturnedOffsets.size()) return carried;
  std::unordered_map<PositionKey, std::vector<uint32_t>, PositionHash> atPosition;
  for (uint32_t i = 0; i < from.unturnedOffsets.size(); ++i) atPosition[keyOf(from.unturnedOffsets[i])].push_back(i);
  const std::vector<Frame> fromFrames = unturnedFrames(from);
  const std::vector<Frame> toFrames = unturnedFrames(to);
  for (size_t i = 0; i < carried.vertices.size(); ++i) {
    const auto found = atPosition.find(keyOf(to.unturnedOffsets[i]));
    if (found == atPosition.end()) continue;
    GroomVertex mean{0.0f, 0.0f, 0.0f, 0.0f};
    Vec3 comb{};  // on the surface, its length the strength
    for (uint32_t j : found->second) {
      const GroomVertex& g = groom.vertices[j];
      const Frame& f = fromFrames[j];
      mean.length += g.length;
      mean.density += g.density;
      // Each comb becomes a 3D vector on the old surface; averaging these rather than raw (combU,
      // combV) pairs copes with corners whose frames differ, and two opposite combs of equal
      // strength cancel to zero.
      comb += f.tangent * g.combU + cross(f.normal, f.tangent) * g.combV;
    }
    const float share = 1.0f / static_cast<float>(found->second.size());
    mean.length *= share;
    mean.density *= share;
    comb = comb * share;
    const Frame& f = toFrames[i];
    mean.combU = dot(comb, f.tangent);
    // Projecting onto the new frame drops any part of the mean that does not lie in the new
    // surface.
    mean.combV = dot(comb, cross(f.normal, f.tangent));
    carried.vertices[i] = clampGroomVertex(mean);
  }
  return carried;
}
