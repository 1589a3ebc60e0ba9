// furdog on a virtual display: its window, the sky and the ground, and ESC.
#include <gtest/gtest.h>

#include <string>

#include "app/tests/e2e_support.h"

namespace {

TEST(FurdogWindow, OpensShowsSkyAndGroundAndEndsOnEscape) {
  RunningViewer viewer(FUR_RUNTIME_DIR, "furdog");
  ASSERT_NE(viewer.display, nullptr) << "needs an X display";
  ASSERT_NE(viewer.window, 0u) << "no window; exit " << viewer.run.exitStatus << "\n"
                               << viewer.run.out << viewer.run.err;
  const WindowGeometry geometry = windowGeometry(viewer.display, viewer.window);
  EXPECT_EQ(geometry.width, 1000);
  EXPECT_EQ(geometry.height, 500);

  ASSERT_TRUE(viewer.waitFrames(3, 1500)) << viewer.run.out << viewer.run.err;
  const RgbaPicture picture = viewer.capture();
  savePicture(picture, "furdog-window");
  // Sky above the horizon, away from the overlay text.
  EXPECT_TRUE(isSky(picture.at(950, 20), 2));
  EXPECT_TRUE(isSky(picture.at(50, 200), 2));
  // The ground quad fills the bottom middle of the picture: not sky there.
  EXPECT_FALSE(isSky(picture.at(500, 480), 20));
  EXPECT_FALSE(isSky(picture.at(250, 470), 20));

  EXPECT_EQ(viewer.quit(), 0);
  EXPECT_NE(viewer.run.out.find("object loaded\n"), std::string::npos);
}

}  // namespace
