// Fin edges: the boundary of the mesh (edges used by exactly one face) and
// one fin per face corner pair whose two vertices lie on it.
//
// Edges are counted in a hash map keyed on the unordered vertex pair, so the
// search is linear in the number of faces; comparing every edge with every
// other one gives the same marks but takes billions of steps on a large model.
#include <unordered_map>

#include "furmesh/furmesh.h"

namespace {

// The three edges of a face, as corner pairs, in the order fins are made.
constexpr int kEdgeCorners[3][2] = {{0, 1}, {0, 2}, {1, 2}};

uint64_t edgeKey(int32_t a, int32_t b) {
  const uint32_t lo = static_cast<uint32_t>(a < b ? a : b);
  const uint32_t hi = static_cast<uint32_t>(a < b ? b : a);
  return (static_cast<uint64_t>(hi) << 32) | lo;
}

}  // namespace

void markBoundaryVertices(FurMesh& mesh) {
  for (size_t i = 0; i < mesh.vertices.size(); ++i) mesh.vertices[i].index = static_cast<int32_t>(i);

  std::unordered_map<uint64_t, uint32_t> uses;
  uses.reserve(mesh.faces.size() * 3);
  for (const FurFace& face : mesh.faces) {
    for (const auto& edge : kEdgeCorners) ++uses[edgeKey(face.corners[edge[0]]->index, face.corners[edge[1]]->index)];
  }

  for (const FurFace& face : mesh.faces) {
    for (const auto& edge : kEdgeCorners) {
      FurVertex* a = face.corners[edge[0]];
      FurVertex* b = face.corners[edge[1]];
      if (uses.at(edgeKey(a->index, b->index)) == 1) {
        a->onBoundary = true;
        b->onBoundary = true;
      }
    }
  }
}

void buildFinEdges(FurMesh& mesh) {
  markBoundaryVertices(mesh);
  for (const FurFace& face : mesh.faces) {
    for (const auto& edge : kEdgeCorners) {
      FurVertex* a = face.corners[edge[0]];
      FurVertex* b = face.corners[edge[1]];
      // The marks decide, not the edge itself: an interior edge between two
      // boundary vertices gets a fin too, one from each of its faces.
      if (!a->onBoundary || !b->onBoundary) continue;
      FinEdge fin;
      fin.end0 = a;
      fin.end1 = b;
      fin.bottomS0 = face.texCoords[edge[0]][0];
      fin.bottomS1 = face.texCoords[edge[1]][0];
      fin.topS0 = fin.bottomS0;
      fin.topS1 = fin.bottomS1;
      mesh.finEdges.push_back(fin);
    }
  }
}
