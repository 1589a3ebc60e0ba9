// GLUT callbacks: thin adapters over the viewer of the window they are
// called for (GLUT's window data), so there is no global scene. Input
// callbacks never draw; the next frame consumes what they change.
#include <epoxy/gl.h>
#include <GL/freeglut.h>

#include "app/application.h"

namespace {

Viewer& windowViewer() { return *static_cast<Viewer*>(glutGetWindowData()); }

}  // namespace

void display() { runFrame(windowViewer()); }

void keyboard(unsigned char key, int, int) {
  Viewer& viewer = windowViewer();
  if (applyKey(keyTarget(viewer), key) == KeyOutcome::quit) viewer.quitRequested = true;
}

void motion(int x, int y) {
  applyMotion(windowViewer().drag, x, y);
  glutPostRedisplay();
}

void mouse(int button, int state, int x, int y) {
  applyMouseButton(windowViewer().drag, button, state, x, y);
  glutPostRedisplay();
}
