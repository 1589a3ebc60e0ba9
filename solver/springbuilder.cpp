// Spring system from a fur mesh. Each mesh edge becomes a pair of opposed
// tip springs of half the constant: together they pull like one spring of the
// full constant, and each tip's list then names a spring whose second end is
// the other tip, which is where the Jacobi pass reads the neighbour.
#include "solver/springbuilder.h"

#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "furmesh/furmesh.h"

namespace {

Vec3d toDouble(Vec3 v) { return {v.x, v.y, v.z}; }

SpringSystemBuild refuse(std::string message) { return {nullptr, std::move(message)}; }

std::string settingsProblem(const SpringBuildSettings& s) {
  const double values[] = {s.hairLength, s.nodeMass, s.rootStiffness,
                           s.tipStiffness, s.timeStep, s.damping};
  for (double v : values)
    if (!std::isfinite(v)) return "spring settings must be finite numbers";
  if (s.timeStep <= 0.0) return "spring time step must be positive";
  if (s.nodeMass <= 0.0) return "spring node mass must be positive";
  if (s.hairLength <= 0.0) return "hair length must be positive";
  return {};
}

}  // namespace

SpringSystemBuild buildSpringSystemFromMesh(const FurMesh& mesh,
                                            const SpringBuildSettings& settings) {
  if (std::string problem = settingsProblem(settings); !problem.empty()) return refuse(problem);

  const size_t vertexCount = mesh.vertices.size();
  if (vertexCount == 0) return refuse("mesh has no vertices");
  if (vertexCount > static_cast<size_t>(kMaxSpringVertices))
    return refuse("mesh has " + std::to_string(vertexCount) +
                  " vertices; a spring system holds at most " +
                  std::to_string(kMaxSpringVertices) + " (" + std::to_string(kMaxSpringNodes) +
                  " nodes)");

  for (size_t i = 0; i < vertexCount; ++i) {
    const FurVertex& v = mesh.vertices[i];
    if (!isFinite(v.position) || !isFinite(v.hairDir))
      return refuse("vertex " + std::to_string(i) + " has a non-finite position or hair direction");
  }

  // Mesh edges as ordered vertex pairs, in face order, each once.
  const FurVertex* begin = mesh.vertices.data();
  std::vector<std::pair<int32_t, int32_t>> edges;
  std::set<std::pair<int32_t, int32_t>> seen;
  for (size_t f = 0; f < mesh.faces.size(); ++f) {
    int32_t corner[3];
    for (int c = 0; c < 3; ++c) {
      const FurVertex* p = mesh.faces[f].corners[c];
      // Compared as addresses so a stray pointer is caught, not dereferenced.
      const auto offset = reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(begin);
      if (!p || reinterpret_cast<uintptr_t>(p) < reinterpret_cast<uintptr_t>(begin) ||
          offset % sizeof(FurVertex) != 0 || offset / sizeof(FurVertex) >= vertexCount)
        return refuse("face " + std::to_string(f) + " has a corner outside the mesh's vertices");
      corner[c] = static_cast<int32_t>(offset / sizeof(FurVertex));
    }
    for (int c = 0; c < 3; ++c) {
      int32_t a = corner[c];
      int32_t b = corner[(c + 1) % 3];
      if (a == b) continue;  // a collapsed face side joins nothing
      if (a > b) std::swap(a, b);
      if (seen.insert({a, b}).second) edges.push_back({a, b});
    }
  }

  auto system = std::make_unique<SpringSystem>();
  system->timeStep = settings.timeStep;
  system->damping = settings.damping;

  for (const FurVertex& v : mesh.vertices) {
    const Vec3d root = toDouble(v.position);
    Vec3d dir = toDouble(v.hairDir);
    const double dirLength = length(dir);
    // A hair without a direction puts its tip on its root: a zero-length spring.
    if (dirLength > 0.0) dir = dir / dirLength;
    addSpringNode(*system, root, settings.nodeMass);
    addSpringNode(*system, root + dir * settings.hairLength, settings.nodeMass);
  }

  auto tip = [](int32_t vertex) { return 2 * vertex + 1; };
  auto restLength = [&](int32_t a, int32_t b) {
    return length(system->nodes[a]->position - system->nodes[b]->position);
  };

  for (int32_t v = 0; v < static_cast<int32_t>(vertexCount); ++v)
    addSpring(*system, 2 * v, tip(v), settings.rootStiffness, restLength(2 * v, tip(v)));

  const double half = settings.tipStiffness / 2.0;
  for (const auto& [a, b] : edges) {
    const double rest = restLength(tip(a), tip(b));
    addSpring(*system, tip(a), tip(b), half, rest);
    addSpring(*system, tip(b), tip(a), half, rest);
  }

  return {std::move(system), {}};
}
