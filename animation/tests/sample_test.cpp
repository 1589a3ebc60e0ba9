// Key sampling: held ends, linear and step blends, slerp's shorter way and
// constant speed, clip time wrapped or held, clips found by name or number.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "animation/animation.h"

namespace {

// The spans are uneven (1 second, then 2), so a time in the second span shows the fraction uses
// that span's own length: t = 3 is halfway from 2 to 4, giving (10,10,0).
const std::vector<VectorKey> kRamp = {{1.0, {0, 0, 0}}, {2.0, {10, 0, 0}}, {4.0, {10, 20, 0}}};

struct VectorCase {
  const char* name;
  double time;
  KeyBlend blend;
  Vec3 expected;
};

class VectorSampling : public testing::TestWithParam<VectorCase> {};

TEST_P(VectorSampling, GivesTheKeysValueAtTime) {
  const VectorCase& c = GetParam();
  // The rest value of 99 would surface if a channel with keys ever fell back to rest.
  const Vec3 got = sampleVector(kRamp, c.time, c.blend, {99, 99, 99});
  EXPECT_NEAR(got.x, c.expected.x, 1e-5f);
  EXPECT_NEAR(got.y, c.expected.y, 1e-5f);
  EXPECT_NEAR(got.z, c.expected.z, 1e-5f);
}

// 1.25 is a quarter of the span from 1 to 2, giving 2.5. A step at 1.99 still holds the key at 1,
// and a step at 2.5 takes the key at 2.
INSTANTIATE_TEST_SUITE_P(Keys, VectorSampling,
                         testing::Values(VectorCase{"before_first_held", 0.0, KeyBlend::linear, {0, 0, 0}},
                                         VectorCase{"after_last_held", 9.0, KeyBlend::linear, {10, 20, 0}},
                                         VectorCase{"on_a_key", 2.0, KeyBlend::linear, {10, 0, 0}},
                                         VectorCase{"quarter_way", 1.25, KeyBlend::linear, {2.5, 0, 0}},
                                         VectorCase{"second_span", 3.0, KeyBlend::linear, {10, 10, 0}},
                                         VectorCase{"step_holds_earlier", 1.99, KeyBlend::step, {0, 0, 0}},
                                         VectorCase{"step_takes_reached", 2.5, KeyBlend::step, {10, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VectorSampling, NoKeysKeepsTheRestValue) {
  const Vec3 got = sampleVector({}, 1.0, KeyBlend::linear, {1, 2, 3});
  EXPECT_EQ(got, (Vec3{1, 2, 3}));
}

// w is cos(angle / 2). fabs gives q and -q the same angle. min keeps rounding above 1 out of
// acos's domain.
float angleOf(Quat q) { return 2.0f * std::acos(std::min(1.0f, std::fabs(q.w))); }

// Equal fractions of time must give equal fractions of the 2-radian turn. The rotated x axis is
// checked as well as the angle, so the axis must stay z.
TEST(RotationSampling, SlerpTurnsAtConstantSpeed) {
  const Vec3 z{0, 0, 1};
  const std::vector<RotationKey> keys = {{0.0, axisAngle(z, 0.0f)}, {1.0, axisAngle(z, 2.0f)}};
  for (double t : {0.1, 0.25, 0.5, 0.9}) {
    const Quat q = sampleRotation(keys, t, KeyBlend::linear, Quat{});
    EXPECT_NEAR(angleOf(q), 2.0 * t, 1e-4) << "t=" << t;
    const Vec3 x = rotate(q, {1, 0, 0});
    EXPECT_NEAR(x.x, std::cos(2.0 * t), 1e-4);
    EXPECT_NEAR(x.y, std::sin(2.0 * t), 1e-4);
  }
}

// A negated quaternion is the same turn. Without the sign flip in slerp, the halfway sample would
// not be a 0.5-radian turn.
TEST(RotationSampling, TakesTheShorterWayForAnOppositeSign) {
  const Vec3 z{0, 0, 1};
  Quat far = axisAngle(z, 1.0f);
  far = {-far.w, -far.x, -far.y, -far.z};  // the same turn written the other way round
  const std::vector<RotationKey> keys = {{0.0, Quat{}}, {1.0, far}};
  const Quat half = sampleRotation(keys, 0.5, KeyBlend::linear, Quat{});
  EXPECT_NEAR(angleOf(half), 0.5f, 1e-4);
}

// Just before the second key, a step blend still gives the first key's identity rotation.
TEST(RotationSampling, StepHoldsTheEarlierKey) {
  const Vec3 z{0, 0, 1};
  const std::vector<RotationKey> keys = {{0.0, Quat{}}, {1.0, axisAngle(z, 1.0f)}};
  EXPECT_NEAR(angleOf(sampleRotation(keys, 0.9, KeyBlend::step, Quat{})), 0.0f, 1e-6);
}

// Both targets move halfway at t = 1 of 2. Switched to step, the same time gives the first key's
// weight of 0.
TEST(MorphSampling, BlendsEveryTargetsWeight) {
  MorphTrack track;
  track.keys = {{0.0, {0.0f, 1.0f}}, {2.0, {1.0f, 0.0f}}};
  const std::vector<float> half = sampleMorph(track, 1.0);
  ASSERT_EQ(half.size(), 2u);
  EXPECT_FLOAT_EQ(half[0], 0.5f);
  EXPECT_FLOAT_EQ(half[1], 0.5f);
  track.blend = KeyBlend::step;
  EXPECT_FLOAT_EQ(sampleMorph(track, 1.0)[0], 0.0f);
}

struct ClipTimeCase {
  const char* name;
  double play;
  bool loop;
  double expected;
};

class ClipTime : public testing::TestWithParam<ClipTimeCase> {};

// With a 2-second clip: 5.5 and -0.5 both wrap to 1.5, holding clamps 5.5 to 2 and -1 to 0, and
// NaN maps to 0.
TEST_P(ClipTime, WrapsOrHolds) {
  AnimationClip clip;
  clip.durationSeconds = 2.0;
  EXPECT_NEAR(clipTime(clip, GetParam().play, GetParam().loop), GetParam().expected, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Times, ClipTime,
                         testing::Values(ClipTimeCase{"inside", 0.5, true, 0.5},
                                         ClipTimeCase{"wrapped", 5.5, true, 1.5},
                                         ClipTimeCase{"negative_wrapped", -0.5, true, 1.5},
                                         ClipTimeCase{"held_at_end", 5.5, false, 2.0},
                                         ClipTimeCase{"held_at_start", -1.0, false, 0.0},
                                         ClipTimeCase{"not_finite", std::nan(""), true, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// "3" is all digits but past the three clips. "-1" fails the digit test on its sign. Twenty digits
// exceed the eight-digit limit, so stoul is never called.
TEST(FindClip, ByNameThenByNumber) {
  AnimatedRig rig;
  rig.clips.resize(3);
  rig.clips[0].name = "walk";
  rig.clips[1].name = "2";  // a name that looks like a number wins over the number
  rig.clips[2].name = "run";
  EXPECT_EQ(findClip(rig, "run"), std::optional<size_t>(2));
  EXPECT_EQ(findClip(rig, "2"), std::optional<size_t>(1));
  EXPECT_EQ(findClip(rig, "0"), std::optional<size_t>(0));
  EXPECT_EQ(findClip(rig, "3"), std::nullopt);
  EXPECT_EQ(findClip(rig, "jump"), std::nullopt);
  EXPECT_EQ(findClip(rig, "-1"), std::nullopt);
  EXPECT_EQ(findClip(rig, "99999999999999999999"), std::nullopt);
}

}  // namespace
