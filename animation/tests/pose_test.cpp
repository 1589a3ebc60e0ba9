// Posing: children follow their parents, skinned vertices blend their
// bones' transforms by weight, rigid parts follow their node, morph targets
// add their weighted displacement.
#include <gtest/gtest.h>

#include <numbers>

#include "animation/animation.h"

namespace {

constexpr float kQuarter = std::numbers::pi_v<float> / 2.0f;

void expectNear(Vec3 got, Vec3 expected) {
  EXPECT_NEAR(got.x, expected.x, 1e-5f);
  EXPECT_NEAR(got.y, expected.y, 1e-5f);
  EXPECT_NEAR(got.z, expected.z, 1e-5f);
}

Mat4 translation(Vec3 t) { return composeTransform(t, Quat{}, {1, 1, 1}); }

// Two bones along +y: the root at the origin, the tip bone one up from it.
// The tip bone turns a quarter about z over one second.
AnimatedRig twoBoneRig() {
  AnimatedRig rig;
  rig.nodes = {RigNode{"root", -1, {}, {}, {1, 1, 1}}, RigNode{"tip", 0, {0, 1, 0}, {}, {1, 1, 1}}};
  rig.bones = {RigBone{0, Mat4{}}, RigBone{1, translation({0, -1, 0})}};
  RigPart part;
  part.node = 0;
  part.vertexCount = 3;
  part.skinned = true;
  rig.parts = {part};
  // One vertex on each bone only, one halfway weighted evenly.
  rig.localPositions = {{0.5f, 0.5f, 0}, {0, 2, 0}, {0, 1.5f, 0}};
  rig.weights = {{0, 1.0f}, {1, 1.0f}, {0, 0.5f}, {1, 0.5f}};
  rig.weightStart = {0, 1, 2, 4};
  AnimationClip bend;
  bend.name = "bend";
  bend.durationSeconds = 1.0;
  NodeTrack track;
  track.node = 1;
  track.rotations = {{0.0, Quat{}}, {1.0, axisAngle({0, 0, 1}, kQuarter)}};
  bend.tracks = {track};
  rig.clips = {bend};
  return rig;
}

TEST(PoseNodes, ChildFollowsItsParent) {
  AnimatedRig rig = twoBoneRig();
  rig.nodes[0].restPosition = {5, 0, 0};
  std::vector<Mat4> globals;
  poseNodes(rig, &rig.clips[0], 1.0, globals);
  ASSERT_EQ(globals.size(), 2u);
  expectNear(transformPoint(globals[1], {0, 0, 0}), {5, 1, 0});
  // The tip's own turn: its +y now points along -x.
  expectNear(transformPoint(globals[1], {0, 1, 0}), {4, 1, 0});
}

TEST(PoseVertices, RestPoseGivesTheBindPositions) {
  const AnimatedRig rig = twoBoneRig();
  PoseScratch scratch;
  std::vector<Vec3> out;
  poseVertices(rig, nullptr, 0.0, scratch, out);
  ASSERT_EQ(out.size(), 3u);
  for (size_t i = 0; i < out.size(); ++i) expectNear(out[i], rig.localPositions[i]);
}

TEST(PoseVertices, SkinsByWeightedBones) {
  const AnimatedRig rig = twoBoneRig();
  PoseScratch scratch;
  std::vector<Vec3> out;
  poseVertices(rig, &rig.clips[0], 1.0, scratch, out);
  expectNear(out[0], {0.5f, 0.5f, 0});  // on the root bone: stays
  expectNear(out[1], {-1, 1, 0});       // on the tip bone: turned about the joint
  // Half each: the mean of staying at (0, 1.5) and turning to (-0.5, 1).
  expectNear(out[2], {-0.25f, 1.25f, 0});
}

TEST(PoseVertices, WeightsThatDoNotAddUpAreTakenInProportion) {
  AnimatedRig rig = twoBoneRig();
  rig.weights[2].weight = 0.25f;
  rig.weights[3].weight = 0.25f;
  PoseScratch scratch;
  std::vector<Vec3> out;
  poseVertices(rig, &rig.clips[0], 1.0, scratch, out);
  expectNear(out[2], {-0.25f, 1.25f, 0});
}

TEST(PoseVertices, RigidPartFollowsItsNodeAndMorphsAdd) {
  AnimatedRig rig;
  rig.nodes = {RigNode{"lid", -1, {0, 0, 0}, {}, {1, 1, 1}}};
  RigPart part;
  part.vertexCount = 2;
  part.morphTargets = {{{0, 1, 0}, {0, 0, 0}}, {{0, 0, 2}, {0, 0, 2}}};
  rig.parts = {part};
  rig.localPositions = {{1, 0, 0}, {2, 0, 0}};
  rig.weightStart = {0, 0, 0};
  AnimationClip clip;
  clip.durationSeconds = 2.0;
  NodeTrack move;
  move.node = 0;
  move.positions = {{0.0, {0, 0, 0}}, {2.0, {4, 0, 0}}};
  clip.tracks = {move};
  MorphTrack morph;
  morph.keys = {{0.0, {0.0f, 0.0f}}, {2.0, {1.0f, 0.5f}}};
  clip.morphs = {morph};
  rig.clips = {clip};

  PoseScratch scratch;
  std::vector<Vec3> out;
  poseVertices(rig, &rig.clips[0], 1.0, scratch, out);
  expectNear(out[0], {3, 0.5f, 0.5f});
  expectNear(out[1], {4, 0, 0.5f});
}

TEST(PoseVertices, BadIndicesAreLeftAlone) {
  AnimatedRig rig = twoBoneRig();
  rig.weights[1].bone = 7;     // no such bone
  rig.clips[0].tracks[0].node = 9;  // no such node
  PoseScratch scratch;
  std::vector<Vec3> out;
  poseVertices(rig, &rig.clips[0], 1.0, scratch, out);
  // Vertex 1 had only the missing bone: it stays with its part's node.
  expectNear(out[1], {0, 2, 0});
}

}  // namespace
