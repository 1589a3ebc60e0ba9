// What the hair step reads, remembered and compared in one walk.
#include "furview/hairsleep.h"

#include <cstring>

#include "furmesh/furmesh.h"

namespace {

// Calls take(value) for each number the step reads, in a fixed order.
template <typename Take>
void walkStepInputs(const FurMesh& mesh, const FurDynamics& dynamics, std::span<const float> driver, Take take) {
  for (float value : driver) take(value);
  take(dynamics.gravityOn ? 1.0f : 0.0f);
  take(dynamics.gravityStrength);
  take(dynamics.hairSpring);
  take(dynamics.hairDamping);
  const bool ownRest = mesh.hairRest.size() == mesh.vertices.size();
  take(ownRest ? 1.0f : 0.0f);
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const FurVertex& v = mesh.vertices[i];
    // The hair itself too: whatever lays it elsewhere (a new start) wakes it.
    for (const Vec3& value : {v.position, v.prevPosition, v.normal, v.force, v.hairDir, v.velocity}) {
      take(value.x);
      take(value.y);
      take(value.z);
    }
    if (ownRest) {
      take(mesh.hairRest[i].x);
      take(mesh.hairRest[i].y);
      take(mesh.hairRest[i].z);
    }
    take(v.timeStep);
    take(v.mass);
  }
}

// The same bits: a NaN is itself, and +0 and -0 differ (the step reads
// either the same way, so at worst the hair wakes for nothing).
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

bool hairMayFallAsleep(const FurMesh& mesh) {
  for (const FurVertex& v : mesh.vertices) {
    if (!(v.position == v.prevPosition) || !(v.force == Vec3{})) return false;
  }
  return true;
}

void fallAsleep(HairSleep& sleep, const FurMesh& mesh, const FurDynamics& dynamics, std::span<const float> driver) {
  sleep.inputs.clear();
  walkStepInputs(mesh, dynamics, driver, [&sleep](float value) { sleep.inputs.push_back(value); });
  sleep.asleep = true;
}

bool sleepsOn(HairSleep& sleep, const FurMesh& mesh, const FurDynamics& dynamics, std::span<const float> driver) {
  if (!sleep.asleep) return false;
  size_t at = 0;
  bool same = true;
  walkStepInputs(mesh, dynamics, driver, [&](float value) {
    same = same && at < sleep.inputs.size() && sameBits(sleep.inputs[at], value);
    ++at;
  });
  if (same && at == sleep.inputs.size()) return true;
  sleep = HairSleep{};
  return false;
}
