// A flat fur mesh for solver tests and the benchmark: a grid of vertices in
// the z = 0 plane, hairs along +z, two triangles per cell.
#pragma once

#include <memory>

#include "furmesh/furmesh.h"

inline std::unique_ptr<FurMesh> makeGridFurMesh(int columns, int rows, float spacing = 0.05f) {
  auto mesh = std::make_unique<FurMesh>();
  mesh->vertices.resize(static_cast<size_t>(columns) * rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      FurVertex& v = mesh->vertices[static_cast<size_t>(r) * columns + c];
      v.position = {c * spacing, r * spacing, 0.0f};
      v.normal = {0.0f, 0.0f, 1.0f};
      v.hairDir = {0.0f, 0.0f, 1.0f};
      v.index = r * columns + c;
    }
  auto at = [&](int c, int r) { return &mesh->vertices[static_cast<size_t>(r) * columns + c]; };
  for (int r = 0; r + 1 < rows; ++r)
    for (int c = 0; c + 1 < columns; ++c) {
      FurFace lower;
      lower.corners[0] = at(c, r);
      lower.corners[1] = at(c + 1, r);
      lower.corners[2] = at(c + 1, r + 1);
      mesh->faces.push_back(lower);
      FurFace upper;
      upper.corners[0] = at(c, r);
      upper.corners[1] = at(c + 1, r + 1);
      upper.corners[2] = at(c, r + 1);
      mesh->faces.push_back(upper);
    }
  return mesh;
}
