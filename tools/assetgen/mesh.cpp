// Operations on the generator's meshes: groups, smooth normals, centring and
// vertex reordering.
#include "tools/assetgen/mesh.h"

#include <algorithm>
#include <stdexcept>

// Finds the group by a linear scan of names. An existing group keeps the material it was created
// with, and the material argument is used only when a new group is appended: asking for "ground"
// with material 3, after it was made with 0, returns its index and leaves the material at 0.
int groupIndex(Mesh& mesh, const std::string& name, int material) {
  for (size_t i = 0; i < mesh.groups.size(); ++i) {
    if (mesh.groups[i].name == name) return static_cast<int>(i);
  }
  mesh.groups.push_back(MeshGroup{name, material, {}});
  return static_cast<int>(mesh.groups.size() - 1);
}

void computeSmoothNormals(Mesh& mesh) {
  std::vector<Vec3> sum(mesh.positions.size());
  for (const MeshGroup& g : mesh.groups) {
    for (const auto& t : g.triangles) {
      Vec3 a = mesh.positions[t[0]], b = mesh.positions[t[1]], c = mesh.positions[t[2]];
      Vec3 n = cross(b - a, c - a);  // length is twice the area: larger faces weigh more
      // Each corner of the facet gets the same unnormalised normal, so a vertex's total is
      // weighted by the areas of the faces around it.
      for (int k : t) sum[k] = sum[k] + n;
    }
  }
  // Resizing makes normals match positions one to one even when the mesh had none; the loop below
  // overwrites every entry.
  mesh.normals.resize(mesh.positions.size());
  for (size_t i = 0; i < sum.size(); ++i) mesh.normals[i] = normalized(sum[i]);
}

void centreMesh(Mesh& mesh) {
  if (mesh.positions.empty()) return;
  Vec3 lo = mesh.positions[0], hi = mesh.positions[0];
  for (Vec3 p : mesh.positions) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  // This is the middle of the extremes, not the mean of the vertices. For x spanning -1 to 3 the
  // centre is 1, and the model ends up spanning -2 to 2.
  Vec3 centre = (lo + hi) * 0.5f;
  for (Vec3& p : mesh.positions) p = p - centre;
}

void placeVerticesBySlot(Mesh& mesh, const std::vector<int>& slotParts) {
  size_t n = mesh.positions.size();
  std::vector<int> order;  // new position -> old index
  std::vector<bool> used(n, false);
  // Greedy choice: each slot takes the lowest-index unused vertex of its part. For parts {0,0,1,1}
  // and slotParts {1,0}, order becomes {2,0} and then gains the leftovers {1,3}.
  for (int wanted : slotParts) {
    size_t k = 0;
    while (k < n && (used[k] || mesh.part[k] != wanted)) ++k;
    if (k == n) throw std::runtime_error("placeVerticesBySlot: part has too few vertices");
    used[k] = true;
    order.push_back(static_cast<int>(k));
  }
  for (size_t k = 0; k < n; ++k) {
    if (!used[k]) order.push_back(static_cast<int>(k));
  }
  std::vector<int> newIndex(n);
  // This is the inverse of order, mapping an old index to its new position, so triangles can be
  // renumbered in place.
  for (size_t i = 0; i < n; ++i) newIndex[order[i]] = static_cast<int>(i);

  // Working on a copy keeps mesh readable while out is rewritten. texCoords and part must have as
  // many entries as positions.
  Mesh out = mesh;
  for (size_t i = 0; i < n; ++i) {
    out.positions[i] = mesh.positions[order[i]];
    out.texCoords[i] = mesh.texCoords[order[i]];
    out.part[i] = mesh.part[order[i]];
    if (!mesh.normals.empty()) out.normals[i] = mesh.normals[order[i]];
  }
  for (MeshGroup& g : out.groups) {
    for (auto& t : g.triangles) {
      for (int& k : t) k = newIndex[k];
    }
  }
  mesh = std::move(out);
}

size_t triangleCount(const Mesh& mesh) {
  size_t count = 0;
  for (const MeshGroup& g : mesh.groups) count += g.triangles.size();
  return count;
}
