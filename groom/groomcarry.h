// Carrying a groom to another build of the same model (shared vertices or
// separate corners): each vertex of the new build takes the groom of the
// old build's vertices at its position, the comb turned into its own
// surface frame. Pure.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "common/vec3.h"
#include "groom/groom.h"

struct FurMesh;

// One build as the carry reads it: its faces, each vertex's offset from the
// centre before any turn, and its frame neighbours (groomFrameNeighbours).
struct GroomBuild {
  const FurMesh& mesh;
  std::span<const Vec3> unturnedOffsets;
  std::span<const uint32_t> neighbours;
};

// Per vertex the normal its frame uses (the last face using it sets it, as
// the frame does), from the unturned offsets: both builds in one pose
// whatever turns the old one took.
std::vector<Vec3> unturnedGroomNormals(const GroomBuild& build);

// The groom for `to`: where old vertices stand at a vertex's position
// (exactly), it takes the mean of their length and density, and the mean of
// their combs as directions on the surface, laid into its own frame. A
// vertex without one stays plain.
Groom carryGroomByPosition(const GroomBuild& from, const Groom& groom, const GroomBuild& to);
