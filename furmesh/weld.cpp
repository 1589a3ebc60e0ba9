// Welded hair: positions grouped through meshoptimizer's vertex remap, and
// the hair step run once per group.
#include "furmesh/weld.h"

#include <meshoptimizer.h>

#include <cstddef>
#include <limits>

PositionWeld weldPositions(const FurMesh& mesh) {
  PositionWeld weld;
  const size_t count = mesh.vertices.size();
  if (count == 0) return weld;
  std::vector<float> positions(count * 3);
  for (size_t i = 0; i < count; ++i) {
    // +0 and -0 are one position; the remap compares bytes.
    positions[i * 3 + 0] = mesh.vertices[i].position.x + 0.0f;
    positions[i * 3 + 1] = mesh.vertices[i].position.y + 0.0f;
    positions[i * 3 + 2] = mesh.vertices[i].position.z + 0.0f;
  }
  std::vector<unsigned int> remap(count);
  const size_t unique =
      meshopt_generateVertexRemap(remap.data(), nullptr, count, positions.data(), count, sizeof(float) * 3);
  if (unique == count) return weld;

  constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
  std::vector<uint32_t> first(unique, kNone);
  weld.leader.resize(count);
  for (size_t i = 0; i < count; ++i) {
    uint32_t& leader = first[remap[i]];
    if (leader == kNone) leader = static_cast<uint32_t>(i);
    weld.leader[i] = leader;
    if (leader != i) weld.followers.push_back(static_cast<uint32_t>(i));
  }
  std::vector<bool> leads(count, false);
  for (uint32_t follower : weld.followers) leads[weld.leader[follower]] = true;
  for (size_t i = 0; i < count; ++i) {
    if (leads[i]) weld.groupLeaders.push_back(static_cast<uint32_t>(i));
  }
  return weld;
}

namespace {

// Runs hairStep with each group's normals, rest directions and pushes
// gathered in its leader; afterwards every follower holds its leader's hair
// and each vertex its own normal and rest again. Without a weld that fits
// the mesh, hairStep runs over the vertices as they are.
template <typename HairStep>
void withGroupsInLeaders(HairDynamics& dynamics, const PositionWeld& weld, std::vector<Vec3>& normals,
                         HairStep hairStep) {
  if (dynamics.mesh == nullptr) return;
  std::vector<FurVertex>& vertices = dynamics.mesh->vertices;
  if (weld.empty() || weld.leader.size() != vertices.size()) {
    hairStep(dynamics);
    return;
  }
  normals.resize(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) normals[i] = vertices[i].normal;
  // A groomed mesh's group springs toward its mean rest direction instead;
  // the leader's slot holds it for the step.
  std::vector<Vec3>& rest = dynamics.mesh->hairRest;
  const bool groomed = rest.size() == vertices.size();
  std::vector<Vec3> ownRest;
  if (groomed) ownRest = rest;
  // The group's sum of normals and of pushes gathers in its leader.
  for (uint32_t follower : weld.followers) {
    FurVertex& leader = vertices[weld.leader[follower]];
    leader.normal += normals[follower];
    if (groomed) rest[weld.leader[follower]] += ownRest[follower];
    leader.force += vertices[follower].force;
    vertices[follower].force = Vec3{};
  }
  for (uint32_t index : weld.groupLeaders) {
    FurVertex& leader = vertices[index];
    const float len = length(leader.normal);
    // Opposite normals (a sheet seen from both sides) cancel: the leader's
    // own stands then.
    leader.normal = len > 1e-6f ? leader.normal * (1.0f / len) : normals[index];
    if (groomed) {
      const float restLen = length(rest[index]);
      rest[index] = restLen > 1e-6f ? rest[index] * (1.0f / restLen) : ownRest[index];
    }
  }
  hairStep(dynamics);
  if (groomed) rest.swap(ownRest);
  for (uint32_t follower : weld.followers) {
    const FurVertex& leader = vertices[weld.leader[follower]];
    FurVertex& vertex = vertices[follower];
    vertex.hairDir = leader.hairDir;
    vertex.velocity = leader.velocity;
    vertex.stepDir = leader.stepDir;
    vertex.tangentForce = leader.tangentForce;
  }
  for (size_t i = 0; i < vertices.size(); ++i) vertices[i].normal = normals[i];
}

}  // namespace

void stepWeldedHair(HairDynamics& dynamics, const FurDynamics& motion, const PositionWeld& weld,
                    std::vector<Vec3>& normals) {
  withGroupsInLeaders(dynamics, weld, normals, [&motion](HairDynamics& d) { stepHair(d, motion); });
}

void settleWeldedHair(HairDynamics& dynamics, const FurDynamics& motion, const PositionWeld& weld,
                      std::vector<Vec3>& normals) {
  withGroupsInLeaders(dynamics, weld, normals, [&motion](HairDynamics& d) { settleHairAtRest(d, motion); });
}
