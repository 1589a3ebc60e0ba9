// For GL tests: a real OpenGL context on the test's display (a small freeglut
// window, created once per process), plus read-back helpers.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// Creates the window and its context the first time; makes it current.
// Returns false (with a reason) when there is no display or it does not
// answer.
bool ensureGlContext(std::string* why = nullptr);

// Resizes the test window and waits until GLUT reports the new size (false
// after 10 s without it).
bool resizeTestWindow(int width, int height);

// Size of the test window's framebuffer.
inline constexpr int kTestWindowWidth = 256;
inline constexpr int kTestWindowHeight = 256;

// A fresh square scene as the viewer sets it up: viewport size x size, a
// 60 degree perspective (near 0.01, far 50), identity modelview, depth test
// with GL_LEQUAL, cleared to pure blue so that anything drawn stands out.
void beginPerspectiveScene(int size);

// RGBA pixels of the back buffer (bottom row first, as glReadPixels gives).
std::vector<uint8_t> readBackBuffer(int width = kTestWindowWidth, int height = kTestWindowHeight);

// Level 0 of a 2D texture, as RGBA or RGB bytes, tightly packed.
std::vector<uint8_t> readTextureLevel0(uint32_t texture, bool rgba, int* width = nullptr, int* height = nullptr);

// Skips the calling test when there is no display; fails it when a display
// is named but cannot be used.
#define FUR_REQUIRE_GL()                                   \
  do {                                                     \
    std::string why_;                                      \
    if (!ensureGlContext(&why_)) {                         \
      if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << why_; \
      FAIL() << why_;                                      \
    }                                                      \
  } while (0)
