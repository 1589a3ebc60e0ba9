// Finding places on the posed fur mesh fast: a uniform grid over its faces
// (built again whenever the mesh has moved), the face a ray meets first,
// and the vertices within a sphere. Also a grid over fixed points for the
// nearest one (the mirror's partner vertex). Pure: no OpenGL.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "common/vec3.h"

struct FurMesh;

struct UniformGrid {
  Vec3 low;            // the grid's lowest corner
  float cell = 1.0f;   // cube cells of this side
  int32_t size[3] = {0, 0, 0};
  std::vector<uint32_t> cellStart;  // per cell (x fastest), its first entry of items; one more at the end
  std::vector<uint32_t> items;      // face (or point) indices, cell by cell
};

// The faces of the mesh (every face, its current positions) in cells of
// about one face per cell of the bounding box.
UniformGrid buildFaceGrid(const FurMesh& mesh);

// Points in cells of about one point per cell.
UniformGrid buildPointGrid(std::span<const Vec3> points);

struct SurfaceHit {
  uint32_t face = 0;
  float distance = 0.0f;  // along the ray, in units of its direction's length
  Vec3 point;
};

// The first face the ray origin + t dir (t >= 0) meets, either side.
std::optional<SurfaceHit> pickSurface(const UniformGrid& grid, const FurMesh& mesh, Vec3 origin, Vec3 dir);

// The vertices of faces in the grid within radius of centre, each once (in
// no set order). seen is scratch space sized to the vertex count by the call.
void verticesWithin(const UniformGrid& grid, const FurMesh& mesh, Vec3 centre, float radius,
                    std::vector<uint32_t>& out, std::vector<uint8_t>& seen);

// The point nearest to p within maxDistance, or nothing.
std::optional<uint32_t> nearestPoint(const UniformGrid& grid, std::span<const Vec3> points, Vec3 p,
                                     float maxDistance);
