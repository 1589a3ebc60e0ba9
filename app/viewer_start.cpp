// The window of a program's process and its main loop.
#include "app/viewer_start.h"

#include <epoxy/gl.h>
#include <GL/freeglut.h>

#include "app/application.h"
#include "app/process_memory.h"

void openViewerWindow(int* argc, char** argv, const ViewerWindow& window) {
  prepareProcessMemory();

  glutInit(argc, argv);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
  glutInitWindowSize(window.width, window.height);
  glutCreateWindow(window.title.c_str());
}

void attachViewer(Viewer& viewer, GlutCallback displayCallback) {
  glutSetWindowData(&viewer);
  glutDisplayFunc(displayCallback);
  glutReshapeFunc(reshape);
  glutKeyboardFunc(keyboard);
  glutMotionFunc(motion);
  glutMouseFunc(mouse);
  // A start-up notice pumps GLUT's events before the callbacks exist and can
  // swallow the window's first reshape; set the projection for the current
  // size here so the scene never starts without it.
  reshape(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
}

void runViewerLoop(Viewer& viewer) {
  // GLUT's own loop would end the process from inside a callback; this one
  // returns, so the owner releases the viewer while its context is current.
  while (!viewer.quitRequested) {
    glutMainLoopEvent();
    if (!viewer.quitRequested) runFrame(viewer);
  }
}
