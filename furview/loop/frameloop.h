// The window loop's own state: the events queued for the next frame, the
// scene at rest with its kept picture and the hair's settling watched over
// the live frames, the frames' timing and the rate they are drawn at, and
// the switches tests turn on. Main thread; the kept picture needs the GL
// context.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "furview/loop/drawnrate.h"
#include "furview/loop/inputqueue.h"
#include "furview/loop/scenepicture.h"
#include "furview/loop/scenerest.h"
#include "furview/settlewatch.h"
#include "furview/startprogress.h"

struct FrameLoop {
  // The window's events waiting for the next frame.
  InputQueue input;
  // The scene at rest: its last picture shown again under the panel, the
  // hair's settling watched over the live frames.
  SceneRest rest;
  SettleWatch restSettle;
  ScenePicture scenePicture;
  int32_t quietFrames = 0;  // frames since the last one that took input
  // When the last frame started (the clip's step), the rate of the frames
  // drawn live, and what this frame's overlay and panel say of it.
  std::chrono::steady_clock::time_point lastFrameStart;
  DrawnRate drawnRate;
  FrameRateShown rateShown;  // as the frame started: the panel's (built before the frame knows it rests)
  // The resting frames' own drawing time (the waits between them left out)
  // since the scene last came to rest.
  int32_t restFrames = 0;
  double restFrameMs = 0.0, longestRestFrameMs = 0.0;
  // For testing: every frame lasts this long at least.
  int32_t frameDelayMs = 0;
  // For testing: a line on standard output each time the scene starts or
  // stops resting, the latter with the resting frames' drawing time.
  bool logRest = false;
  // For testing: a line on standard output each time the overlay's or the
  // panel's frame-rate text changes, with both texts as drawn.
  bool logRate = false;
  std::string loggedRate;
  // The start's last step, the first frames, told how far they have come
  // (furview/startprogress.h); empty once they are drawn.
  StartProgress* startProgress = nullptr;
};
