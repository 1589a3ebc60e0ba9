// The hair tips as the free nodes of a spring system.
#include "furview/solverdrive.h"

#include <algorithm>
#include <cmath>

#include "furmesh/furmesh.h"

namespace {

Vec3d toDouble(Vec3 v) { return {v.x, v.y, v.z}; }

}  // namespace

SolverDriveBuild buildSolverDrive(const FurMesh& mesh, const SpringBuildSettings& build) {
  SolverDriveBuild made;
  auto drive = std::make_unique<SolverDrive>();
  drive->build = build;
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
  const double length = drive.build.hairLength;
  const double maxLag = drive.maxLagShare * length;
  // The hair step turns a hair by force / spring; a tip pulled with
  // pull * spring per unit of distance strays force / spring of its length.
  const double forceScale = drive.pull * length;
  const Vec3d gravity = dynamics.gravityOn ? toDouble(dynamics.gravityDir) * (dynamics.gravityStrength * forceScale)
                                           : Vec3d{};
  // A groomed mesh's tips rest along its combed directions.
  const bool combed = mesh.hairRest.size() == mesh.vertices.size();
  for (size_t i = 0; i < count; ++i) {
    FurVertex& vertex = mesh.vertices[i];
    SpringNode& root = *system.nodes[2 * i];
    SpringNode& tip = *system.nodes[2 * i + 1];
    root.position = toDouble(vertex.position);
    const Vec3d rest = root.position + toDouble(combed ? mesh.hairRest[i] : vertex.normal) * length;
    // A tip left far behind by a carried root trails at the largest lag the
    // solver stays stable with.
    const Vec3d lag = tip.position - rest;
    const double lagLength = fur::length(lag);
    if (!std::isfinite(lagLength) || !std::isfinite(fur::length(tip.velocity))) {
      tip.position = rest;
      tip.velocity = Vec3d{};
    } else if (lagLength > maxLag) {
      const Vec3d outward = lag / lagLength;
      tip.position = rest + outward * maxLag;
      // What carried it further goes with it, or it builds up frame by frame.
      tip.velocity = tip.velocity - outward * std::max(0.0, dot(tip.velocity, outward));
    }
    tip.force += (rest - tip.position) * (dynamics.spring * drive.pull);
    // As in the hair step only the part across the hair turns it; along the
    // hair it would only squash the root spring.
    const Vec3d push = gravity + toDouble(vertex.force) * forceScale;
    const Vec3d along = tip.position - root.position;
    const double alongLength = fur::length(along);
    const Vec3d axis = alongLength > 0.0 ? along / alongLength : Vec3d{};
    tip.force += push - axis * dot(push, axis);
    vertex.force = Vec3{};
  }
  runSolverSteps(*drive.solver);
  for (size_t i = 0; i < count; ++i) {
    SpringNode& tip = *system.nodes[2 * i + 1];
    tip.velocity = tip.velocity * static_cast<double>(drive.damping);
    const Vec3d d = tip.position - system.nodes[2 * i]->position;
    const double l = fur::length(d);
    if (!(l > 0.0) || !std::isfinite(l)) continue;
    const Vec3 dir{static_cast<float>(d.x / l), static_cast<float>(d.y / l), static_cast<float>(d.z / l)};
    mesh.vertices[i].hairDir = dir;
    mesh.vertices[i].stepDir = dir;
  }
}
