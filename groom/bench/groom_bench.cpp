// Benchmarks of painting on a 200,000-triangle ball: the face grid built
// again after the model moved, one pick through it, one brush dab over
// about 10,000 vertices (with their channels updated), and the frame's
// vertex records filled plain and groomed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "furmesh/furmesh.h"
#include "groom/groombrush.h"
#include "groom/groompick.h"
#include "render/furgeometry.h"

namespace {

// A latitude-longitude ball of 2 x slices x (stacks - 1) triangles, radius 1.
std::unique_ptr<FurMesh> ball(int slices, int stacks) {
  // Builds stacks + 1 rings of slices vertices each, ring r at polar angle pi * r / stacks, so
  // ring 0 and ring stacks sit at the two poles with all their vertices at one point; on a
  // radius-1 ball the position is already the unit normal, and the hair starts along it.
  auto mesh = std::make_unique<FurMesh>();
  mesh->vertices.resize(static_cast<size_t>(slices) * static_cast<size_t>(stacks + 1));
  for (int r = 0; r <= stacks; ++r) {
    const float theta = static_cast<float>(M_PI) * static_cast<float>(r) / static_cast<float>(stacks);
    for (int s = 0; s < slices; ++s) {
      const float phi = 2.0f * static_cast<float>(M_PI) * static_cast<float>(s) / static_cast<float>(slices);
      FurVertex& v = mesh->vertices[static_cast<size_t>(r * slices + s)];
      v.position = Vec3{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
      v.normal = v.position;
      v.hairDir = v.normal;
    }
  }
  // Each quad between rings r and r + 1 splits into (a, c, b) and (b, c, d); the modulo wraps b
  // back to slice 0, so the seam closes.
  for (int r = 0; r < stacks; ++r) {
    for (int s = 0; s < slices; ++s) {
      const int a = r * slices + s, b = r * slices + (s + 1) % slices;
      const int c = a + slices, d = b + slices;
      for (const auto& corners : {std::array<int, 3>{a, c, b}, std::array<int, 3>{b, c, d}}) {
        // On the top ring a and b coincide at the pole, and on the last ring c and d do, so these
        // triangles have no area and are skipped: 2 x slices x stacks - 2 x slices faces remain.
        if (r == 0 && corners[0] == a && corners[2] == b) continue;  // the pole's slivers
        if (r == stacks - 1 && corners[1] == c && corners[2] == d) continue;
        FurFace face;
        // The corners point into mesh->vertices, which was sized once above; growing it afterwards
        // would reallocate and leave these pointers dangling.
        for (int k = 0; k < 3; ++k) face.corners[k] = &mesh->vertices[static_cast<size_t>(corners[k])];
        mesh->faces.push_back(face);
      }
    }
  }
  return mesh;
}

// Members are built in declaration order, and each later one reads the mesh. ball(400, 251) gives
// 2 x 400 x 250 = 200,000 faces over 400 x 252 = 100,800 vertices.
struct Scene {
  std::unique_ptr<FurMesh> mesh = ball(400, 251);
  Groom groom = plainGroom(mesh->vertices.size());
  std::vector<uint32_t> neighbours = groomFrameNeighbours(*mesh);
  UniformGrid grid = buildFaceGrid(*mesh);
};

// Built once on first use and shared by every benchmark, so channels and groom values one
// benchmark leaves behind carry into the next.
Scene& scene() {
  static Scene s;
  return s;
}

void BM_FaceGridBuild(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) benchmark::DoNotOptimize(buildFaceGrid(*s.mesh));
  state.counters["faces"] = static_cast<double>(s.mesh->faces.size());
}
BENCHMARK(BM_FaceGridBuild)->Unit(benchmark::kMillisecond);

// A ray from z = 5 straight down -z; x sweeps -0.5 to about 0.5 in steps of 0.001 and wraps, so
// each pick walks different grid cells while still hitting the ball.
void BM_Pick(benchmark::State& state) {
  Scene& s = scene();
  float x = -0.5f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pickSurface(s.grid, *s.mesh, Vec3{x, 0.2f, 5.0f}, Vec3{0, 0, -1}));
    x = x > 0.5f ? -0.5f : x + 0.001f;
  }
}
BENCHMARK(BM_Pick)->Unit(benchmark::kMicrosecond);

// A brush of radius 0.78 on the unit ball holds about 10,000 of its vertices.
void BM_DabOver10kVertices(benchmark::State& state) {
  Scene& s = scene();
  // The plain groom empties the channels; they are then filled by hand so that applyGroomVertices
  // below updates only the dabbed vertices instead of putting on the whole groom.
  applyGroomToMesh(*s.mesh, s.groom, s.neighbours);
  s.mesh->hairLength.assign(s.mesh->vertices.size(), 1.0f);
  s.mesh->hairDensity.assign(s.mesh->vertices.size(), 1.0f);
  s.mesh->hairRest.assign(s.mesh->vertices.size(), Vec3{0, 1, 0});
  const GroomBrush brush{static_cast<GroomTool>(state.range(0)), 0.78f, 0.5f};
  std::vector<uint32_t> under;
  std::vector<uint8_t> seen;
  GroomStroke stroke;
  size_t vertices = 0;
  float x = -0.3f;
  for (auto _ : state) {
    // x squared plus z squared is 1, so every centre lies on the ball's surface; x sweeps -0.3 to
    // 0.3 in steps of 0.01.
    const Vec3 centre{x, 0.0f, std::sqrt(1.0f - x * x)};
    verticesWithin(s.grid, *s.mesh, centre, brush.radius, under, seen);
    // One stroke record spans every iteration, so each vertex is noted once, while lengths keep
    // building up until the clamp holds them.
    applyBrushDab(s.groom, *s.mesh, s.neighbours, under, brush, centre, Vec3{1, 0, 0}, stroke);
    applyGroomVertices(*s.mesh, s.groom, s.neighbours, under);
    vertices = under.size();
    x = x > 0.3f ? -0.3f : x + 0.01f;
  }
  // The count of the last dab only.
  state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_DabOver10kVertices)
    ->Arg(static_cast<int>(GroomTool::longer))
    ->Arg(static_cast<int>(GroomTool::comb))
    ->Arg(static_cast<int>(GroomTool::smooth))
    ->Unit(benchmark::kMillisecond);

void BM_FillRecords(benchmark::State& state) {
  Scene& s = scene();
  // Arg 0 empties the length and density channels for the plain fill; Arg 1 gives every vertex one
  // length and density for the groomed fill.
  if (state.range(0) == 0) {
    s.mesh->hairLength.clear();
    s.mesh->hairDensity.clear();
  } else {
    s.mesh->hairLength.assign(s.mesh->vertices.size(), 1.5f);
    s.mesh->hairDensity.assign(s.mesh->vertices.size(), 0.5f);
  }
  FurGeometry geometry;
  for (auto _ : state) fillFurGeometry(geometry, *s.mesh);
}
BENCHMARK(BM_FillRecords)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
