// furdog on a virtual display: its window, the sky and the ground, and ESC.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "testsupport/xharness.h"

namespace {

bool near(const uint8_t* pixel, int r, int g, int b, int tolerance) {
  return std::abs(pixel[0] - r) <= tolerance && std::abs(pixel[1] - g) <= tolerance &&
         std::abs(pixel[2] - b) <= tolerance;
}

TEST(FurdogWindow, OpensShowsSkyAndGroundAndEndsOnEscape) {
  Display* display = openTestDisplay();
  ASSERT_NE(display, nullptr) << "needs an X display";
  ProgramRun run;
  const std::vector<Window> earlier = windowsWithTitle(display, "Bachelorarbeit Tarnwick");
  ASSERT_TRUE(startProgram(run, std::string(FUR_RUNTIME_DIR) + "/furdog", {}, FUR_RUNTIME_DIR,
                           {"FUR_NOTICE_TIMEOUT_MS=1000"}));
  const Window window = findWindowByTitle(display, "Bachelorarbeit Tarnwick", 30000, &run, earlier);
  ASSERT_NE(window, 0u) << "no window; exit " << run.exitStatus << "\n" << run.out << run.err;
  const WindowGeometry geometry = windowGeometry(display, window);
  EXPECT_EQ(geometry.width, 1000);
  EXPECT_EQ(geometry.height, 500);

  waitWhileRunning(run, 1500);
  const RgbaPicture picture = captureWindow(display, window);
  writePng(std::string(FUR_BINARY_DIR) + "/e2e-furdog-window.png", picture);
  // Light blue (0.5, 0.7, 0.9) above the horizon, away from the overlay text.
  EXPECT_TRUE(near(picture.at(950, 20), 128, 179, 230, 2));
  EXPECT_TRUE(near(picture.at(50, 200), 128, 179, 230, 2));
  // The ground quad fills the bottom middle of the picture: not sky there.
  EXPECT_FALSE(near(picture.at(500, 480), 128, 179, 230, 20));
  EXPECT_FALSE(near(picture.at(250, 470), 128, 179, 230, 20));

  sendKey(display, window, XK_Escape);
  ASSERT_TRUE(waitForExit(run, 10000));
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_NE(run.out.find("object loaded\n"), std::string::npos);
  XCloseDisplay(display);
}

}  // namespace
