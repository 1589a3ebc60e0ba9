// An animated model played in furview: which clip, how fast, where in it,
// and the pose written into the fur mesh each frame. The pose is placed as
// the model was (centred and scaled into the unit cube, then turned as the
// drag has turned the mesh and moved to its centre); the frame then makes
// the face normals follow and the hair trails each vertex's own motion
// (prevPosition is the frame's start). Pure: no OpenGL.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "animation/animation.h"
#include "common/furpreset.h"
#include "model/objmodel.h"

struct FurMesh;

// The clip's fixed step per frame when the pictures must come out the same
// on every run (--screenshot); a recording steps by its own frame time.
inline constexpr double kFixedAnimationStep = 1.0 / 30.0;

// The most clip time a screenshot waits for on a looping clip.
inline constexpr double kMaxScreenshotClipSeconds = 10.0;

// An animated model's clip as the panel shows and edits it: the clip
// chooser ("###animation.clip"), Play/Pause ("###animation.play"), the speed
// ("###animation.speed"), the time in the clip ("###animation.time") and
// looping ("###animation.loop").
struct AnimationControls {
  size_t clip = 0;
  bool playing = true;
  bool loop = true;
  float speed = 1.0f;
  float clipSeconds = 0.0f;     // where the clip stands
  bool seeked = false;          // the time was dragged this frame: play from clipSeconds
  bool operator==(const AnimationControls&) const = default;
};

struct AnimationPlayback {
  std::shared_ptr<const AnimatedRig> rig;
  size_t clip = 0;
  double playSeconds = 0.0;  // time played, before wrapping into the clip
  double speed = 1.0;        // clip seconds per second; negative plays backwards
  bool playing = true;
  bool loop = true;
  // Seconds the clip advances per frame whatever the wall clock says;
  // empty: by the frame's own time.
  std::optional<double> fixedStep;
  // Where the model's positions were put (glmCentreAndScale's placement of
  // the rest pose).
  ObjPlacement placement;
  // The model vertex (0-based) each fur vertex stands for.
  std::vector<uint32_t> sourceVertex;
  // The drag's turns since the mesh stood unturned.
  Mat4 turn;
  PoseScratch scratch;
  std::vector<Vec3> posed;
  double lastPoseMilliseconds = 0.0;
};

// The model vertex (0-based) behind each fur vertex of the build, in the
// order buildFurMesh makes them.
std::vector<uint32_t> furVertexSources(const ObjModel& model, MeshBuild build);

// A playback for a model whose rig moves, at the clip chosen (name or
// number; empty: the first); placement from the rig's rest pose. No value
// when the model does not move; problem set when the clip is not there.
struct PlaybackStart {
  std::optional<AnimationPlayback> playback;
  std::string problem;
};
PlaybackStart startPlayback(const ObjModel& model, MeshBuild build, const std::optional<std::string>& clip);

// "NAME (N s)" of every clip, in order, as the panel lists them.
std::vector<std::string> clipLabels(const AnimatedRig& rig);

// The clip's own time now.
double playbackClipTime(const AnimationPlayback& playback);

// The panel's view of the playback, and its edits taken back: another clip
// starts at its beginning, a dragged time is played from.
AnimationControls playbackControls(const AnimationPlayback& playback);
void applyPlaybackControls(AnimationPlayback& playback, const AnimationControls& controls);

// One frame: the clip advances by frameSeconds (or the fixed step) times
// the speed while it plays.
void advancePlayback(AnimationPlayback& playback, double frameSeconds);

// The frames a screenshot waits on a clip that plays in a loop at the fixed
// step (its hair never comes to rest): those that play it once through,
// kMaxScreenshotClipSeconds of it at most, 1 at least. No value when the
// hair can come to rest: a clip held at its end, stopped, at speed 0 or of
// no length, or a clock that follows the wall clock.
std::optional<int64_t> framesForOnePass(const AnimationPlayback& playback);

// The drag's turn of this frame (rotateMeshX then rotateMeshY) added to the
// turn the pose is put through.
void addPlaybackTurn(AnimationPlayback& playback, float angleX, float angleY);

// The pose at the clip's time written into the mesh's positions; the
// previous positions and normals are left to the frame.
void poseFurMesh(AnimationPlayback& playback, FurMesh& mesh);
