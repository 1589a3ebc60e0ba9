// Whether every number the solver keeps for a spring system is finite:
// positions, velocities, forces and the per-node and per-spring matrices.
#pragma once

#include <cmath>

#include "solver/springsystem.h"

inline bool allFinite(const SpringSystem& system) {
  for (int i = 0; i < system.nodeCount; ++i) {
    const SpringNode& n = *system.nodes[i];
    if (!isFinite(n.position) || !isFinite(n.velocity) || !isFinite(n.force) || !isFinite(n.rhs) ||
        !isFinite(n.deltaV))
      return false;
    for (const Mat3* m : {n.stiffness, n.systemMatrix, n.inverseDiagonal})
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
          if (!std::isfinite(m->m[r][c])) return false;
  }
  for (int i = 0; i < system.springCount; ++i) {
    const Spring& s = *system.springs[i];
    if (!isFinite(s.force) || !std::isfinite(s.gain) || !isFinite(diagonalOf(*s.jacobian))) return false;
  }
  return true;
}
