// Playing a clip on the fur mesh: the vertex mapping of both mesh builds,
// the clip's clock, the drag's turns, and the pose written into the mesh.
#include "furview/animationplay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "furmesh/furmesh.h"
#include "settings/settings.h"

std::vector<uint32_t> furVertexSources(const ObjModel& model, MeshBuild build) {
  std::vector<uint32_t> sources;
  if (build == MeshBuild::sharedVertices) {
    sources.resize(model.vertexCount);
    for (uint32_t v = 0; v < model.vertexCount; ++v) sources[v] = v;
    return sources;
  }
  // Three of its own per usable triangle, in triangle order (as the build
  // leaves out triangles with a bad index).
  const size_t count = std::min<size_t>(model.triangleCount, model.triangles.size());
  for (size_t t = 0; t < count; ++t) {
    const ObjTriangle& triangle = model.triangles[t];
    bool usable = true;
    for (int k = 0; k < 3; ++k) {
      const int32_t index = triangle.vertexIndices[k];
      usable = usable && index >= 1 && static_cast<uint32_t>(index) <= model.vertexCount &&
               static_cast<size_t>(index) < model.vertices.size();
    }
    if (!usable) continue;
    for (int k = 0; k < 3; ++k) sources.push_back(static_cast<uint32_t>(triangle.vertexIndices[k] - 1));
  }
  return sources;
}

PlaybackStart startPlayback(const ObjModel& model, MeshBuild build, const std::optional<std::string>& clip) {
  PlaybackStart start;
  if (model.animation == nullptr || !rigMoves(*model.animation)) {
    if (clip) start.problem = "--animation " + *clip + ": " + model.path + " has no animation";
    return start;
  }
  AnimationPlayback playback;
  playback.rig = model.animation;
  if (clip) {
    const std::optional<size_t> found = findClip(*playback.rig, *clip);
    if (!found) {
      std::string names;
      for (const AnimationClip& c : playback.rig->clips) names += (names.empty() ? "" : ", ") + ("\"" + c.name + "\"");
      start.problem = "--animation " + *clip + ": no such clip in " + model.path + " (it has " + names +
                      ", or their numbers from 0)";
      return start;
    }
    playback.clip = *found;
  }
  // The rest pose is what the model's read positions were before they
  // were centred and scaled: its box gives the same placement.
  poseVertices(*playback.rig, nullptr, 0.0, playback.scratch, playback.posed);
  if (!playback.posed.empty()) {
    ObjBounds bounds{{playback.posed[0].x, playback.posed[0].y, playback.posed[0].z},
                     {playback.posed[0].x, playback.posed[0].y, playback.posed[0].z}};
    for (const Vec3& p : playback.posed) {
      const double c[3] = {p.x, p.y, p.z};
      for (int axis = 0; axis < 3; ++axis) {
        bounds.min[axis] = std::min(bounds.min[axis], c[axis]);
        bounds.max[axis] = std::max(bounds.max[axis], c[axis]);
      }
    }
    playback.placement = glmUnitPlacement(bounds);
  }
  playback.sourceVertex = furVertexSources(model, build);
  start.playback = std::move(playback);
  return start;
}

std::vector<std::string> clipLabels(const AnimatedRig& rig) {
  std::vector<std::string> labels;
  for (const AnimationClip& clip : rig.clips) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, " (%.2f s)", clip.durationSeconds);
    labels.push_back(clip.name + seconds);
  }
  return labels;
}

double playbackClipTime(const AnimationPlayback& playback) {
  if (playback.clip >= playback.rig->clips.size()) return 0.0;
  return clipTime(playback.rig->clips[playback.clip], playback.playSeconds, playback.loop);
}

AnimationControls playbackControls(const AnimationPlayback& playback) {
  AnimationControls controls;
  controls.clip = playback.clip;
  controls.playing = playback.playing;
  controls.loop = playback.loop;
  controls.speed = static_cast<float>(playback.speed);
  controls.clipSeconds = static_cast<float>(playbackClipTime(playback));
  return controls;
}

