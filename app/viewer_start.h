// The programs' start-up up to GLUT's main loop, shared with the benchmark so
// that it measures the frame of a process set up exactly as a program's.
#pragma once

using GlutCallback = void (*)();

// Heap settings, GLUT and the window, initApplication, the callbacks (display
// and idle as given; idle may be null) and the projection for the window's
// size. argc and argv are GLUT's.
void startViewer(int* argc, char** argv, GlutCallback displayCallback, GlutCallback idleCallback);
