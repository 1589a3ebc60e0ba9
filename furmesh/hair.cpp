// Hair-direction dynamics: each hair tip stays behind while its root is
// carried along, a spring pulls the hair back to the vertex normal, gravity
// and keyboard pushes bend it, and damping lets the swing die out.
#include "furmesh/furmesh.h"

void initHairState(HairDynamics& dynamics) {
  if (dynamics.mesh == nullptr) return;
  for (FurVertex& vertex : dynamics.mesh->vertices) {
    vertex.velocity = Vec3{};
    vertex.hairDir = vertex.normal;
    vertex.force = Vec3{};
    vertex.stepDir = vertex.normal;
    vertex.timeStep = kHairTimeStep;
    vertex.mass = kHairMass;
  }
}

void stepHair(HairDynamics& dynamics, const FurDynamics& motion) {
  if (dynamics.mesh == nullptr) return;
  const Vec3 gravity = kGravityDirection * motion.gravityStrength;
  std::vector<FurVertex>& vertices = dynamics.mesh->vertices;
  const std::vector<Vec3>& rest = dynamics.mesh->hairRest;
  if (rest.size() == vertices.size()) {
    for (size_t i = 0; i < vertices.size(); ++i) {
      if (motion.gravityOn) vertices[i].force += gravity;
      updateHairVertexToward(vertices[i], rest[i], motion.hairSpring, motion.hairDamping);
    }
    return;
  }
  for (FurVertex& vertex : vertices) {
    if (motion.gravityOn) vertex.force += gravity;
    updateHairVertex(vertex, motion.hairSpring, motion.hairDamping);
  }
}

void updateHairVertex(FurVertex& vertex, float spring, float damping) {
  updateHairVertexToward(vertex, vertex.normal, spring, damping);
}

void updateHairVertexToward(FurVertex& vertex, Vec3 rest, float spring, float damping) {
  // The old tip seen from the moved root.
  const Vec3 e = vertex.prevPosition + vertex.hairDir - vertex.position;
  const float len = length(e);
  // A root moved exactly onto its old tip gives no direction: the hair keeps
  // the one it had.
  Vec3 d = vertex.hairDir;
  if (len > 0.0f) {
    const Vec3 candidate = e * (1.0f / len);
    if (isFinite(candidate)) d = candidate;
  }
  vertex.hairDir = d;

  // Only the part of spring and force across the hair can turn it.
  const Vec3 f = (rest - d) * spring + vertex.force;
  const Vec3 ft = f - d * dot(f, d);
  vertex.tangentForce = ft;
  vertex.force = Vec3{};

  vertex.velocity += (ft * vertex.timeStep) * (1.0f / vertex.mass);
  const Vec3 vt = vertex.velocity - d * dot(vertex.velocity, d);
  vertex.stepDir = d + vt * vertex.timeStep;
  // Never zero: vt is perpendicular to the unit vector d.
  vertex.hairDir = vertex.stepDir * (1.0f / length(vertex.stepDir));
  vertex.velocity = vt * damping;
}

void settleHairAtRest(HairDynamics& dynamics, const FurDynamics& motion) {
  if (dynamics.mesh == nullptr) return;
  const Vec3 gravity = motion.gravityOn ? kGravityDirection * motion.gravityStrength : Vec3{};
  std::vector<FurVertex>& vertices = dynamics.mesh->vertices;
  const std::vector<Vec3>& rest = dynamics.mesh->hairRest;
  const bool ownRest = rest.size() == vertices.size();
  for (size_t i = 0; i < vertices.size(); ++i) {
    FurVertex& vertex = vertices[i];
    // At rest the force across the hair is zero: the hair lies along
    // rest * spring + gravity (the spring's -hair * spring is along it).
    const Vec3 pull = (ownRest ? rest[i] : vertex.normal) * motion.hairSpring + gravity;
    const float len = length(pull);
    if (!(len > 0.0f)) continue;
    const Vec3 d = pull * (1.0f / len);
    if (!isFinite(d)) continue;
    vertex.hairDir = d;
    vertex.stepDir = d;
    vertex.velocity = Vec3{};
    vertex.tangentForce = Vec3{};
  }
}
