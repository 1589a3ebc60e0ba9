// What the eye's placement reads of the scene: the sphere that holds the
// model and its fur, and the wheel's zoom. No GL: the benchmark and the
// tests use them without a window.
#include <algorithm>

#include "furmesh/furmesh.h"
#include "furview/session.h"

void zoomView(FurviewSession& session, int notches) { session.view.zoom = zoomAfterWheel(session.view.zoom, notches); }

double modelRadius(const FurviewSession& session) {
  const FurObject& object = *session.viewer->scene.object;
  const FurMesh& mesh = *object.furMesh;
  float radius = 0.0f;
  for (const FurVertex& vertex : mesh.vertices) radius = std::max(radius, length(vertex.position - mesh.centre));
  // The shells stand out along the normals: the fur's tips lie this far out.
  const ShellSet* shells = object.shellSet.get();
  const float reach =
      shells == nullptr ? 0.0f : static_cast<float>(std::max(shells->shellCount - 1, 0)) * shells->shellSpacing;
  return static_cast<double>(radius + reach);
}
