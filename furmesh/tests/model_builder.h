// Test helpers: small ObjModel records built in memory (no files), shaped as
// the reader leaves them after centring and facet normals.
#pragma once

#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "model/objmodel.h"

namespace furtest {

// A model with no vertices, normals or triangles yet; arrays are 1-based.
inline ObjModel emptyModel() {
  ObjModel model;
  model.vertices.push_back(Vec3{});
  return model;
}

// Returns the 1-based index of the new vertex.
inline int addVertex(ObjModel& model, Vec3 position) {
  model.vertices.push_back(position);
  return static_cast<int>(++model.vertexCount);
}

inline int addNormal(ObjModel& model, Vec3 normal) {
  if (model.normals.empty()) model.normals.push_back(Vec3{});
  model.normals.push_back(normal);
  return static_cast<int>(++model.normalCount);
}

// Returns the 0-based index of the new triangle. Normal indices 0 mean the
// face was written without normals.
inline uint32_t addTriangle(ObjModel& model, int v0, int v1, int v2, int n0 = 0, int n1 = 0, int n2 = 0) {
  ObjTriangle triangle;
  triangle.vertexIndices[0] = v0;
  triangle.vertexIndices[1] = v1;
  triangle.vertexIndices[2] = v2;
  triangle.normalIndices[0] = n0;
  triangle.normalIndices[1] = n1;
  triangle.normalIndices[2] = n2;
  model.triangles.push_back(triangle);
  return model.triangleCount++;
}

// Groups in list order (head first, as the reader keeps them: newest first).
inline void setGroups(ObjModel& model, std::initializer_list<ObjGroup> groups) {
  model.groups.clear();
  model.groups.insert_after(model.groups.before_begin(), groups.begin(), groups.end());
  model.groupCount = static_cast<uint32_t>(groups.size());
}

inline ObjGroup group(const std::string& name, std::vector<uint32_t> triangles, uint32_t material = 0) {
  ObjGroup g;
  g.name = name;
  g.triangleCount = static_cast<uint32_t>(triangles.size());
  g.triangleIndices = std::move(triangles);
  g.material = material;
  return g;
}

// All triangles in one "default" group.
inline void putAllInDefaultGroup(ObjModel& model) {
  std::vector<uint32_t> all;
  for (uint32_t i = 0; i < model.triangleCount; ++i) all.push_back(i);
  setGroups(model, {group("default", all)});
}

// Unit facet normal (P1 - P0) x (P2 - P0) per triangle, triangle i -> i + 1;
// zero for a triangle without area.
inline void giveFacetNormals(ObjModel& model) {
  model.facetNormals.assign(model.triangleCount + 1, Vec3{});
  model.facetNormalCount = model.triangleCount;
  for (uint32_t i = 0; i < model.triangleCount; ++i) {
    ObjTriangle& t = model.triangles[i];
    t.facetNormalIndex = static_cast<int32_t>(i + 1);
    const Vec3 p0 = model.vertices[t.vertexIndices[0]];
    const Vec3 n = cross(model.vertices[t.vertexIndices[1]] - p0, model.vertices[t.vertexIndices[2]] - p0);
    const float len = length(n);
    if (len > 0.0f) model.facetNormals[i + 1] = n * (1.0f / len);
  }
}

// A model as the reader leaves it: the vertices, the triangles (1-based
// vertex indices, written without normals) all in one "default" group, and
// facet normals.
inline ObjModel modelOf(std::initializer_list<Vec3> positions, std::initializer_list<std::array<int, 3>> triangles) {
  ObjModel model = emptyModel();
  for (Vec3 p : positions) addVertex(model, p);
  for (const auto& t : triangles) addTriangle(model, t[0], t[1], t[2]);
  putAllInDefaultGroup(model);
  giveFacetNormals(model);
  return model;
}

inline ObjMaterial material(const std::string& name, float r, float g, float b, float a, int furred) {
  ObjMaterial m;
  m.name = name;
  m.diffuse[0] = r;
  m.diffuse[1] = g;
  m.diffuse[2] = b;
  m.diffuse[3] = a;
  m.furred = furred;
  return m;
}

inline bool near(Vec3 a, Vec3 b, float tolerance) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
         std::fabs(a.z - b.z) <= tolerance;
}

}  // namespace furtest

#include <ostream>

// Readable Vec3 values in test failure messages.
inline void PrintTo(const Vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
