// Animated models: the node tree, bones and clips an imported model brings,
// and their evaluation on the CPU. A clip's keys are sampled at a time
// (linear for positions and scales, slerp for rotations, step where the file
// says so), the nodes are posed down the tree, and every vertex is placed by
// its bones' weighted transforms, by its mesh's node, and by its morph
// targets. Records and free functions only; no OpenGL.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "animation/transform.h"
#include "common/vec3.h"

enum class KeyBlend { linear, step };

struct VectorKey {
  double time = 0.0;  // seconds
  Vec3 value;
};

struct RotationKey {
  double time = 0.0;
  Quat value;
};

// One node's keys; a channel without keys keeps the node's rest value.
struct NodeTrack {
  uint32_t node = 0;
  std::vector<VectorKey> positions;
  std::vector<RotationKey> rotations;
  std::vector<VectorKey> scales;
  KeyBlend blend = KeyBlend::linear;
};

// The weights of one mesh part's morph targets over time.
struct MorphKey {
  double time = 0.0;
  std::vector<float> weights;  // one per target of the part
};

struct MorphTrack {
  uint32_t part = 0;
  std::vector<MorphKey> keys;
  KeyBlend blend = KeyBlend::linear;
};

struct AnimationClip {
  std::string name;
  double durationSeconds = 0.0;
  std::vector<NodeTrack> tracks;
  std::vector<MorphTrack> morphs;
};

// Parents come before their children.
struct RigNode {
  std::string name;
  int32_t parent = -1;
  Vec3 restPosition;
  Quat restRotation;
  Vec3 restScale{1.0f, 1.0f, 1.0f};
};

struct RigBone {
  uint32_t node = 0;
  Mat4 offset;  // from the mesh's own space into the bone's at bind time
};

struct BoneWeight {
  uint32_t bone = 0;
  float weight = 0.0f;
};

// One placement of an imported mesh: a run of the model's vertices (0-based)
// that its node carries, or its bones when it has any.
struct RigPart {
  uint32_t node = 0;
  uint32_t firstVertex = 0;
  uint32_t vertexCount = 0;
  bool skinned = false;
  // Each target's displacement of every vertex of the run, in mesh space.
  std::vector<std::vector<Vec3>> morphTargets;
  // Each target's weight where no clip drives it (the file's own; 0 when
  // it gives none).
  std::vector<float> morphDefaults;
};

struct AnimatedRig {
  std::vector<RigNode> nodes;
  std::vector<RigBone> bones;
  std::vector<RigPart> parts;
  std::vector<Vec3> localPositions;  // per model vertex, in its mesh's own space
  // The weights of vertex v: weights[weightStart[v] .. weightStart[v + 1]).
  std::vector<uint32_t> weightStart;
  std::vector<BoneWeight> weights;
  std::vector<AnimationClip> clips;
};

// Whether anything of the model can move: a clip with keys.
bool rigMoves(const AnimatedRig& rig);

// The clip named name, or numbered (0-based) when name is all digits.
std::optional<size_t> findClip(const AnimatedRig& rig, const std::string& nameOrIndex);

// The clip's time for a play time: wrapped into [0, duration) when looping,
// else held at the ends.
double clipTime(const AnimationClip& clip, double playSeconds, bool loop);

// A channel's value at time: held before the first key and after the last,
// blended between the two keys around it.
Vec3 sampleVector(const std::vector<VectorKey>& keys, double time, KeyBlend blend, Vec3 rest);
Quat sampleRotation(const std::vector<RotationKey>& keys, double time, KeyBlend blend, Quat rest);
// Morph weights at time; empty when the track has no keys.
std::vector<float> sampleMorph(const MorphTrack& track, double time);

// Every node's transform into the model's space at time (clip null: the
// rest pose).
void poseNodes(const AnimatedRig& rig, const AnimationClip* clip, double time, std::vector<Mat4>& globals);

// Every model vertex posed at time into out (sized to localPositions):
// skinned parts by their bones' blend, the others by their node, both after
// their morph targets.
struct PoseScratch {
  std::vector<Mat4> globals;
  std::vector<Mat4> skin;  // per bone: global * offset
  std::vector<float> morphWeights;
};
void poseVertices(const AnimatedRig& rig, const AnimationClip* clip, double time, PoseScratch& scratch,
                  std::vector<Vec3>& out);
