// Test helpers: small fur meshes made directly as records, and the motion
// part of a frame as the display callback runs it.
#pragma once

#include <array>
#include <vector>

#include "furmesh/furmesh.h"

namespace furtest {

// A mesh with the given vertex positions and faces (corner indices).
inline void makeMesh(FurMesh& mesh, const std::vector<Vec3>& positions, const std::vector<std::array<int, 3>>& faces) {
  mesh.vertices.assign(positions.size(), FurVertex{});
  for (size_t i = 0; i < positions.size(); ++i) mesh.vertices[i].position = positions[i];
  mesh.faces.clear();
  for (const auto& corners : faces) {
    FurFace face;
    for (int k = 0; k < 3; ++k) face.corners[k] = &mesh.vertices[corners[k]];
    mesh.faces.push_back(face);
  }
}

// Rotations, translation and face normals, in the order of a frame.
inline void moveMesh(FurMesh& mesh, float rotX, float rotY, float dx, float dz) {
  rotateMeshX(mesh, rotX);
  rotateMeshY(mesh, rotY);
  translateMesh(mesh, dx, 0.0f, dz);
  for (FurFace& face : mesh.faces) updateFaceNormal(face);
}

}  // namespace furtest
