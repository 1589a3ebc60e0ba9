// The model's clip on the scene's fur mesh.
#include "furview/scene/sceneanimation.h"

#include "furview/scene/scenehair.h"
#include "furview/scene/scenerebuild.h"

SettingsOutcome startSceneAnimation(FurScene& scene, const std::optional<std::string>& clip, double speed,
                                    double startSeconds, std::optional<double> fixedStep) {
  SettingsOutcome outcome;
  Viewer& viewer = *scene.viewer;
  PlaybackStart start = startPlayback(*viewer.scene.model, scene.viewer->preset.surface.meshBuild, clip);
  // A model that does not move gets no playback. The scene stays still and the outcome reports
  // neither a refusal nor a fallback.
  if (!start.playback) return outcome;
  scene.playback = std::move(start.playback);
  AnimationPlayback& playback = *scene.playback;
  playback.speed = speed;
  playback.playSeconds = startSeconds;
  playback.fixedStep = fixedStep;
  // The mesh stands in the pose of its start, the hair at rest along it.
  FurObject& object = furObject(scene);
  FurMesh& mesh = *object.furMesh;
  poseFurMesh(playback, mesh);
  // Previous positions are set to the posed ones, so the hair gets no velocity from the jump to
  // the first pose.
  for (FurVertex& vertex : mesh.vertices) vertex.prevPosition = vertex.position;
  // Normals come from the pose and the hair rests on them; then the weld and the driver are
  // rebuilt for the posed mesh.
  updateSceneNormals(scene, mesh);
  initHairState(*object.hairDynamics);
  rebuildWeld(scene);
  outcome.driverFellBack = rebuildDriver(scene);
  return outcome;
}

void advanceSceneAnimation(FurScene& scene, double frameSeconds) {
  if (!scene.playback) return;
  DragState& drag = scene.viewer->drag;
  // The drag's pending turns go into the clip's placement before time advances.
  addPlaybackTurn(*scene.playback, drag.dragRotX, drag.dragRotY);
  advancePlayback(*scene.playback, frameSeconds);
}

std::optional<AnimationSetting> sceneAnimationSetting(const FurScene& scene) {
  if (!scene.playback) return std::nullopt;
  const AnimationPlayback& playback = *scene.playback;
  AnimationSetting setting;
  // The clip's name is written only when its index lies within the rig's clips.
  if (playback.clip < playback.rig->clips.size()) setting.clip = playback.rig->clips[playback.clip].name;
  setting.speed = playback.speed;
  return setting;
}

std::string applyAnimationSetting(FurScene& scene, const std::optional<AnimationSetting>& setting) {
  if (!setting || !scene.playback) return "";
  AnimationPlayback& playback = *scene.playback;
  playback.speed = setting->speed;
  if (!setting->clip) return "";
  const std::optional<size_t> clip = findClip(*playback.rig, *setting->clip);
  // The speed has already been taken even when the clip name is unknown. That name goes back to
  // the caller.
  if (!clip) return *setting->clip;
  // The clip restarts at zero only on a real change of clip. Naming the clip already playing keeps
  // its place.
  if (*clip != playback.clip) {
    playback.clip = *clip;
    playback.playSeconds = 0.0;
  }
  return "";
}
