// SpringSolver: advances a SpringSystem by one linearised backward-Euler step
// per frame, split into eight passes that must run in the order below. Each
// node's system matrix is reduced to its diagonal, neighbours are coupled by a
// single Jacobi iteration, positions follow explicitly and velocities are
// damped by 1/1.1 at the end. Anchors (even positions) are spring ends only;
// they are never solved and never move.
//
// Degenerate input stays finite: a spring of zero length has no direction, so
// it contributes a zero Jacobian (and its force, proportional to the zero
// difference of its ends, is zero too); a zero diagonal entry of a node's
// system matrix inverts to zero, so that axis gets no velocity change.
// A solver without a system does nothing.
#pragma once

#include <memory>

#include "solver/springsystem.h"

struct SpringSolver {
  SpringSystem* system = nullptr;
  // Set when the solver was made to own its system (makeSpringSolver).
  std::unique_ptr<SpringSystem> ownedSystem;
};

// A solver that owns and steps the given system.
std::unique_ptr<SpringSolver> makeSpringSolver(std::unique_ptr<SpringSystem> system);

void clearNodeAccumulators(SpringSolver& solver);  // 1
void assembleStiffness(SpringSolver& solver);      // 2
void buildNodeMatrices(SpringSolver& solver);      // 3
void computeSpringForces(SpringSolver& solver);    // 4
void buildRightHandSides(SpringSolver& solver);    // 5
void jacobiIteration(SpringSolver& solver);        // 6
void applyVelocityChange(SpringSolver& solver);    // 7
void integratePositions(SpringSolver& solver);     // 8

// The eight passes in their fixed order: one step of the system.
void runSolverSteps(SpringSolver& solver);
