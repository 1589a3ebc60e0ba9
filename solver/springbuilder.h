// Builds a spring system from a fur mesh: every vertex gives an anchor node
// at its root (even position) and a free node at its hair tip (the next, odd
// position), a spring from root to tip, and springs between the tips of
// vertices that share a mesh edge. The system starts at rest: every rest
// length is the spring's length in the mesh as given.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "solver/springsystem.h"

struct FurMesh;

// The defaults bring a system whose tips were pushed by up to a quarter of
// their spacing back to rest without overshoot (see the tests). Much larger
// kicks can drive a tip into a neighbour: a strongly compressed spring adds a
// negative term to the node's system-matrix diagonal, and near the point
// where that diagonal changes sign the step is no longer stable.
struct SpringBuildSettings {
  double hairLength = 0.1;       // root-to-tip distance along hairDir
  double nodeMass = 0.01;
  double rootStiffness = 200.0;  // root-to-tip springs
  double tipStiffness = 200.0;   // tip-to-tip springs (per mesh edge)
  double timeStep = 1.0 / 60.0;  // h
  double damping = 0.05;         // c
};

struct SpringSystemBuild {
  std::unique_ptr<SpringSystem> system;  // empty when the mesh was refused
  std::string error;                     // why, when refused
};

inline constexpr int32_t kMaxSpringVertices = kMaxSpringNodes / 2;

// Refuses (with a message naming the problem) an empty mesh, one with more
// vertices than the node table holds, a face corner that does not point into
// the mesh's vertex array, non-finite positions or hair directions, and
// settings that are not finite or have a time step, mass or hair length that
// is not positive.
SpringSystemBuild buildSpringSystemFromMesh(const FurMesh& mesh,
                                            const SpringBuildSettings& settings = {});
