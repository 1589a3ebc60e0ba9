// furview end to end on a virtual display: the shipped dog as furdog shows
// it, every setting changing the picture, the solver swinging and settling
// the fur, a large exporter-style model, bad input with its messages, runs
// from another folder and from an installed copy.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "app/tests/e2e_support.h"
#include "furview/tests/furview_e2e_support.h"
#include "settings/settings.h"
#include "testsupport/temp_folder.h"

namespace fs = std::filesystem;

namespace {

std::string inFolder(const TempFolder& folder, const std::string& name) { return (folder.path / name).string(); }

// ---- The shipped dog, as furdog shows it ----

TEST(FurviewOnTheDog, ShowsTheSamePictureAsFurdogOnceTheHairHasSettled) {
  TempFolder folder("furview-dog");
  const std::string shot = inFolder(folder, "furview.png");
  const RgbaPicture mine = furviewPicture({shippedDog(), "--preset", "furdog", "--no-panel"}, shot);
  ASSERT_EQ(mine.width, 1000);
  ASSERT_EQ(mine.height, 500);

  RunningViewer furdog(FUR_RUNTIME_DIR, "furdog");
  ASSERT_NE(furdog.display, nullptr) << "needs an X display";
  ASSERT_NE(furdog.window, 0u) << furdog.run.out << furdog.run.err;
  const RgbaPicture theirs = waitUntilStill(furdog);
  // Without a window manager the window sits at (-1, -1): the capture of the
  // screen misses its first row and column.
  const WindowGeometry at = windowGeometry(furdog.display, furdog.window);
  EXPECT_EQ(furdog.quit(), 0);
  const RgbaPicture mineOnScreen = cropPicture(mine, std::max(0, -at.x), std::max(0, -at.y), theirs.width, theirs.height);
  savePicture(mine, "furview-dog");
  savePicture(theirs, "furview-furdog");
  savePicture(markDifferences(mineOnScreen, theirs, 0), "furview-furdog-differences");

  const PictureDifference exact = comparePictures(mineOnScreen, theirs, 0);
  const PictureDifference visible = comparePictures(mineOnScreen, theirs, 24);
  std::printf("furview against furdog, overlay corner masked: %d pixels differ at all, %d by more than 24 "
              "(channel sum); largest difference %d\n",
              exact.differing, visible.differing, exact.largest);
  // Both settle on the same rest state. At rest the hair step's rounding
  // keeps every direction trembling by about 1e-7, so single strand pixels
  // of the two pictures may still part; a different scene would differ in
  // many thousands.
  EXPECT_LE(exact.differing, 500) << "0.1 % of the window";
  EXPECT_LE(visible.differing, 250) << "0.05 % of the window";
  EXPECT_GT(modelBox(mine).width(), 100) << "the dog stands in front of the eye";
}

}  // namespace
