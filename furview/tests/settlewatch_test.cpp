// The screenshot's wait for the settled hair: what it measures, when it ends
// (settled, or given up after the time limit), and what it says meanwhile;
// and what a still model's picture, its hair laid at rest, waits for.
#include <gtest/gtest.h>

#include <functional>

#include "furmesh/furmesh.h"
#include "furview/settlewatch.h"

namespace {

// Sets every vertex's hair direction to (x, 1, 0), so that between frames only x moves and the
// change can be read straight off x.
void setDirection(FurMesh& mesh, float x) {
  for (FurVertex& vertex : mesh.vertices) vertex.hairDir = Vec3{x, 1.0f, 0.0f};
}

// Trace: the first frame has nothing to compare with, so lastChange stays infinite. The second
// frame moves one of three vertices by 0.25 in x, and 0.25 is the largest change. Then
// kSettledFrameRun unchanged frames follow, and only the last of them settles. That makes
// framesSeen 1 + 1 + kSettledFrameRun = kSettledFrameRun + 2.
TEST(SettleWatch, MeasuresTheLargestChangeAndSettlesAfterARunOfStillFrames) {
  FurMesh mesh;
  mesh.vertices.resize(3);
  SettleWatch watch;
  setDirection(mesh, 0.0f);
  EXPECT_FALSE(observeHair(watch, mesh));
  EXPECT_FALSE(std::isfinite(watch.lastChange)) << "one frame measures no movement";
  mesh.vertices[1].hairDir.x = 0.25f;
  EXPECT_FALSE(observeHair(watch, mesh));
  EXPECT_FLOAT_EQ(watch.lastChange, 0.25f);
  // These still frames number one short of the run, so each of them must still report not settled.
  for (int32_t i = 0; i < kSettledFrameRun - 1; ++i) EXPECT_FALSE(observeHair(watch, mesh)) << i;
  EXPECT_TRUE(observeHair(watch, mesh));
  EXPECT_EQ(watch.lastChange, 0.0f);
  EXPECT_EQ(watch.framesSeen, kSettledFrameRun + 2);
}

// One case: how many still frames the watch has counted, the seconds waited so far, and the
// verdict expected.
struct VerdictCase {
  const char* name;
  int32_t stillFrames;
  double seconds;
  SettleVerdict verdict;
};

class SettleVerdictOf : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(SettleVerdictOf, TheWatchAndTheTimeWaited) {
  SettleWatch watch;
  watch.stillFrames = GetParam().stillFrames;
  EXPECT_EQ(settleVerdict(watch, GetParam().seconds), GetParam().verdict);
}

// A full still run settles even past the limit. Short of the run, the watch waits below
// kMaxSettleSeconds and gives up at exactly the limit, as MovingAtTheLimit shows, or beyond it.
const VerdictCase kVerdicts[] = {
    {"MovingEarly", 0, 1.0, SettleVerdict::waiting},
    {"AlmostStill", kSettledFrameRun - 1, kMaxSettleSeconds - 0.5, SettleVerdict::waiting},
    {"StillRun", kSettledFrameRun, 0.5, SettleVerdict::settled},
    {"StillAtTheLimit", kSettledFrameRun, kMaxSettleSeconds + 1.0, SettleVerdict::settled},
    {"MovingAtTheLimit", 3, kMaxSettleSeconds, SettleVerdict::gaveUp},
    {"MovingPastTheLimit", 0, kMaxSettleSeconds * 4.0, SettleVerdict::gaveUp},
};

// Each case's name becomes the test's name, so the names must be distinct and usable as
// identifiers.
INSTANTIATE_TEST_SUITE_P(Waits, SettleVerdictOf, ::testing::ValuesIn(kVerdicts),
                         [](const auto& info) { return std::string(info.param.name); });

struct DueCase {
  const char* name;
  double now;
  double lastShown;
  bool due;
};

class ProgressDue : public ::testing::TestWithParam<DueCase> {};

TEST_P(ProgressDue, AtMostOnceASecond) {
  EXPECT_EQ(settleProgressDue(GetParam().now, GetParam().lastShown), GetParam().due);
}

// A lastShown of -1.0 still keeps 0.2 quiet while 1.0 is due. After a line at 1.0, the next comes
// no sooner than 2.05 here, and a late frame at 7.5 is due at once.
const DueCase kDue[] = {
    {"QuietAtTheStart", 0.2, -1.0, false},
    {"FirstAfterASecond", 1.0, -1.0, true},
    {"NotAgainSoon", 1.6, 1.0, false},
    {"AgainAfterASecond", 2.05, 1.0, true},
    {"LateFrame", 7.5, 2.0, true},
};

INSTANTIATE_TEST_SUITE_P(Times, ProgressDue, ::testing::ValuesIn(kDue),
                         [](const auto& info) { return std::string(info.param.name); });

// 240 frames and a change of 3.2e-4 print as "3.2e-04" with 4.2 s shown as "4 s". An infinite
// change prints as "not measured yet" in place of a number.
TEST(SettleProgress, SaysFramesMovementAndTime) {
  SettleWatch watch;
  watch.framesSeen = 240;
  watch.lastChange = 3.2e-4f;
  EXPECT_EQ(settleProgressLine(watch, 4.2),
            "furview: waiting for the hair to settle: 240 frames, hair moves 3.2e-04 per frame (settled below 1e-06), "
            "4 s of at most 60 s\n");
  watch.lastChange = INFINITY;
  EXPECT_EQ(settleProgressLine(watch, 1.0),
            "furview: waiting for the hair to settle: 240 frames, hair moves not measured yet (settled below 1e-06), 1 s "
            "of at most 60 s\n");
}

// The warning gives the whole seconds waited (60.3 shows as "60 s"), the frame count and the last
// change.
TEST(SettleProgress, TheWarningWhenTheWaitGivesUp) {
  SettleWatch watch;
  watch.framesSeen = 900;
  watch.lastChange = 2.0e-5f;
  EXPECT_EQ(settleGaveUpLine(watch, 60.3),
            "furview: warning: the hair has not settled after 60 s (900 frames, moves 2.0e-05 per frame): taking the "
            "picture now\n");
}

// A still model's picture: taken once the hair lies at rest and the fur is
// fully there, after a run of frames without change; anything pending holds it.
struct StillPictureCase {
  const char* name;
  StillPictureState state;
  bool ready;
};

// The least a picture needs: hair at rest and exactly kSteadyFramesBeforePicture steady frames,
// with every pending flag left at its default, which the Ready case expects to hold nothing back.
StillPictureState readyState() {
  StillPictureState state;
  state.hairAtRest = true;
  state.steadyFrames = kSteadyFramesBeforePicture;
  return state;
}

// Returns the ready state with one change applied, so each case differs from Ready in a single
// field.
StillPictureState readyBut(const std::function<void(StillPictureState&)>& change) {
  StillPictureState state = readyState();
  change(state);
  return state;
}

class StillPictureOf : public ::testing::TestWithParam<StillPictureCase> {};

TEST_P(StillPictureOf, WaitsForTheHairAndTheFur) { EXPECT_EQ(stillPictureReady(GetParam().state), GetParam().ready); }

// JustChanged, one frame short of the count, is not ready, so the count is a minimum. Each pending
// flag on its own holds the picture.
const StillPictureCase kStillPictures[] = {
    {"Ready", readyState(), true},
    {"LongSteady", readyBut([](StillPictureState& s) { s.steadyFrames = 50; }), true},
    {"HairNotLaid", readyBut([](StillPictureState& s) { s.hairAtRest = false; }), false},
    {"Regrowing", readyBut([](StillPictureState& s) { s.regrowing = true; }), false},
    {"FirstSurfacePending", readyBut([](StillPictureState& s) { s.surfacePending = true; }), false},
    {"FaceListsPending", readyBut([](StillPictureState& s) { s.faceListsPending = true; }), false},
    {"JustChanged", readyBut([](StillPictureState& s) { s.steadyFrames = kSteadyFramesBeforePicture - 1; }), false},
};

INSTANTIATE_TEST_SUITE_P(States, StillPictureOf, ::testing::ValuesIn(kStillPictures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
