// Surface simplification through meshoptimizer, one run of faces at a time
// over compact local positions (a run's cost follows its own size).
#include "furmesh/simplify.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/random.h"

namespace {

bool sameRun(const FurFace& a, const FurFace& b) { return a.groupIndex == b.groupIndex && a.furred == b.furred; }

uint32_t leaderOf(const PositionWeld& weld, uint32_t vertex) {
  return weld.leader.empty() ? vertex : weld.leader[vertex];
}

// Every face shows its own piece of the strand texture (its layout starts
// at its own offset), so a strand ends where it leaves its face: the pieces
// are as large as the faces. The side of a square of the faces' mean area,
// each face weighed by its area (as the window sees the fur: large faces
// cover more of it).
float meanFacePatch(const std::vector<FurFace>& faces) {
  double area = 0.0, squares = 0.0;
  for (const FurFace& face : faces) {
    if (!face.furred) continue;
    const double a = 0.5 * length(cross(face.corners[1]->position - face.corners[0]->position,
                                        face.corners[2]->position - face.corners[0]->position));
    area += a;
    squares += a * a;
  }
  return area > 0.0 ? static_cast<float>(std::sqrt(squares / area)) : 0.0f;
}

constexpr uint32_t kNotInRun = std::numeric_limits<uint32_t>::max();

// One run: its faces' welded positions numbered locally, simplified, and
// the kept local positions mapped back to the first vertex of the run at
// each. local holds kNotInRun per mesh vertex and is left so. False when
// the run keeps no face with area.
bool simplifyRun(const FurMesh& mesh, const PositionWeld& weld, size_t first, size_t end, size_t target, float maxError,
                 std::vector<uint32_t>& local, SurfaceSimplification& out) {
  const FurVertex* base = mesh.vertices.data();
  std::vector<uint32_t> representative;  // local index -> mesh vertex
  std::vector<float> positions;
  std::vector<unsigned int> indices;
  indices.reserve((end - first) * 3);
  for (size_t f = first; f < end; ++f) {
    for (const FurVertex* corner : mesh.faces[f].corners) {
      const uint32_t vertex = static_cast<uint32_t>(corner - base);
      uint32_t& at = local[leaderOf(weld, vertex)];
      if (at == kNotInRun) {
        at = static_cast<uint32_t>(representative.size());
        representative.push_back(vertex);
        positions.insert(positions.end(), {corner->position.x, corner->position.y, corner->position.z});
      }
      indices.push_back(at);
    }
  }
  for (uint32_t vertex : representative) local[leaderOf(weld, vertex)] = kNotInRun;
  std::vector<unsigned int> kept(indices.size());
  const size_t count =
      meshopt_simplify(kept.data(), indices.data(), indices.size(), positions.data(), representative.size(),
                       sizeof(float) * 3, target * 3, maxError, meshopt_SimplifyLockBorder, nullptr);
  kept.resize(count);
  // The simplifier leaves its faces in no spatial order; the shells' skin
  // test boxes consecutive faces together, and scattered faces make boxes
  // that nothing hides.
  std::vector<unsigned int> sorted(count);
  meshopt_spatialSortTriangles(sorted.data(), kept.data(), count, positions.data(), representative.size(),
                               sizeof(float) * 3);
  kept.swap(sorted);
  size_t keptFaces = 0;
  for (size_t i = 0; i < count; i += 3) {
    // A face whose corners share a welded position covers nothing.
    if (kept[i] == kept[i + 1] || kept[i + 1] == kept[i + 2] || kept[i] == kept[i + 2]) continue;
    ++keptFaces;
    for (size_t k = 0; k < 3; ++k) out.corners.push_back(representative[kept[i + k]]);
    out.sourceFaces.push_back(static_cast<uint32_t>(first));
  }
  return keptFaces > 0;
}

}  // namespace

SurfaceSimplification simplifySurface(const FurMesh& mesh, const PositionWeld& weld, size_t targetFaces,
                                      float maxError) {
  SurfaceSimplification out;
  const size_t faces = mesh.faces.size();
  if (faces == 0 || targetFaces >= faces) {
    out.problem = "nothing to simplify: a target of " + std::to_string(targetFaces) + " faces for " +
                  std::to_string(faces);
    return out;
  }
  if (!weld.leader.empty() && weld.leader.size() != mesh.vertices.size()) {
    out.problem = "the weld does not belong to this mesh";
    return out;
  }
  const double share = static_cast<double>(targetFaces) / static_cast<double>(faces);
  std::vector<uint32_t> local(mesh.vertices.size(), kNotInRun);  // welded position -> index in its run
  for (size_t first = 0; first < faces;) {
    size_t end = first + 1;
    while (end < faces && sameRun(mesh.faces[first], mesh.faces[end])) ++end;
    const size_t target = std::max<size_t>(1, static_cast<size_t>(std::lround(share * static_cast<double>(end - first))));
    if (!simplifyRun(mesh, weld, first, end, target, maxError, local, out)) {
      out = SurfaceSimplification{};
      out.problem = "simplifying left no faces of the run from face " + std::to_string(first);
      return out;
    }
    first = end;
  }
  return out;
}

void setShellFaces(FurMesh& mesh, const SurfaceSimplification& simplification, RandomSource& random) {
  clearShellFaces(mesh);
  if (!simplification.problem.empty()) return;
  const size_t faces = simplification.sourceFaces.size();
  mesh.shellFaces.resize(faces);
  mesh.shellFaceSources = simplification.sourceFaces;
  for (size_t f = 0; f < faces; ++f) {
    const FurFace& source = mesh.faces[simplification.sourceFaces[f]];
    FurFace& face = mesh.shellFaces[f];
    for (int k = 0; k < 3; ++k) face.corners[k] = &mesh.vertices[simplification.corners[f * 3 + k]];
    std::copy(std::begin(source.colour), std::end(source.colour), std::begin(face.colour));
    face.groupIndex = source.groupIndex;
    face.furred = source.furred;
    const Vec3 n = cross(face.corners[1]->position - face.corners[0]->position,
                         face.corners[2]->position - face.corners[0]->position);
    const float l = length(n);
    face.facetNormal = l > 0.0f ? n * (1.0f / l) : source.facetNormal;
  }
  computeFaceListTexCoords(mesh.shellFaces, mesh.texMode, random);
  mesh.shellPatchSize = meanFacePatch(mesh.faces);
}

void clearShellFaces(FurMesh& mesh) {
  mesh.shellFaces.clear();
  mesh.shellFaceSources.clear();
  mesh.shellPatchSize = 0.0f;
}

void refreshShellFaceFlags(FurMesh& mesh) {
  for (size_t f = 0; f < mesh.shellFaces.size(); ++f) mesh.shellFaces[f].furred = mesh.faces[mesh.shellFaceSources[f]].furred;
}
