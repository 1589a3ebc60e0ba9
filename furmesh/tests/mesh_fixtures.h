// Test helpers: small fur meshes made directly as records, and the motion
// part of a frame as the display callback runs it.
#pragma once

#include <initializer_list>

#include "furmesh/furmesh.h"

namespace furtest {

// A mesh with the given vertex positions and faces (corner indices).
inline void makeMesh(FurMesh& mesh, std::initializer_list<Vec3> positions,
                     std::initializer_list<std::initializer_list<int>> faces) {
  mesh.vertices.assign(positions.size(), FurVertex{});
  size_t i = 0;
  for (Vec3 p : positions) mesh.vertices[i++].position = p;
  mesh.faces.clear();
  for (const auto& corners : faces) {
    FurFace face;
    int k = 0;
    for (int index : corners) face.corners[k++] = &mesh.vertices[index];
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
