// The mass-spring solver driving the hair tips, furview's alternative to the
// per-vertex hair step: a spring system built from the fur mesh (a root and
// a tip node per vertex), whose roots follow the mesh every frame while the
// tips trail, swing and are pulled back towards the vertex normals; the hair
// directions point from root to tip. Pure: no OpenGL.
#pragma once

#include <memory>
#include <string>

#include "solver/springbuilder.h"
#include "solver/springsolver.h"

struct FurMesh;
struct HairDynamics;

struct SolverDrive {
  std::unique_ptr<SpringSolver> solver;
  SpringBuildSettings build;
  float damping = 0.9f;  // velocity kept per step, as the hair step's damping
};

struct SolverDriveBuild {
  std::unique_ptr<SolverDrive> drive;  // empty when the mesh was refused
  std::string error;                   // why: the spring builder's words
};

// The system of the mesh as it stands (at rest). Refused above
// kMaxSpringVertices vertices, among the builder's other refusals.
SolverDriveBuild buildSolverDrive(const FurMesh& mesh);

// Why the solver cannot drive a mesh of this many vertices, or "" when it can.
std::string solverUnavailableReason(size_t vertexCount);

// One frame: every root is put where its vertex is, each tip is pulled
// towards root + normal * hair length with the dynamics' spring constant,
// gravity (when on) and the vertex's pending force (the key pushes, used up
// here) act on it, the solver takes one step, and each vertex's hair
// direction becomes the unit vector from its root to its tip.
void stepSolverDrive(SolverDrive& drive, FurMesh& mesh, const HairDynamics& dynamics);
