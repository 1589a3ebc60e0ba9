// The mass-spring solver driving the hair tips, furview's alternative to the
// per-vertex hair step: a spring system built from the fur mesh (a root and
// a tip node per vertex), whose roots follow the mesh every frame while the
// tips trail, swing and are pulled back towards the vertex normals; the hair
// directions point from root to tip. Pure: no OpenGL.
#pragma once

#include <memory>
#include <string>

#include "common/furpreset.h"
#include "solver/springbuilder.h"
#include "solver/springsolver.h"

struct FurMesh;

// The spring system's values for driving hair: soft springs between the
// tips, so that neighbours bent by different amounts do not squash them.
inline constexpr SpringBuildSettings kSolverDriveBuild{.tipStiffness = 20.0};

struct SolverDrive {
  std::unique_ptr<SpringSolver> solver;
  SpringBuildSettings build;
  // Force on a tip per unit of the spring constant and of its distance from
  // rest: strong enough to hold its own against the tip-to-tip springs.
  double pull = 5.0;
  // The farthest a tip strays from its rest, as a share of the hair length:
  // beyond about half of it, tips pulled back through their roots squash
  // their springs and the solver's step is no longer stable.
  double maxLagShare = 0.5;
};

struct SolverDriveBuild {
  std::unique_ptr<SolverDrive> drive;  // empty when the mesh was refused
  std::string error;                   // why: the spring builder's words
};

// The system of the mesh as it stands (at rest). Refused above
// kMaxSpringVertices vertices, among the builder's other refusals.
SolverDriveBuild buildSolverDrive(const FurMesh& mesh, const SpringBuildSettings& build = kSolverDriveBuild);

// Why the solver cannot drive a mesh of this many vertices, or "" when it can.
std::string solverUnavailableReason(size_t vertexCount);

// One frame: every root is put where its vertex is (a tip left further than
// maxLagShare of the hair length from its rest trails at that distance),
// each tip is pulled towards its rest, root + normal * hair length (the
// mesh's rest direction instead of the normal when it has them), with the
// dynamics' spring constant, gravity (when on) and the vertex's pending
// force (the key pushes, used up here) act on it as on a hair in the hair
// step, the solver takes one step, the tips keep the dynamics' damping share
// of their velocity, and each vertex's hair direction becomes the unit
// vector from its root to its tip.
void stepSolverDrive(SolverDrive& drive, FurMesh& mesh, const FurDynamics& dynamics);
