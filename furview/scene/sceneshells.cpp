// The shells' coarser surface made for the detail setting: simplified over
// the welded positions, laid out, and the shell face lists started again.
#include "furview/scene/sceneshells.h"

#include <algorithm>
#include <cstdio>

#include "common/random.h"
#include "furmesh/simplify.h"
#include "furview/shelldetail.h"
#include "render/furobject.h"

std::string setShellDetail(FurObject& object, size_t target, float shellSpacing) {
  FurMesh& mesh = *object.furMesh;
  std::string warning;
  if (target == 0) {
    if (mesh.shellFaces.empty()) return warning;
    clearShellFaces(mesh);
  } else {
    const SurfaceSimplification simplified = simplifySurface(mesh, weldPositions(mesh), target);
    warning = simplified.problem;
    // Its own sequence: the strand growth's stays as the programs draw it.
    RandomSource layout;
    setShellFaces(mesh, simplified, layout);
    // Only furview's programs lay the texture in patches.
    if (!mesh.shellFaces.empty() && !object.groomShading) {
      object.groomShading = true;
      if (object.shellSet) initCgPrograms(object, shellSpacing);
    }
  }
  buildShellCulling(object);
  return warning;
}

void updateShellStride(FurScene& scene, double radiusPixels) {
  FurObject& object = *scene.viewer->scene.object;
  const ShellSet* shells = object.shellSet.get();
  if (!scene.viewer->preset.surface.shellsByScreenSize || shells == nullptr) {
    object.shellStride = 1;
    return;
  }
  const double radius = modelRadius(scene);
  const double furLength = static_cast<double>(std::max(shells->growth.shellCount - 1, 0)) *
                           scene.viewer->preset.surface.shellSpacing;
  const double furPixels = radius > 0.0 ? furLength * radiusPixels / radius : 0.0;
  object.shellStride = shellStrideForScreen(shells->growth.shellCount, furPixels);
}

void updateShellDetail(FurScene& scene, double radiusPixels) {
  FurObject& object = *scene.viewer->scene.object;
  const size_t wanted =
      shellTriangleTarget(scene.viewer->preset.surface.shellDetail, radiusPixels, object.furMesh->faces.size());
  const bool firstLists = scene.shellListsPending;
  if (!shellDetailOutdated(scene.shellTarget, wanted) && !firstLists) return;
  scene.shellListsPending = false;
  scene.shellTarget = wanted;
  if (wanted == 0 && firstLists) {
    // Every face, as built: only the lists were waiting.
    buildShellCulling(object);
    return;
  }
  const std::string warning = setShellDetail(object, wanted, scene.viewer->preset.surface.shellSpacing);
  if (!warning.empty() && warning != scene.shellDetailWarning) {
    std::fprintf(stderr, "furview: the shells keep every face: %s\n", warning.c_str());
  }
  scene.shellDetailWarning = warning;
}

void updateSceneShells(FurScene& scene, const ScenePlacement& placement) {
  updateShellDetail(scene, placement.radiusPixels);
  updateShellStride(scene, placement.radiusPixels);
}
