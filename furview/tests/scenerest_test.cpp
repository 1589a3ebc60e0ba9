// The rest decision over a run of frames: the scene rests only once the
// hair has settled, a picture is kept and live frames followed the last
// change, and any change or pending work brings it back at once. The loop
// sleeps only at rest with no input waiting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "furview/loop/scenerest.h"

namespace {

// The resting baseline: hair settled and a picture kept, with every other field as RestInputs
// leaves it. Each case expects such a frame to rest once enough live frames have been noted.
RestInputs quiet() {
  RestInputs in;
  in.hairSettled = true;
  in.pictureKept = true;
  return in;
}

// Starts from quiet() and applies exactly one change, so each frame differs from the resting
// baseline in a single input.
RestInputs with(void (*change)(RestInputs&)) {
  RestInputs in = quiet();
  change(in);
  return in;
}

struct RestStep {
  RestInputs inputs;
  bool rests;
};

struct RestCase {
  const char* name;
  std::vector<RestStep> frames;
};

class SceneRestRun : public ::testing::TestWithParam<RestCase> {};

// One SceneRest carries over every frame of a case, so the count of live frames builds up across
// steps. In RestsAfterTheFirstLiveFrames, frames 1 and 2 are live and noted, and frame 3 is the
// first that rests.
TEST_P(SceneRestRun, RestsOnlyWhenNothingIsPending) {
  SceneRest rest;
  int frame = 0;
  for (const RestStep& step : GetParam().frames) {
    ++frame;
    const bool rests = decideSceneRest(rest, step.inputs);
    EXPECT_EQ(rests, step.rests) << "frame " << frame;
    // decideSceneRest also leaves its answer in rest.resting, the field loopMaySleep reads.
    EXPECT_EQ(rest.resting, rests);
    // Only frames drawn live are reported, as the loop would after drawing one; a resting frame
    // adds nothing to the count.
    if (!rests) noteLiveFrame(rest);
  }
}

void viewerInput(RestInputs& in) { in.viewerInput = true; }
void panelChange(RestInputs& in) { in.panelChanged = true; }
void regrowth(RestInputs& in) { in.regrowing = true; }
void screenshot(RestInputs& in) { in.screenshotPending = true; }
void moving(RestInputs& in) { in.hairSettled = false; }
void resized(RestInputs& in) { in.pictureKept = false; }

// In the input, panel and regrowth cases, one more quiet frame stays live after the change before
// the scene rests. After a resize or moving hair, by contrast, the next quiet frame rests at once.
// A screenshot pending from the first frame keeps three frames live, and those count, so the quiet
// frame after them rests.
const RestCase kRestCases[] = {
    {"RestsAfterTheFirstLiveFrames", {{quiet(), false}, {quiet(), false}, {quiet(), true}, {quiet(), true}}},
    {"MovingHairNeverRests", {{with(moving), false}, {with(moving), false}, {with(moving), false}}},
    {"PendingScreenshotNeverRests",
     {{with(screenshot), false}, {with(screenshot), false}, {with(screenshot), false}, {quiet(), true}}},
    {"ViewerInputWakesItAndRestartsTheCount",
     {{quiet(), false}, {quiet(), false}, {quiet(), true}, {with(viewerInput), false}, {quiet(), false},
      {quiet(), true}}},
    {"PanelChangeWakesIt",
     {{quiet(), false}, {quiet(), false}, {quiet(), true}, {with(panelChange), false}, {quiet(), false},
      {quiet(), true}}},
    {"RegrowthKeepsItAwakeWhileItRuns",
     {{quiet(), false}, {quiet(), false}, {with(regrowth), false}, {with(regrowth), false}, {with(regrowth), false},
      {quiet(), false}, {quiet(), true}}},
    {"ResizedWindowDrawsLiveUntilAPictureOfItsSizeIsKept",
     {{quiet(), false}, {quiet(), false}, {quiet(), true}, {with(resized), false}, {quiet(), true}}},
    {"HairMovingAgainWakesIt", {{quiet(), false}, {quiet(), false}, {with(moving), false}, {quiet(), true}}},
};

INSTANTIATE_TEST_SUITE_P(Runs, SceneRestRun, ::testing::ValuesIn(kRestCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct SleepCase {
  const char* name;
  bool resting;
  bool inputQueued;
  int32_t quietFrames;
  bool sleeps;
};

class LoopSleep : public ::testing::TestWithParam<SleepCase> {};

// The boundary is inclusive: exactly kPanelFramesAfterInput quiet frames may sleep, and one fewer
// may not.
TEST_P(LoopSleep, OnlyRestingWithNothingQueuedAndThePanelSettled) {
  SceneRest rest;
  // Only resting is set; the verdict here rests on it and on the two arguments passed beside it.
  rest.resting = GetParam().resting;
  EXPECT_EQ(loopMaySleep(rest, GetParam().inputQueued, GetParam().quietFrames), GetParam().sleeps);
}

const SleepCase kSleepCases[] = {
    {"RestingAndQuiet", true, false, kPanelFramesAfterInput, true},
    {"LongQuiet", true, false, 1000, true},
    {"InputQueued", true, true, 1000, false},
    {"PanelJustTookInput", true, false, 0, false},
    {"PanelStillSettling", true, false, kPanelFramesAfterInput - 1, false},
    {"SceneLive", false, false, 1000, false},
};

INSTANTIATE_TEST_SUITE_P(Loops, LoopSleep, ::testing::ValuesIn(kSleepCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
