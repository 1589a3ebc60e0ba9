// GLUT input callbacks: thin wrappers over the command rules of commands.cpp.
// They never draw; the next frame consumes what they change.
#include <epoxy/gl.h>
#include <GL/freeglut.h>

#include <cstdlib>

#include "app/application.h"

void keyboard(unsigned char key, int, int) {
  if (applyKey(*scene, key) == KeyOutcome::quit) std::exit(0);
}

void motion(int x, int y) {
  applyMotion(drag, x, y);
  glutPostRedisplay();
}

void mouse(int button, int state, int x, int y) {
  applyMouseButton(drag, button, state, x, y);
  glutPostRedisplay();
}
