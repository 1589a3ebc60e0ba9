// Driving a real program through the X server: start it with a working
// folder, find its window by title, send keys and mouse drags (XTest),
// capture the window (XGetImage) and wait for its exit with its output
// (the process part lives in program_run.h).
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "testsupport/png_image.h"
#include "testsupport/program_run.h"

// Opens the display named by DISPLAY (null when there is none or it does
// not answer).
Display* openTestDisplay();

// Every mapped window whose title is exactly title; with an owner, only
// those its process made: tests running at the same time on one display
// must not take each other's windows.
std::vector<Window> windowsWithTitle(Display* display, const std::string& title, pid_t owner = 0);

// The first mapped window (depth-first from the root) whose title is exactly
// title and which is not in ignore (windows of programs started earlier),
// waiting up to timeoutMs; 0 when none appears. With a run, only a window of
// that program counts, and the run is polled so that an early exit ends the
// wait.
Window findWindowByTitle(Display* display, const std::string& title, int timeoutMs, ProgramRun* run = nullptr,
                         const std::vector<Window>& ignore = {});

// The same for a window of the process owner (this test process itself).
Window findWindowOfProcess(Display* display, const std::string& title, pid_t owner, int timeoutMs);

struct WindowGeometry {
  int x = 0, y = 0;  // position on the root window
  int width = 0, height = 0;
};
WindowGeometry windowGeometry(Display* display, Window window);

// Raises the window and gives it keyboard focus (there is no window manager
// to do it); keys then reach it whatever lies above it later.
void focusWindow(Display* display, Window window);

// Presses and releases the key of keysym (with Shift for upper case letters).
void sendKey(Display* display, Window window, unsigned long keysym);

// Drags with mouse button (1 left, 2 middle, 3 right) from (x0, y0) to
// (x1, y1) in window coordinates, in steps with a pause between them. The
// press lands on the window even when other programs open windows at the
// same place meanwhile; the rest of the drag follows the press.
void dragMouse(Display* display, Window window, int button, int x0, int y0, int x1, int y1, int steps,
               int stepDelayMs);

// The window's current contents, top row first.
RgbaPicture captureWindow(Display* display, Window window);

// Counts what a program draws into its window: each buffer swap reaches the
// X server as one drawing request, which its DAMAGE extension reports. Tests
// wait for frames, not for time, so that a slow machine only makes them
// slower. Uses a connection of its own, so its events mix with nothing.
struct FrameCounter {
  Display* display = nullptr;
  unsigned long damage = 0;
  int eventBase = 0;
  long frames = 0;  // drawings seen so far (several may merge into one)

  FrameCounter() = default;
  FrameCounter(const FrameCounter&) = delete;
  FrameCounter& operator=(const FrameCounter&) = delete;
  ~FrameCounter();
};

// Starts counting the window's frames; false when the server has no DAMAGE.
bool startCountingFrames(FrameCounter& counter, Window window);

// Waits until count more frames have been drawn since the call, up to
// timeoutMs, draining run's output meanwhile; false when they were not (or
// the program ended).
bool waitForFrames(FrameCounter& counter, long count, int timeoutMs, ProgramRun& run);
