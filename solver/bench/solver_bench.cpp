// Speed of one solver step (the eight passes) on a system of the full
// 48,000 nodes, built from a flat grid mesh of 24,000 vertices and kept in
// motion so the passes see real numbers.
#include <benchmark/benchmark.h>

#include "solver/springbuilder.h"
#include "solver/springsolver.h"
#include "solver/tests/gridmesh.h"

namespace {

std::unique_ptr<SpringSolver> fullSizeSolver() {
  auto mesh = makeGridFurMesh(160, 150);
  SpringSystemBuild built = buildSpringSystemFromMesh(*mesh);
  if (!built.system) return nullptr;
  SpringSystem& s = *built.system;
  for (int i = 1; i < s.nodeCount; i += 2) s.nodes[i]->velocity = {0.05 * (i % 7), 0.0, -0.1};
  return makeSpringSolver(std::move(built.system));
}

void BM_SolverStep(benchmark::State& state) {
  auto solver = fullSizeSolver();
  if (!solver) {
    state.SkipWithError("could not build the spring system");
    return;
  }
  for (auto _ : state) {
    runSolverSteps(*solver);
    benchmark::DoNotOptimize(solver->system->nodes[1]->position);
  }
  state.counters["nodes"] = solver->system->nodeCount;
  state.counters["springs"] = solver->system->springCount;
  state.SetItemsProcessed(state.iterations() * solver->system->nodeCount);
}
BENCHMARK(BM_SolverStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
