// One furview window: the scene, the panel over it, the window loop's own
// state and what the window captures, each its own record, and the few
// things of the window itself (how and why the loop ends). Made and
// released with the window's GL context current; everything here runs on
// the main thread.
#pragma once

#include "furview/capture/capture.h"
#include "furview/loop/frameloop.h"
#include "furview/panel/panelsession.h"
#include "furview/scene/furscene.h"

struct FurviewSession {
  FurScene scene;
  PanelSession panel;
  FrameLoop loop;
  Capture capture;
  bool finished = false;  // the screenshot is taken (or failed), or the recording is complete: the loop ends
  // Closed through the window system: the loop ends, and the viewer and
  // the worker are gone already (released before the window).
  bool windowClosed = false;
  int exitStatus = 0;
};

// One frame of the window: the queued input's share handed to the panel and
// the viewer, the panel's edits applied, then the scene's frame with the
// panel on top (or, with the scene at rest, its kept picture with the panel
// on top), and the screenshot or the recording's frame when it is due.
void runSessionFrame(FurviewSession& session);

// The loop: GLUT's events and a frame per pass until ESC, the screenshot or
// the window's close. With the scene at rest and no input queued it waits
// for the window system's next event instead of spinning.
void runSessionLoop(FurviewSession& session);

// The frame rate as the frame starting now shows it: the recording's own
// while one runs (its frames are the video's), else the frames drawn live,
// at rest as the last frame left the scene.
FrameRateShown currentFrameRate(const FurviewSession& session);
