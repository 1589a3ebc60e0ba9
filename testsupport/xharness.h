// Driving a real program through the X server: start it with a working
// folder, find its window by title, send keys and mouse drags (XTest),
// capture the window (XGetImage) and wait for its exit with its output.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "testsupport/png_image.h"

struct ProgramRun {
  pid_t pid = -1;
  int outFd = -1;
  int errFd = -1;
  std::string out;  // standard output gathered so far
  std::string err;  // standard error gathered so far
  bool exited = false;
  int exitStatus = -1;  // exit code, or 128 + signal when killed by one
};

// Starts exe with args in workdir, output piped. Extra env entries are
// "NAME=value" strings added to the inherited environment.
bool startProgram(ProgramRun& run, const std::string& exe, const std::vector<std::string>& args,
                  const std::string& workdir, const std::vector<std::string>& extraEnv = {});

// Reads whatever output is pending and notes an exit; returns run.exited.
bool pollProgram(ProgramRun& run);

// Waits up to timeoutMs for the exit, gathering output; returns whether it exited.
bool waitForExit(ProgramRun& run, int timeoutMs);

// Ends the program (SIGTERM, then SIGKILL) and reaps it.
void killProgram(ProgramRun& run);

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

// Sleeps while keeping the program's pipes drained.
void waitWhileRunning(ProgramRun& run, int ms);
