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

// Opens the display named by DISPLAY (null when there is none).
Display* openTestDisplay();

// Every mapped window whose title is exactly title.
std::vector<Window> windowsWithTitle(Display* display, const std::string& title);

// The first mapped window (depth-first from the root) whose title is exactly
// title and which is not in ignore (windows of programs started earlier),
// waiting up to timeoutMs; 0 when none appears. While waiting, run (when
// given) is polled so that an early exit ends the wait.
Window findWindowByTitle(Display* display, const std::string& title, int timeoutMs, ProgramRun* run = nullptr,
                         const std::vector<Window>& ignore = {});

struct WindowGeometry {
  int x = 0, y = 0;  // position on the root window
  int width = 0, height = 0;
};
WindowGeometry windowGeometry(Display* display, Window window);

// Gives the window keyboard focus (there is no window manager to do it).
void focusWindow(Display* display, Window window);

// Presses and releases the key of keysym (with Shift for upper case letters).
void sendKey(Display* display, Window window, unsigned long keysym);

// Drags with mouse button (1 left, 2 middle, 3 right) from (x0, y0) to
// (x1, y1) in window coordinates, in steps with a pause between them.
void dragMouse(Display* display, Window window, int button, int x0, int y0, int x1, int y1, int steps,
               int stepDelayMs);

// The window's current contents, top row first.
RgbaPicture captureWindow(Display* display, Window window);
