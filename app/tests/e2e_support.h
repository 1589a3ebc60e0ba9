// Helpers for the end-to-end tests: a copy of the runtime tree to break,
// starting a program and finding its window, and comparing pictures.
#pragma once

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

// How long a test waits for a condition before it gives up (and fails): far
// beyond what a busy machine needs, as passing tests never wait this long.
inline constexpr int kPatienceMs = 60000;

// A program started on the test display, with its window once it is up and
// the count of the frames drawn into it.
struct RunningViewer {
  Display* display = nullptr;
  ProgramRun run;
  Window window = 0;
  FrameCounter frames;

  RunningViewer(const std::string& folder, const std::string& program,
                const std::vector<std::string>& env = {"FUR_NOTICE_TIMEOUT_MS=1000"}) {
    display = openTestDisplay();
    if (display == nullptr) {
      run.err = "cannot open the X display";
      return;
    }
    const std::vector<Window> earlier = windowsWithTitle(display, kWindowTitle);
    if (!startProgram(run, folder + "/" + program, {}, folder, env)) return;
    window = findWindowByTitle(display, kWindowTitle, kPatienceMs, &run, earlier);
    if (window != 0 && !startCountingFrames(frames, window)) {
      run.err += "the X server cannot report frames (no DAMAGE extension)";
      window = 0;
    }
  }
  ~RunningViewer() {
    killProgram(run);
    if (display) XCloseDisplay(display);
  }
  RgbaPicture capture() { return captureWindow(display, window); }
  void wait(int ms) { waitWhileRunning(run, ms); }
  // At least ms and at least count frames; false when the frames did not
  // come (the program hangs or ended).
  bool waitFrames(long count, int ms = 0) {
    const auto start = std::chrono::steady_clock::now();
    if (!waitForFrames(frames, count, kPatienceMs, run)) return false;
    const auto spent = std::chrono::steady_clock::now() - start;
    if (spent < std::chrono::milliseconds(ms)) {
      wait(ms - static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(spent).count()));
    }
    return true;
  }
  // The first picture that shows what came before: a frame drawn after
  // everything sent so far (the frame under way then may miss it).
  RgbaPicture captureNext() {
    waitFrames(2);
    return capture();
  }
  void key(unsigned long keysym) { sendKey(display, window, keysym); }
  // ESC, then the exit status (or -1 when it did not end).
  int quit() {
    sendKey(display, window, XK_Escape);
    return waitForExit(run, kPatienceMs) ? run.exitStatus : -1;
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

// Waits until the fur has come to rest: three pictures in a row, each at
// least 600 ms and three frames after the one before, agree (fewer than
// maxPixels pixels differ by more than tolerance). Two in a row are not
// enough, as swinging hair may stand at the same place twice; pictures
// closer than a few frames apart agree while the fur still moves.
// Returns the last picture; gives up after maxMs and returns what it has.
inline RgbaPicture waitUntilStill(RunningViewer& viewer, int maxMs = kPatienceMs, int tolerance = 24,
                                  int maxPixels = 20) {
  constexpr int kStepMs = 600, kStepFrames = 3, kHoldSteps = 2;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
  RgbaPicture previous = viewer.captureNext();
  int held = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (!viewer.waitFrames(kStepFrames, kStepMs)) break;
    RgbaPicture next = viewer.capture();
    held = differingPixels(previous, next, kSceneRegion, tolerance) < maxPixels ? held + 1 : 0;
    previous = std::move(next);
    if (held >= kHoldSteps) break;
  }
  return previous;
}

// Waits until the picture is like reference again (fewer than maxPixels
// differ by more than tolerance) and stays so for a second and five frames,
// and returns the last picture taken. A single matching picture is not
// enough: swinging hair passes through its rest position on the way.
inline RgbaPicture waitUntilLike(RunningViewer& viewer, const RgbaPicture& reference, int maxMs, int tolerance,
                                 int maxPixels) {
  constexpr int kStepMs = 250, kHoldSteps = 4;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
  RgbaPicture now = viewer.captureNext();
  int held = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    held = differingPixels(reference, now, kSceneRegion, tolerance) < maxPixels ? held + 1 : 0;
    if (held > kHoldSteps) break;
    if (!viewer.waitFrames(1, kStepMs)) break;
    now = viewer.capture();
  }
  return now;
}

// Waits (up to kPatienceMs) for a picture that satisfies done, drawn after
// everything sent so far; returns the last picture taken.
template <typename Condition>
RgbaPicture waitForPicture(RunningViewer& viewer, Condition done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
  RgbaPicture picture = viewer.captureNext();
  while (!done(picture) && std::chrono::steady_clock::now() < deadline) {
    if (!viewer.waitFrames(1)) break;
    picture = viewer.capture();
  }
  return picture;
}

inline void savePicture(const RgbaPicture& picture, const std::string& name) {
  writePng(std::string(FUR_BINARY_DIR) + "/e2e-" + name + ".png", picture);
}
