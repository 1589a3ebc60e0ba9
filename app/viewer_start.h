// The programs' window and main loop around a viewer, shared with the
// benchmark so that it measures the frame of a process set up exactly as a
// program's.
#pragma once

#include <string>

struct Viewer;

using GlutCallback = void (*)();

// The window a viewer opens: the programs' size and title unless told.
struct ViewerWindow {
  int width = 1000;
  int height = 500;
  std::string title = "Bachelorarbeit Tarnwick";
};

// The heap policy (process_memory.h), GLUT and the window; argc and argv are GLUT's. The
// window's GL context is current afterwards.
void openViewerWindow(int* argc, char** argv, const ViewerWindow& window = {});

// Makes the viewer the current window's one and registers the callbacks
// (display as given), then sets the projection for the window's size.
void attachViewer(Viewer& viewer, GlutCallback displayCallback);

// GLUT's events and one frame after each pass, as with display as the idle
// callback, until ESC asks the viewer to quit.
void runViewerLoop(Viewer& viewer);
