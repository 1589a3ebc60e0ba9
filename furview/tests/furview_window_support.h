// furview in a window of its own, driven through X: the running program,
// clicks and key taps, the panel's file buttons and checkboxes found in its
// picture, and waits for the picture to come to rest.
#pragma once

#include <gtest/gtest.h>

#include <X11/extensions/XTest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/tests/e2e_support.h"
#include "furview/tests/furview_e2e_support.h"
#include "testsupport/xharness.h"

// furview in a window of its own, started in a folder, driven through X.
struct RunningFurview {
  Display* display = nullptr;
  ProgramRun run;
  Window window = 0;

  RunningFurview(const std::vector<std::string>& args, const std::string& folder, const std::string& title) {
    display = openTestDisplay();
    if (display == nullptr) return;
    const std::vector<Window> earlier = windowsWithTitle(display, title);
    if (!startProgram(run, furviewExe(), args, folder)) return;
    window = findWindowByTitle(display, title, 60000, &run, earlier);
  }
  ~RunningFurview() {
    killProgram(run);
    if (display) XCloseDisplay(display);
  }
  RgbaPicture capture() { return captureWindow(display, window); }
  void wait(int ms) { waitWhileRunning(run, ms); }
  // Pointer to (x, y), then button held long enough for several frames to
  // see it down.
  void click(int x, int y) { dragMouse(display, window, 1, x, y, x, y, 4, 150); }
};

struct ButtonPair {
  int saveX = 0, loadX = 0, y = 0;
};

// The Save and Load buttons: the lowest row of the panel (left of x = 370)
// holding two short runs of the buttons' blue (ImGui's dark style over the
// panel's background: about 37, 73, 110).
inline std::optional<ButtonPair> findFileButtons(const RgbaPicture& picture) {
  auto isButtonBlue = [](const uint8_t* p) {
    return std::abs(p[0] - 37) <= 6 && std::abs(p[1] - 73) <= 8 && std::abs(p[2] - 110) <= 10;
  };
  for (int y = picture.height - 1; y >= 0; --y) {
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < std::min(370, picture.width);) {
      if (!isButtonBlue(picture.at(x, y))) {
        ++x;
        continue;
      }
      const int begin = x;
      while (x < std::min(370, picture.width) && isButtonBlue(picture.at(x, y))) ++x;
      runs.emplace_back(begin, x);
    }
    if (runs.size() >= 2 && runs[0].second - runs[0].first >= 20 && runs[0].second - runs[0].first <= 80 &&
        runs[1].second - runs[1].first >= 20 && runs[1].second - runs[1].first <= 80) {
      // The middle of the buttons' height, about 20 pixels.
      return ButtonPair{(runs[0].first + runs[0].second) / 2, (runs[1].first + runs[1].second) / 2, y - 8};
    }
  }
  return std::nullopt;
}

// What a window manager sends when the close button is pressed; the test
// display has no window manager, so the test sends it.
inline void pressCloseButton(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
}

// The scene right of the panel; the panel's own lines (frame time, file
// message) change by themselves.
inline constexpr PictureRegion kLeftOfScene{0, 0, 380, 100000};
// Beside the open panel stands the overlay's text, whose frame rate changes
// by itself too.
inline constexpr PictureRegion kOverlayBesidePanel{370, 0, 640, 160};

// How far two pictures of the panel's window part in the scene beside it.
inline PictureDifference sceneDifference(const RgbaPicture& a, const RgbaPicture& b, int tolerance) {
  return comparePictures(a, b, tolerance, {kLeftOfScene, kOverlayBesidePanel});
}

// The picture once three captures 600 ms apart agree right of the panel
// (the overlay's text left out).
inline RgbaPicture stillPicture(RunningFurview& viewer) {
  RgbaPicture previous = viewer.capture();
  for (int held = 0, waited = 0; held < 2 && waited < 120000; waited += 600) {
    viewer.wait(600);
    RgbaPicture next = viewer.capture();
    held = sceneDifference(previous, next, 24).differing < 20 ? held + 1 : 0;
    previous = std::move(next);
  }
  return previous;
}

