// The eight passes of one solver step. Each is a linear walk over the node
// or spring table; free nodes are the odd positions.
#include "solver/springsolver.h"

#include <utility>

namespace {

// The velocity loses this factor at the end of every step.
constexpr double kVelocityDamping = 1.1;

// Visits every position from 0 to the usable count, anchors included, because springs write into
// both of their ends.
template <typename F>
void forEachNode(SpringSystem& system, F&& f) {
  const int32_t n = usableNodeCount(system);
  for (int32_t i = 0; i < n; ++i) f(*system.nodes[i]);
}

// Visits only the odd positions, which are the moving tips. With a usable count of 12 it calls f
// on 1, 3, 5, 7, 9 and 11.
template <typename F>
void forEachFreeNode(SpringSystem& system, F&& f) {
  const int32_t n = usableNodeCount(system);
  for (int32_t i = 1; i < n; i += 2) f(*system.nodes[i]);
}

template <typename F>
void forEachSpring(SpringSystem& system, F&& f) {
  const int32_t n = usableSpringCount(system);
  for (int32_t i = 0; i < n; ++i) f(*system.springs[i]);
}

}  // namespace

// The raw pointer is taken before the move, and the SpringSystem object itself does not move, so
// system still points at what ownedSystem holds. A null input leaves system null, and every pass
// then returns at once.
std::unique_ptr<SpringSolver> makeSpringSolver(std::unique_ptr<SpringSystem> system) {
  auto solver = std::make_unique<SpringSolver>();
  solver->system = system.get();
  solver->ownedSystem = std::move(system);
  return solver;
}

// Must run first. The later passes subtract into stiffness and add into rhs, so without this reset
// they would carry over the previous step's sums.
void clearNodeAccumulators(SpringSolver& solver) {
  if (!solver.system) return;
  forEachNode(*solver.system, [](SpringNode& node) {
    clearMat3(*node.stiffness);
    node.rhs = {};
  });
}

void assembleStiffness(SpringSolver& solver) {
  if (!solver.system) return;
  SpringSystem& system = *solver.system;
  // Worked example with a root spring at rest: k = 200, L = l = 0.1 and d = (0, 0, 0.1). Then
  // along = 200 / 0.01 = 20000 and across = 0, so diag = (0, 0, 200). Stretching the spring makes
  // across positive.
  forEachSpring(system, [](Spring& s) {
    const Vec3d d = s.second->position - s.first->position;
    const double l = length(d);
    Vec3d diag;  // a zero-length spring has no direction and adds no stiffness
    if (l > 0.0) {
      const double k = s.stiffness;
      const double L = s.restLength;
      const double along = k * (L / l) / (l * l);
      const double across = k * (l - L) / l;
      diag = scaleEach(d, d) * along + Vec3d{across, across, across};
    }
    setDiagonal(*s.jacobian, diag);
    subtractMat3(*s.first->stiffness, *s.jacobian);
    subtractMat3(*s.second->stiffness, *s.jacobian);
  });
  // Added after all springs are in. With the default settings, c·h = 0.05 / 60 ≈ 0.00083 per axis.
  const double ch = system.damping * system.timeStep;
  forEachFreeNode(system, [ch](SpringNode& node) {
    setDiagonal(*node.stiffness, diagonalOf(*node.stiffness) + Vec3d{ch, ch, ch});
  });
}

void buildNodeMatrices(SpringSolver& solver) {
  if (!solver.system) return;
  SpringSystem& system = *solver.system;
  const double h = system.timeStep;
  const double c = system.damping;
  // The diagonal is mass + linkCount·h·c − h²·stiffness. A default tip with one spring has base
  // 0.01 + 0.05 / 60 ≈ 0.01083. Because the Jacobians were subtracted from stiffness, a positive
  // Jacobian raises this diagonal.
  forEachFreeNode(system, [h, c](SpringNode& node) {
    const double base = node.mass + node.linkCount * h * c;
    const Vec3d k = diagonalOf(*node.stiffness);
    setDiagonal(*node.systemMatrix,
                Vec3d{base, base, base} - k * (h * h));
    *node.inverseDiagonal = *node.systemMatrix;
    invertDiagonal(*node.inverseDiagonal);
  });
}

void computeSpringForces(SpringSolver& solver) {
  if (!solver.system) return;
  // e is the rest length minus the current length, so at rest e = 0, the gain is 1 and the force
  // is zero. For e = −0.02 the gain is 1.02² = 1.0404.
  forEachSpring(*solver.system, [](Spring& s) {
    const Vec3d ab = s.first->position - s.second->position;
    const double e = s.restLength - length(ab);  // negative when stretched
    const double grow = (e < 0.0 ? -e : e) + 1.0;
    s.gain = grow * grow;
    // Not normalised on purpose: the force grows with e, with l and with the gain.
    s.force = ab * (e * s.stiffness * s.gain);
    const Vec3d half = s.force / 2.0;
    s.first->force += half;
    s.second->force -= half;
  });
}

void buildRightHandSides(SpringSolver& solver) {
  if (!solver.system) return;
  SpringSystem& system = *solver.system;
  const double h = system.timeStep;
  const double h2 = h * h;
  forEachSpring(system, [h2](Spring& s) {
    const Vec3d j = diagonalOf(*s.jacobian);
    SpringNode& a = *s.first;
    SpringNode& b = *s.second;
    b.rhs += scaleEach(j, a.velocity - b.velocity) * h2;
    a.rhs += scaleEach(j, b.velocity - a.velocity) * h2;
  });
  // Runs only after every spring term is in, and then turns rhs into the first estimate of the
  // velocity change.
  forEachFreeNode(system, [h](SpringNode& node) {
    node.rhs += node.force * h;
    node.force = {};
    node.rhs = scaleEach(diagonalOf(*node.inverseDiagonal), node.rhs);
  });
}

void jacobiIteration(SpringSolver& solver) {
  if (!solver.system) return;
  const double h = solver.system->timeStep;
  // Reads the neighbours' rhs, which pass 5 has finished, and writes only deltaV, so the order in
  // which nodes are visited cannot change the result.
  forEachFreeNode(*solver.system, [h](SpringNode& node) {
    Vec3d sum;
    for (const SpringLink* link = node.links; link; link = link->next) {
      const Spring& s = *link->spring;
      sum += scaleEach(diagonalOf(*s.jacobian), s.second->rhs);
    }
    const Vec3d inv = diagonalOf(*node.inverseDiagonal);
    node.deltaV = scaleEach(inv * h, sum * h) + node.rhs;
  });
}

void applyVelocityChange(SpringSolver& solver) {
  if (!solver.system) return;
  forEachFreeNode(*solver.system, [](SpringNode& node) { node.velocity += node.deltaV; });
}

void integratePositions(SpringSolver& solver) {
  if (!solver.system) return;
  const double h = solver.system->timeStep;
  forEachFreeNode(*solver.system, [h](SpringNode& node) {
    node.position += node.velocity * h;
    // After the position update, so the damping shows in the next step.
    node.velocity = node.velocity / kVelocityDamping;
  });
}

// The order matters: stiffness before the node matrices, forces before the right-hand sides, and
// every right-hand side before the Jacobi pass reads its neighbours.
void runSolverSteps(SpringSolver& solver) {
  clearNodeAccumulators(solver);
  assembleStiffness(solver);
  buildNodeMatrices(solver);
  computeSpringForces(solver);
  buildRightHandSides(solver);
  jacobiIteration(solver);
  applyVelocityChange(solver);
  integratePositions(solver);
}
