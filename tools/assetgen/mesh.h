// Mesh: a model as the generator builds it before writing it as OBJ + MTL.
// Vertex k has position, normal and texture coordinate k (one index for all
// three), and belongs to one closed part of the model.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/assetgen/vec.h"

struct MeshMaterial {
  std::string name;
  std::array<float, 3> diffuse{0.8f, 0.8f, 0.8f};
  std::array<float, 3> ambient{0.2f, 0.2f, 0.2f};
  std::array<float, 3> specular{0.0f, 0.0f, 0.0f};
  float shininess = 0.0f;  // MTL Ns, 0..1000
  bool furred = false;
};

struct MeshGroup {
  std::string name;
  int material = 0;                           // index into Mesh::materials
  std::vector<std::array<int, 3>> triangles;  // 0-based vertex indices, counter-clockwise seen from outside
};

struct Mesh {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<std::array<float, 2>> texCoords;
  std::vector<int> part;  // closed part each vertex belongs to
  std::vector<MeshMaterial> materials;
  std::vector<MeshGroup> groups;  // written in this order
};

// Index of the group named name, appended (with the material) when new.
int groupIndex(Mesh& mesh, const std::string& name, int material);

// Smooth vertex normals: the area-weighted mean of the facet normals around
// each vertex. Parts share no vertices, so each part is smoothed on its own.
void computeSmoothNormals(Mesh& mesh);

// Moves the model so that the centre of its bounding box is the origin.
void centreMesh(Mesh& mesh);

// Reorders the vertices: position k of the file (k from 0) takes the next
// unused vertex, in build order, of part slotParts[k]; all other vertices
// follow in their build order. Triangles are renumbered to match.
void placeVerticesBySlot(Mesh& mesh, const std::vector<int>& slotParts);

size_t triangleCount(const Mesh& mesh);
