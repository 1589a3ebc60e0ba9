// When the scene may rest: its last picture is shown again and only the
// panel is drawn over it. The scene rests once the hair has settled, nothing
// that changes it is pending, and a picture of it at the window's size is
// kept from live frames drawn since the last change. And when the loop may
// sleep. Pure.
#pragma once

#include <cstdint>

// Live frames after a change before the scene may rest: the change (a drag's
// motion, a refit) shows in the first, and the picture is kept from the
// second.
inline constexpr int32_t kLiveFramesAfterChange = 2;

// What this frame brings, gathered before the scene would be drawn.
struct RestInputs {
  bool viewerInput = false;        // the viewer got a key or a drag on the scene
  bool panelChanged = false;       // the panel changed a setting, a material's fur or loaded a file
  bool regrowing = false;          // a regrowth runs, or one finished and was taken
  bool screenshotPending = false;  // the screenshot is still to be taken
  bool hairSettled = false;        // the hair has stayed still over the last live frames
  bool pictureKept = false;        // a scene picture at the window's size is kept
  bool animating = false;          // the model's clip plays: every frame is a new pose
};

struct SceneRest {
  int32_t liveFramesSinceChange = 0;
  bool resting = false;  // this frame shows the kept picture
};

// Decides this frame: true when the kept picture is shown and the scene is
// neither stepped nor drawn. A change starts the count of live frames again.
bool decideSceneRest(SceneRest& rest, const RestInputs& inputs);

// After a live frame (the scene stepped and drawn, its picture kept).
inline void noteLiveFrame(SceneRest& rest) { rest.liveFramesSinceChange += 1; }

// Frames the panel draws after the last input before the loop may sleep:
// ImGui settles some changes (a popup opening, a hover) a frame late.
inline constexpr int32_t kPanelFramesAfterInput = 3;

// Whether the loop may sleep until the window system's next event: only
// with the scene resting, no input queued (queued input is drawn frame
// after frame until it is gone) and the panel done with the last input
// (quietFrames: frames since the last one that took input).
bool loopMaySleep(const SceneRest& rest, bool inputQueued, int32_t quietFrames);
