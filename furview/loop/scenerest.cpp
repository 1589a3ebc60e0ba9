// The rest decision and the loop's sleep.
#include "furview/loop/scenerest.h"

bool decideSceneRest(SceneRest& rest, const RestInputs& in) {
  if (in.viewerInput || in.panelChanged || in.regrowing || in.animating) rest.liveFramesSinceChange = 0;
  // A pending screenshot blocks rest without restarting the count; after a change the count is 0,
  // and two noteLiveFrame calls bring it to 2.
  rest.resting = !in.viewerInput && !in.panelChanged && !in.regrowing && !in.animating && !in.screenshotPending &&
                 in.hairSettled &&
                 in.pictureKept && rest.liveFramesSinceChange >= kLiveFramesAfterChange;
  return rest.resting;
}

bool loopMaySleep(const SceneRest& rest, bool inputQueued, int32_t quietFrames) {
  return rest.resting && !inputQueued && quietFrames >= kPanelFramesAfterInput;
}
