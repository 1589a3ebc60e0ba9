// Welded hair at seams: where a model repeats a position (patch borders,
// hard edges, texture seams) its fur vertices are separate, each with its
// own normal, and shells pushed out along separate hair directions split
// open along the seam. A weld groups the vertices of each position; the
// welded hair step gives every vertex of a group one hair, which springs
// toward the group's mean normal. The vertices keep their own normals for
// the skin. No OpenGL here.
#pragma once

#include <cstdint>
#include <vector>

#include "furmesh/furmesh.h"

struct PositionWeld {
  // Per vertex: the first vertex at the same position (itself when alone or
  // first). Empty when no two vertices share a position.
  std::vector<uint32_t> leader;
  // The vertices whose leader is another vertex, ascending, and the leaders
  // of groups of more than one vertex, ascending.
  std::vector<uint32_t> followers;
  std::vector<uint32_t> groupLeaders;

  bool empty() const { return followers.empty(); }
};

// Groups the mesh's vertices by exact position.
PositionWeld weldPositions(const FurMesh& mesh);

// One hair step (as stepHair) on a welded mesh: the pushes on any vertex of a
// group act on the group's hair, which springs toward the group's mean
// normal; afterwards every vertex of the group holds the same hair state.
// Each vertex keeps its own normal. normals is scratch space.
void stepWeldedHair(HairDynamics& dynamics, const FurDynamics& motion, const PositionWeld& weld,
                    std::vector<Vec3>& normals);

// settleHairAtRest on a welded mesh: each group's hair laid at the rest of
// its mean normal (or mean rest direction) as stepWeldedHair springs it.
void settleWeldedHair(HairDynamics& dynamics, const FurDynamics& motion, const PositionWeld& weld,
                      std::vector<Vec3>& normals);
