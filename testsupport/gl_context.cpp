// One freeglut window per test process, used only as a GL context.
#include "testsupport/gl_context.h"

#include <GL/freeglut.h>
#include <GL/glu.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>

namespace {
// GLUT id of the test window: 0 until the first successful ensureGlContext, after which calls only
// make the window current.
int testWindow = 0;
// freeglut needs a display callback on each window it shows; nothing is drawn here, so this
// callback is empty.
void displayNothing() {}
}  // namespace

bool ensureGlContext(std::string* why) {
  if (testWindow != 0) {
    glutSetWindow(testWindow);
    return true;
  }
  if (std::getenv("DISPLAY") == nullptr) {
    if (why) *why = "no DISPLAY: GL tests need an X display (run them through tools/with-display.sh)";
    return false;
  }
  // freeglut ends the process when it cannot open the display; find out
  // first, so that the test fails with a reason instead.
  Display* probe = XOpenDisplay(nullptr);
  if (probe == nullptr) {
    if (why) *why = std::string("cannot open the X display \"") + std::getenv("DISPLAY") + '"';
    return false;
  }
  XCloseDisplay(probe);
  // glutInit takes a writable argc and argv, so a one-entry, null-terminated argv is built from a
  // mutable array.
  int argc = 1;
  char name[] = "fur-gl-test";
  char* argv[] = {name, nullptr};
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH);
  glutInitWindowSize(kTestWindowWidth, kTestWindowHeight);
  // Closing the window does not end the test process.
  glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
  testWindow = glutCreateWindow("fur gl test");
  glutDisplayFunc(displayNothing);
  glViewport(0, 0, kTestWindowWidth, kTestWindowHeight);
  return true;
}

void beginPerspectiveScene(int size) {
  glViewport(0, 0, size, size);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(60, 1.0, 0.01, 50);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

std::vector<uint8_t> readBackBuffer(int width, int height) {
  // Four bytes per pixel; the size_t cast keeps width * height * 4 out of int arithmetic.
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  // glFinish lets queued drawing complete; alignment 1 packs rows tightly to match the vector's
  // size.
  glFinish();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

std::vector<uint8_t> readTextureLevel0(uint32_t texture, bool rgba, int* width, int* height) {
  GLint w = 0, h = 0;
  glBindTexture(GL_TEXTURE_2D, texture);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
  if (width) *width = w;
  if (height) *height = h;
  const int channels = rgba ? 4 : 3;
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * channels);
  // A 5-texel RGB row is 15 bytes, which the default alignment of 4 would pad to 16 and so overrun
  // the vector. The old alignment is put back afterwards.
  GLint oldPack = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &oldPack);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, rgba ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  glPixelStorei(GL_PACK_ALIGNMENT, oldPack);
  return pixels;
}

bool resizeTestWindow(int width, int height) {
  glutReshapeWindow(width, height);
  const auto start = std::chrono::steady_clock::now();
  // glutReshapeWindow only requests the size; glutMainLoopEvent handles pending events until GLUT
  // reports it, for at most 10 seconds.
  while (glutGet(GLUT_WINDOW_WIDTH) != width || glutGet(GLUT_WINDOW_HEIGHT) != height) {
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) return false;
    glutMainLoopEvent();
  }
  return true;
}
