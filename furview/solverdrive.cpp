// The hair tips as the free nodes of a spring system.
#include "furview/solverdrive.h"

#include <cmath>

#include "furmesh/furmesh.h"

namespace {

Vec3d toDouble(Vec3 v) { return {v.x, v.y, v.z}; }

}  // namespace

SolverDriveBuild buildSolverDrive(const FurMesh& mesh) {
  SolverDriveBuild made;
  auto drive = std::make_unique<SolverDrive>();
  SpringSystemBuild system = buildSpringSystemFromMesh(mesh, drive->build);
  if (system.system == nullptr) {
    made.error = system.error;
    return made;
  }
  drive->solver = makeSpringSolver(std::move(system.system));
  made.drive = std::move(drive);
  return made;
}

std::string solverUnavailableReason(size_t vertexCount) {
  if (vertexCount <= static_cast<size_t>(kMaxSpringVertices)) return {};
  return "The spring solver holds at most " + std::to_string(kMaxSpringVertices) + " vertices; this mesh has " +
         std::to_string(vertexCount) + ".";
}

void stepSolverDrive(SolverDrive& drive, FurMesh& mesh, const HairDynamics& dynamics) {
  if (drive.solver == nullptr || drive.solver->system == nullptr) return;
  SpringSystem& system = *drive.solver->system;
  const size_t count = std::min(mesh.vertices.size(), static_cast<size_t>(usableNodeCount(system) / 2));
  // The hair step's forces act on a hair of mass kHairMass and unit length;
  // on a tip node of nodeMass at hairLength they give the same turn.
  const double length = drive.build.hairLength;
  const double scale = drive.build.nodeMass / kHairMass;
  const Vec3d gravity = dynamics.gravityOn ? toDouble(dynamics.gravityDir) * (dynamics.gravityStrength * scale * length)
                                           : Vec3d{};
  for (size_t i = 0; i < count; ++i) {
    FurVertex& vertex = mesh.vertices[i];
    SpringNode& root = *system.nodes[2 * i];
    SpringNode& tip = *system.nodes[2 * i + 1];
    root.position = toDouble(vertex.position);
    const Vec3d target = root.position + toDouble(vertex.normal) * length;
    tip.force += (target - tip.position) * (dynamics.spring * scale);
    tip.force += gravity + toDouble(vertex.force) * (scale * length);
    vertex.force = Vec3{};
  }
  runSolverSteps(*drive.solver);
  for (size_t i = 0; i < count; ++i) {
    SpringNode& tip = *system.nodes[2 * i + 1];
    tip.velocity = tip.velocity * static_cast<double>(drive.damping);
    const Vec3d d = tip.position - system.nodes[2 * i]->position;
    const double l = lengthOf(d);
    if (!(l > 0.0) || !std::isfinite(l)) continue;
    const Vec3 dir{static_cast<float>(d.x / l), static_cast<float>(d.y / l), static_cast<float>(d.z / l)};
    mesh.vertices[i].hairDir = dir;
    mesh.vertices[i].stepDir = dir;
  }
}
