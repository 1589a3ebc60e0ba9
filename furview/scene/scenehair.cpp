// The scene's hair each frame: stepped, welded, driven by the solver, or
// asleep at its rest.
#include "furview/scene/scenehair.h"

#include "furmesh/furmesh.h"
#include "furview/scene/scenegroom.h"
#include "model/assimpread.h"

bool followsCreases(const FurScene& scene) { return readsThroughAssimp(scene.viewer->scene.model->path); }

void updateSceneNormals(const FurScene& scene, FurMesh& mesh) {
  if (followsCreases(scene)) {
    updateVertexNormals(mesh);
  } else {
    for (FurFace& face : mesh.faces) updateFaceNormal(face);
  }
}

namespace {

// What drives the hair besides the mesh and the dynamics, as the sleeping
// hair remembers it: the fur drawn or not, the step (welded or not) or the
// solver with its settings.
std::vector<float> hairDriverNumbers(const FurScene& scene) {
  std::vector<float> numbers{scene.viewer->preset.display.renderFur ? 1.0f : 0.0f,
                             static_cast<float>(scene.weld.followers.size())};
  if (const SolverDrive* drive = scene.solver.get()) {
    numbers.insert(numbers.end(), {1.0f, static_cast<float>(drive->pull),
                                   static_cast<float>(drive->maxLagShare), static_cast<float>(drive->build.hairLength),
                                   static_cast<float>(drive->build.timeStep)});
  }
  return numbers;
}

// Whether the hair may be laid at its rest now: it moves (the fur drawn,
// its dynamics on) and the model stood still through the frame.
bool hairMayBeLaid(const FurScene& scene) {
  const FurObject& object = *scene.viewer->scene.object;
  return scene.viewer->preset.display.renderFur && object.dynamic && hairMayFallAsleep(*object.furMesh);
}

// The hair laid at its rest (the step's, welded where the model repeats a
// position; the solver's where it settled) and asleep from now.
void sleepAtRest(FurScene& scene, SettleWatch& settle) {
  FurObject& object = *scene.viewer->scene.object;
  // The step's own approach ends wherever its rounding leaves it; the
  // solver's balance has no closed form and stays where it settled.
  if (scene.solver == nullptr) {
    settleWeldedHair(*object.hairDynamics, scene.viewer->preset.dynamics, scene.weld, scene.weldNormals);
  }
  rememberHairDirections(settle, *object.furMesh);
  fallAsleep(scene.hairSleep, *object.furMesh, scene.viewer->preset.dynamics, hairDriverNumbers(scene));
}

}  // namespace

bool hairLaysAtRestAtOnce(const FurScene& scene) {
  if (scene.solver != nullptr) return false;
  const std::optional<AnimationPlayback>& playback = scene.playback;
  return !playback || !playback->playing || playback->speed == 0.0;
}

bool layHairToSleep(FurScene& scene, SettleWatch& settle) {
  if (scene.hairSleep.asleep || settle.stillFrames < kSettledFrameRun) return false;
  if (!hairMayBeLaid(scene)) return false;
  sleepAtRest(scene, settle);
  return true;
}

void stepSceneHair(FurScene& scene, SettleWatch& settle, bool layAtRest) {
  Viewer& viewer = *scene.viewer;
  FurObject& object = *viewer.scene.object;
  followSceneGroom(scene);
  if (sleepsOn(scene.hairSleep, *object.furMesh, viewer.preset.dynamics, hairDriverNumbers(scene))) return;
  // A still model's screenshot needs only where the hair comes to rest:
  // it is laid there at once instead of stepped until it settles.
  if (layAtRest && hairMayBeLaid(scene)) {
    sleepAtRest(scene, settle);
    return;
  }
  if (scene.solver == nullptr) {
    // As frameUpdate, with the hair of each repeated position stepped once.
    if (scene.weld.empty() || !viewer.preset.display.renderFur) {
      frameUpdate(viewer.scene, viewer.preset);
    } else if (object.dynamic) {
      stepWeldedHair(*object.hairDynamics, viewer.preset.dynamics, scene.weld, scene.weldNormals);
    }
    return;
  }
  // As with the hair step: the hair moves only while the fur is drawn.
  if (!viewer.preset.display.renderFur) return;
  stepSolverDrive(*scene.solver, *object.furMesh, viewer.preset.dynamics);
}