void applyPlaybackControls(AnimationPlayback& playback, const AnimationControls& controls) {
  const double clipNow = playbackClipTime(playback);
  playback.playing = controls.playing;
  playback.loop = controls.loop;
  playback.speed = std::clamp(static_cast<double>(controls.speed), -kMaxClipSpeed, kMaxClipSpeed);
  if (controls.clip != playback.clip && controls.clip < playback.rig->clips.size()) {
    playback.clip = controls.clip;
    playback.playSeconds = 0.0;
  } else if (controls.seeked) {
    playback.playSeconds = controls.clipSeconds;
  } else {
    // Looping switched: play on from where the clip stands.
    playback.playSeconds = clipNow;
  }
}

void advancePlayback(AnimationPlayback& playback, double frameSeconds) {
  if (!playback.playing) return;
  const double step = playback.fixedStep ? *playback.fixedStep : frameSeconds;
  if (!std::isfinite(step) || step <= 0.0) return;
  playback.playSeconds += step * playback.speed;
  // Held at the ends when not looping, so that playing on from the end or
  // going back starts at once.
  if (!playback.loop && playback.clip < playback.rig->clips.size()) {
    playback.playSeconds = playbackClipTime(playback);
  }
}

std::optional<int64_t> framesForOnePass(const AnimationPlayback& playback) {
  if (!playback.playing || !playback.loop || !playback.fixedStep || playback.rig == nullptr ||
      playback.clip >= playback.rig->clips.size()) {
    return std::nullopt;
  }
  // Seconds played (the clip's own, divided by the speed) and per frame.
  const double step = *playback.fixedStep;
  const double speed = std::abs(playback.speed);
  const double duration = playback.rig->clips[playback.clip].durationSeconds;
  if (!std::isfinite(step) || !(step > 0.0) || !std::isfinite(speed) || !(speed > 0.0) ||
      !std::isfinite(duration) || !(duration > 0.0)) {
    return std::nullopt;
  }
  const double played = std::min(duration / speed, kMaxScreenshotClipSeconds);
  // A step's rounding must not add a frame to a whole number of them.
  return std::max<int64_t>(1, static_cast<int64_t>(std::ceil(played / step - 1e-9)));
}

void addPlaybackTurn(AnimationPlayback& playback, float angleX, float angleY) {
  if (angleX == 0.0f && angleY == 0.0f) return;
  // As rotateMeshX (+y towards -z) and rotateMeshY (+x towards -z).
  const float cx = std::cos(angleX), sx = std::sin(angleX);
  const float cy = std::cos(angleY), sy = std::sin(angleY);
  Mat4 x, y;
  entry(x, 1, 1) = cx, entry(x, 1, 2) = sx, entry(x, 2, 1) = -sx, entry(x, 2, 2) = cx;
  entry(y, 0, 0) = cy, entry(y, 0, 2) = sy, entry(y, 2, 0) = -sy, entry(y, 2, 2) = cy;
  playback.turn = y * (x * playback.turn);
}

void poseFurMesh(AnimationPlayback& playback, FurMesh& mesh) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const AnimatedRig& rig = *playback.rig;
  const AnimationClip* clip = playback.clip < rig.clips.size() ? &rig.clips[playback.clip] : nullptr;
  poseVertices(rig, clip, playbackClipTime(playback), playback.scratch, playback.posed);
  const size_t count = std::min(mesh.vertices.size(), playback.sourceVertex.size());
  for (size_t i = 0; i < count; ++i) {
    const uint32_t source = playback.sourceVertex[i];
    if (source >= playback.posed.size()) continue;
    const Vec3 placed = glmPlace(playback.placement, playback.posed[source]);
    mesh.vertices[i].position = mesh.centre + transformPoint(playback.turn, placed);
  }
  playback.lastPoseMilliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}