// Finds the panel's file buttons (at its top), waiting for the window to
// draw them.
inline std::optional<ButtonPair> waitForFileButtons(RunningFurview& viewer) {
  for (int tries = 0; tries < 60; ++tries) {
    if (auto buttons = findFileButtons(viewer.capture())) return buttons;
    viewer.wait(500);
  }
  return std::nullopt;
}

// Button 1 held at (x, y) for holdMs, as a quick click is.
inline void quickClick(RunningFurview& viewer, int x, int y, int holdMs) {
  dragMouse(viewer.display, viewer.window, 1, x, y, x, y, 1, holdMs);
}

// The key of keysym held for holdMs.
inline void tapKey(RunningFurview& viewer, unsigned long keysym, int holdMs) {
  focusWindow(viewer.display, viewer.window);
  const KeyCode code = XKeysymToKeycode(viewer.display, keysym);
  XTestFakeKeyEvent(viewer.display, code, True, 0);
  XSync(viewer.display, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
  XTestFakeKeyEvent(viewer.display, code, False, 0);
  XSync(viewer.display, False);
}

// The pointer to (x, y) in the window, no button down.
inline void movePointer(RunningFurview& viewer, int x, int y) {
  const WindowGeometry at = windowGeometry(viewer.display, viewer.window);
  XTestFakeMotionEvent(viewer.display, DefaultScreen(viewer.display), at.x + x, at.y + y, 0);
  XSync(viewer.display, False);
}

// The panel's frame colour (ImGui's dark style over the panel's background),
// not hovered.
inline bool isPanelFrame(const uint8_t* p) {
  return std::abs(p[0] - 32) <= 6 && std::abs(p[1] - 51) <= 6 && std::abs(p[2] - 79) <= 6;
}

struct PanelCheckbox {
  int x0 = 0, y0 = 0, side = 0;  // the square box
  int centreX() const { return x0 + side / 2; }
  int centreY() const { return y0 + side / 2; }
};

// The checkboxes of the panel's left column, top first: squares of the
// frame colour (radio buttons are round, sliders and fields wide). The
// pointer must not hover any of them.
inline std::vector<PanelCheckbox> findCheckboxes(const RgbaPicture& picture) {
  // The width of the box's edge run starting at x in row y, or 0.
  const auto boxRow = [&](int y, int& left) {
    for (int x = 8; x < 40 && x < picture.width; ++x) {
      if (!isPanelFrame(picture.at(x, y)) || isPanelFrame(picture.at(x - 1, y))) continue;
      int right = x;
      for (int r = x; r < x + 26 && r < picture.width; ++r) {
        if (isPanelFrame(picture.at(r, y))) right = r;
      }
      const int width = right - x + 1;
      if (width < 15 || width > 24 || right + 1 >= picture.width || isPanelFrame(picture.at(right + 1, y))) return 0;
      left = x;
      return width;
    }
    return 0;
  };
  std::vector<PanelCheckbox> boxes;
  for (int y = 1; y < picture.height; ++y) {
    int left = 0;
    const int width = boxRow(y, left);
    int previousLeft = 0;
    if (width == 0 || boxRow(y - 1, previousLeft) != 0) continue;
    // A top edge: the box's side runs on as far down as its width (the
    // check mark may break the rows in between, never the edges).
    int bottom = y;
    for (int b = y; b < y + width + 2 && b < picture.height; ++b) {
      if (isPanelFrame(picture.at(left, b)) && isPanelFrame(picture.at(left + width - 1, b))) bottom = b;
    }
    if (std::abs((bottom - y + 1) - width) <= 1) boxes.push_back(PanelCheckbox{left, y, width});
  }
  return boxes;
}

// Whether the box shows its check mark (ImGui's check mark blue).
inline bool showsCheckMark(const RgbaPicture& picture, const PanelCheckbox& box) {
  int marked = 0;
  for (int y = box.y0; y < box.y0 + box.side && y < picture.height; ++y) {
    for (int x = box.x0; x < box.x0 + box.side && x < picture.width; ++x) {
      const uint8_t* p = picture.at(x, y);
      if (std::abs(p[0] - 66) <= 12 && std::abs(p[1] - 150) <= 12 && std::abs(p[2] - 250) <= 12) ++marked;
    }
  }
  return marked >= 5;
}
