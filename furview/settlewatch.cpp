// The hair's settling, judged from one frame's directions to the next.
#include "furview/settlewatch.h"

#include <algorithm>
#include <cmath>

#include "furmesh/furmesh.h"

float largestDirectionChange(const std::vector<Vec3>& before, const FurMesh& mesh) {
  float largest = 0.0f;
  for (size_t i = 0; i < before.size() && i < mesh.vertices.size(); ++i) {
    const Vec3 d = mesh.vertices[i].hairDir - before[i];
    if (!isFinite(d)) return INFINITY;
    largest = std::max({largest, std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)});
  }
  return largest;
}

bool observeHair(SettleWatch& watch, const FurMesh& mesh) {
  watch.framesSeen += 1;
  if (watch.lastDirections.size() != mesh.vertices.size()) {
    watch.stillFrames = 0;
  } else {
    const float change = largestDirectionChange(watch.lastDirections, mesh);
    // A direction that is not a number never settles.
    watch.stillFrames = change < kSettledDirectionChange ? watch.stillFrames + 1 : 0;
  }
  watch.lastDirections.resize(mesh.vertices.size());
  for (size_t i = 0; i < mesh.vertices.size(); ++i) watch.lastDirections[i] = mesh.vertices[i].hairDir;
  return watch.stillFrames >= kSettledFrameRun;
}
