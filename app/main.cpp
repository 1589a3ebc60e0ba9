// Entry point of every program: start-up, then GLUT's main loop.
// Which model and fur preset a program shows is fixed when it is built.
#include <GL/freeglut.h>

#include "app/application.h"
#include "app/viewer_start.h"

int main(int argc, char** argv) {
  // The frame is drawn whenever the window asks and whenever GLUT is idle.
  startViewer(&argc, argv, display, display);
  glutMainLoop();
  return 0;
}
