// Helpers for the end-to-end tests: a copy of the runtime tree to break,
// starting a program and finding its window, and comparing pictures.
#pragma once

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/xharness.h"

inline constexpr const char* kWindowTitle = "Bachelorarbeit Tarnwick";

// A private copy of the runtime tree (programs, models, textures, shaders).
struct RuntimeCopy {
  std::filesystem::path folder;
  RuntimeCopy() {
    folder = std::filesystem::temp_directory_path() /
             ("fur-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    std::filesystem::remove_all(folder);
    std::filesystem::copy(FUR_RUNTIME_DIR, folder, std::filesystem::copy_options::recursive);
  }
  ~RuntimeCopy() { std::filesystem::remove_all(folder); }
  std::string path(const std::string& relative) const { return (folder / relative).string(); }
  static int& counter() {
    static int n = 0;
    return n;
  }
};

// A program started on the test display, with its window once it is up.
struct RunningViewer {
  Display* display = nullptr;
  ProgramRun run;
  Window window = 0;

  RunningViewer(const std::string& folder, const std::string& program,
                const std::vector<std::string>& env = {"FUR_NOTICE_TIMEOUT_MS=1000"}) {
    display = openTestDisplay();
    if (display == nullptr) {
      run.err = "cannot open the X display";
      return;
    }
    const std::vector<Window> earlier = windowsWithTitle(display, kWindowTitle);
    if (!startProgram(run, folder + "/" + program, {}, folder, env)) return;
    window = findWindowByTitle(display, kWindowTitle, 30000, &run, earlier);
  }
  ~RunningViewer() {
    killProgram(run);
    if (display) XCloseDisplay(display);
  }
  RgbaPicture capture() { return captureWindow(display, window); }
  void wait(int ms) { waitWhileRunning(run, ms); }
  void key(unsigned long keysym) { sendKey(display, window, keysym); }
  // ESC, then the exit status (or -1 when it did not end).
  int quit() {
    sendKey(display, window, XK_Escape);
    return waitForExit(run, 10000) ? run.exitStatus : -1;
  }
};

struct Region {
  int x0, y0, x1, y1;  // [x0, x1) x [y0, y1)
};

// The whole window but the overlay text at the top left, whose frame rate
// changes by itself.
inline constexpr Region kSceneRegion{0, 0, 1000, 500};
inline constexpr Region kOverlayRegion{0, 0, 220, 110};

inline bool inRegion(const Region& r, int x, int y) { return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1; }

// Pixels of region that differ by more than tolerance (sum over channels),
// not counting the overlay.
inline int differingPixels(const RgbaPicture& a, const RgbaPicture& b, Region region = kSceneRegion,
                           int tolerance = 24) {
  int count = 0;
  for (int y = region.y0; y < std::min(region.y1, a.height); ++y) {
    for (int x = region.x0; x < std::min(region.x1, a.width); ++x) {
      if (inRegion(kOverlayRegion, x, y)) continue;
      const uint8_t* p = a.at(x, y);
      const uint8_t* q = b.at(x, y);
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > tolerance) ++count;
    }
  }
  return count;
}

// The clear colour (0.5, 0.7, 0.9), each channel within tolerance.
inline bool isSky(const uint8_t* p, int tolerance = 3) {
  return std::abs(p[0] - 128) <= tolerance && std::abs(p[1] - 179) <= tolerance && std::abs(p[2] - 230) <= tolerance;
}

inline bool isWhite(const uint8_t* p) { return p[0] > 240 && p[1] > 240 && p[2] > 240; }

// Rows above this one show only sky and the model. The far edge of the
// ground quad lies on row 302 of every program's 1000 x 500 window (the eye
// never moves, only the model), so row 295 keeps a few rows clear of it.
inline constexpr int kHorizonRow = 295;

// Bounding box of the non-sky pixels above the horizon, outside the overlay:
// where the model is.
struct Box {
  int x0 = 100000, y0 = 100000, x1 = -1, y1 = -1;
  int width() const { return x1 - x0 + 1; }
  int centreX() const { return (x0 + x1) / 2; }
};
inline Box modelBox(const RgbaPicture& picture) {
  Box box;
  for (int y = 0; y < kHorizonRow; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (inRegion(kOverlayRegion, x, y) || isSky(picture.at(x, y))) continue;
      box.x0 = std::min(box.x0, x);
      box.x1 = std::max(box.x1, x);
      box.y0 = std::min(box.y0, y);
      box.y1 = std::max(box.y1, y);
    }
  }
  return box;
}

inline int whitePixels(const RgbaPicture& picture, Region region) {
  int count = 0;
  for (int y = region.y0; y < region.y1; ++y)
    for (int x = region.x0; x < region.x1; ++x) count += isWhite(picture.at(x, y)) ? 1 : 0;
  return count;
}

// Waits until the fur has come to rest: three pictures 600 ms apart in a row
// agree (fewer than maxPixels pixels differ by more than tolerance). Two in a
// row are not enough, as swinging hair may stand at the same place twice.
// Returns the last picture; gives up after maxMs and returns what it has.
inline RgbaPicture waitUntilStill(RunningViewer& viewer, int maxMs = 40000, int tolerance = 24,
                                  int maxPixels = 20) {
  constexpr int kStepMs = 600, kHoldSteps = 2;
  RgbaPicture previous = viewer.capture();
  int held = 0;
  for (int waited = 0; waited < maxMs; waited += kStepMs) {
    viewer.wait(kStepMs);
    RgbaPicture next = viewer.capture();
    held = differingPixels(previous, next, kSceneRegion, tolerance) < maxPixels ? held + 1 : 0;
    previous = std::move(next);
    if (held >= kHoldSteps) break;
  }
  return previous;
}

// Waits until the picture is like reference again (fewer than maxPixels
// differ by more than tolerance) and stays so for a second, and returns the
// last picture taken. A single matching picture is not enough: swinging hair
// passes through its rest position on the way.
inline RgbaPicture waitUntilLike(RunningViewer& viewer, const RgbaPicture& reference, int maxMs, int tolerance,
                                 int maxPixels) {
  constexpr int kStepMs = 250, kHoldSteps = 4;
  RgbaPicture now = viewer.capture();
  int held = 0;
  for (int waited = 0; waited < maxMs; waited += kStepMs) {
    held = differingPixels(reference, now, kSceneRegion, tolerance) < maxPixels ? held + 1 : 0;
    if (held > kHoldSteps) break;
    viewer.wait(kStepMs);
    now = viewer.capture();
  }
  return now;
}

inline void savePicture(const RgbaPicture& picture, const std::string& name) {
  writePng(std::string(FUR_BINARY_DIR) + "/e2e-" + name + ".png", picture);
}
