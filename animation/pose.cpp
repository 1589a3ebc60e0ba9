// Posing: the nodes down the tree at a clip's time, then every vertex by its
// morph targets and its bones (or its node).
#include <algorithm>

#include "animation/animation.h"

// The pose is built in three passes: rest values, then each in-range track sampled over them, then
// local to global. A later track for the same node gets the earlier one's result as its rest, so
// its empty channels keep that result. Tracks naming a node past the end are skipped.
void poseNodes(const AnimatedRig& rig, const AnimationClip* clip, double time, std::vector<Mat4>& globals) {
  const size_t count = rig.nodes.size();
  globals.resize(count);
  // Rest values first, then the clip's keys over them.
  std::vector<Vec3> positions(count), scales(count);
  std::vector<Quat> rotations(count);
  for (size_t i = 0; i < count; ++i) {
    positions[i] = rig.nodes[i].restPosition;
    rotations[i] = rig.nodes[i].restRotation;
    scales[i] = rig.nodes[i].restScale;
  }
  if (clip != nullptr) {
    for (const NodeTrack& track : clip->tracks) {
      if (track.node >= count) continue;
      const uint32_t n = track.node;
      // The value passed as rest is what an empty channel returns. Channels with keys replace it
      // outright; nothing is added to the rest pose.
      positions[n] = sampleVector(track.positions, time, track.blend, positions[n]);
      rotations[n] = sampleRotation(track.rotations, time, track.blend, rotations[n]);
      scales[n] = sampleVector(track.scales, time, track.blend, scales[n]);
    }
  }
  for (size_t i = 0; i < count; ++i) {
    const Mat4 local = composeTransform(positions[i], rotations[i], scales[i]);
    const int32_t parent = rig.nodes[i].parent;
    // Index order is enough only because parents come first, so globals[parent] is already final
    // here. A parent that is -1, or not below i, makes the node a root. For example, a root at
    // (5,0,0) with a child resting at (0,1,0) puts the child's origin at (5,1,0).
    globals[i] = parent >= 0 && static_cast<size_t>(parent) < i ? globals[parent] * local : local;
  }
}

// The nodes are posed first, then one skin matrix per bone, then each part's vertex run. Vertices
// outside every part keep whatever out already held after the resize.
void poseVertices(const AnimatedRig& rig, const AnimationClip* clip, double time, PoseScratch& scratch,
                  std::vector<Vec3>& out) {
  poseNodes(rig, clip, time, scratch.globals);
  scratch.skin.resize(rig.bones.size());
  for (size_t b = 0; b < rig.bones.size(); ++b) {
    const RigBone& bone = rig.bones[b];
    // global * offset takes a mesh-space vertex into the bone's bind space and then out through
    // the bone's current pose. A bone whose node is out of range keeps its bare offset.
    scratch.skin[b] = bone.node < scratch.globals.size() ? scratch.globals[bone.node] * bone.offset : bone.offset;
  }
  out.resize(rig.localPositions.size());
  for (size_t p = 0; p < rig.parts.size(); ++p) {
    const RigPart& part = rig.parts[p];
    // This part's morph weights at time: the file's own unless the clip
    // drives them.
    scratch.morphWeights.assign(part.morphTargets.size(), 0.0f);
    for (size_t k = 0; k < part.morphDefaults.size() && k < scratch.morphWeights.size(); ++k) {
      scratch.morphWeights[k] = part.morphDefaults[k];
    }
    if (clip != nullptr) {
      for (const MorphTrack& track : clip->morphs) {
        if (track.part != p) continue;
        const std::vector<float> weights = sampleMorph(track, time);
        for (size_t k = 0; k < weights.size() && k < scratch.morphWeights.size(); ++k) {
          scratch.morphWeights[k] = weights[k];
        }
      }
    }
    const Mat4 rigid = part.node < scratch.globals.size() ? scratch.globals[part.node] : Mat4{};
    // The sum is taken in size_t so firstVertex + vertexCount cannot wrap in uint32. The run is
    // also cut at the vertex count.
    const size_t end = std::min<size_t>(size_t{part.firstVertex} + part.vertexCount, rig.localPositions.size());
    for (size_t v = part.firstVertex; v < end; ++v) {
      Vec3 local = rig.localPositions[v];
      const size_t inPart = v - part.firstVertex;
      // Morphs are applied before any skinning, in mesh space. A target is indexed by the vertex's
      // place within the run. Targets shorter than the run leave later vertices unmoved.
      for (size_t k = 0; k < scratch.morphWeights.size(); ++k) {
        const float w = scratch.morphWeights[k];
        if (w != 0.0f && inPart < part.morphTargets[k].size()) local += part.morphTargets[k][inPart] * w;
      }
      // A skinned vertex needs both weightStart[v] and weightStart[v + 1]. Without them it falls
      // back to the part's node, as unskinned parts do.
      if (!part.skinned || v + 1 >= rig.weightStart.size()) {
        out[v] = transformPoint(rigid, local);
        continue;
      }
      const uint32_t first = rig.weightStart[v], last = rig.weightStart[v + 1];
      if (first == last) {
        out[v] = transformPoint(rigid, local);
        continue;
      }
      Vec3 sum;
      float total = 0.0f;
      // Weights naming a missing bone are skipped and left out of total, so the remaining bones
      // are renormalised. If none remain, total stays 0 and the vertex goes rigid.
      for (uint32_t w = first; w < last && w < rig.weights.size(); ++w) {
        const BoneWeight& weight = rig.weights[w];
        if (weight.bone >= scratch.skin.size()) continue;
        sum += transformPoint(scratch.skin[weight.bone], local) * weight.weight;
        total += weight.weight;
      }
      // Weights that do not add up to one are taken in proportion.
      out[v] = total > 0.0f ? sum * (1.0f / total) : transformPoint(rigid, local);
    }
  }
}
