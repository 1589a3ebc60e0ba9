// The four programs end to end on a virtual display, driven through the X
// server: the window, the overlay, the mouse and key commands, and start-up
// failures.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <fstream>

#include "app/tests/e2e_support.h"

namespace {

constexpr Region kHintRegion{10, 58, 200, 104};
constexpr Region kFrameRateRegion{10, 22, 130, 42};

class EveryProgram : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryProgram, OpensTheSameWindowWithHintsAndAFrameRate) {
  RunningViewer viewer(FUR_RUNTIME_DIR, GetParam());
  ASSERT_NE(viewer.display, nullptr) << "needs an X display";
  ASSERT_NE(viewer.window, 0u) << viewer.run.out << viewer.run.err;
  const WindowGeometry geometry = windowGeometry(viewer.display, viewer.window);
  EXPECT_EQ(geometry.width, 1000);
  EXPECT_EQ(geometry.height, 500);
  // The rate appears with the first frame drawn after the first second; a
  // slow machine may take a few frames longer to get there.
  const RgbaPicture picture =
      waitForPicture(viewer, [](const RgbaPicture& p) { return whitePixels(p, kFrameRateRegion) > 40; });
  savePicture(picture, GetParam());
  EXPECT_GT(whitePixels(picture, kHintRegion), 150) << "the three hint lines";
  EXPECT_GT(whitePixels(picture, kFrameRateRegion), 40) << "the frame rate, once a second has passed";
  EXPECT_GT(modelBox(picture).width(), 100) << "the model stands in front of the eye";
  EXPECT_EQ(viewer.quit(), 0);
  EXPECT_NE(viewer.run.out.find("object loaded\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Programs, EveryProgram, ::testing::Values("furdog", "furdog2", "furgrass", "fursp"));

// The picture at least waitMs and frames frames after pressing key presses
// times (the dynamics step once a frame, so a slow machine shows the same
// pictures, only later).
RgbaPicture afterKey(RunningViewer& viewer, char key, int presses = 1, int waitMs = 500, int frames = 3) {
  for (int i = 0; i < presses; ++i) viewer.key(static_cast<unsigned char>(key));
  viewer.waitFrames(frames, waitMs);
  return viewer.capture();
}

// One furdog run through every command. The first frame carries the model
// three units away from the eye, which swings every hair towards the viewer;
// each step below starts once the fur has come to rest again.
TEST(FurdogCommands, MouseAndKeysChangeTheSceneAsTheyShould) {
  RunningViewer viewer(FUR_RUNTIME_DIR, "furdog");
  ASSERT_NE(viewer.display, nullptr) << "needs an X display";
  ASSERT_NE(viewer.window, 0u) << viewer.run.out << viewer.run.err;
  const RgbaPicture rest = waitUntilStill(viewer);

  {
    SCOPED_TRACE("left drag: the model turns, the fur trails and settles");
    dragMouse(viewer.display, viewer.window, 1, 500, 250, 620, 250, 12, 15);
    viewer.waitFrames(2, 250);
    const RgbaPicture swinging = viewer.capture();
    const RgbaPicture turned = waitUntilStill(viewer);
    savePicture(swinging, "furdog-swinging");
    savePicture(turned, "furdog-turned");
    EXPECT_GT(differingPixels(rest, turned), 3000) << "the model turned";
    EXPECT_GT(differingPixels(swinging, turned), 100) << "the fur still moved after the drag ended";
  }
  {
    SCOPED_TRACE("middle drag: the model moves to the right");
    const Box before = modelBox(viewer.capture());
    dragMouse(viewer.display, viewer.window, 2, 500, 250, 580, 250, 8, 15);
    const Box after = modelBox(waitUntilStill(viewer));
    // 80 pixels of drag move the model by 0.2 units to the right.
    EXPECT_GT(after.centreX() - before.centreX(), 20);
    EXPECT_NEAR(after.width(), before.width(), 12);
  }
  const RgbaPicture settled = waitUntilStill(viewer);
  {
    SCOPED_TRACE("r hides the fur object and brings it back");
    const RgbaPicture hidden = afterKey(viewer, 'r');
    EXPECT_EQ(modelBox(hidden).x1, -1) << "nothing of the fur object is drawn";
    EXPECT_GT(whitePixels(hidden, kHintRegion), 150) << "the overlay still is";
    EXPECT_LT(differingPixels(settled, afterKey(viewer, 'r')), 150) << "the hair where it was";
  }
  for (const char key : {'n', 'p', 'w'}) {
    SCOPED_TRACE(std::string("key ") + key + " shows its drawing and hides it again");
    const RgbaPicture shown = afterKey(viewer, key);
    savePicture(shown, std::string("furdog-key-") + key);
    EXPECT_GT(differingPixels(settled, shown), 300);
    EXPECT_LT(differingPixels(settled, afterKey(viewer, key)), 150);
  }
  {
    // 'k' pushes the tail tip (behind, on the left of the picture), 'l' the
    // near ear (on the head, on the right).
    SCOPED_TRACE("k and l push the hair of the tail and the ear");
    const Box dog = modelBox(settled);
    const Region tailSide{dog.x0, dog.y0, dog.x0 + dog.width() / 3, dog.y1 + 1};
    const Region headSide{dog.x1 - dog.width() / 3, dog.y0, dog.x1 + 1, dog.y1 + 1};
    // Each push is compared with a picture of the fur fully at rest (to the
    // same tolerance), so what moves is what the key pushed.
    const RgbaPicture calm = waitUntilStill(viewer, kPatienceMs, 12, 4);
    const RgbaPicture pushedTail = afterKey(viewer, 'k', 3, 300, 2);
    savePicture(pushedTail, "furdog-key-k");
    const int tailMoved = differingPixels(calm, pushedTail, tailSide, 12);
    const int headMoved = differingPixels(calm, pushedTail, headSide, 12);
    EXPECT_GT(tailMoved, 2 * headMoved + 5) << "tail " << tailMoved << ", head " << headMoved;
    // The pushed hair swings back to exactly where it was.
    const RgbaPicture calmAgain = waitUntilLike(viewer, calm, kPatienceMs, 12, 8);
    EXPECT_LT(differingPixels(calm, calmAgain, kSceneRegion, 12), 8) << "the tail hair came back to rest";
    const RgbaPicture pushedEar = afterKey(viewer, 'l', 3, 300, 2);
    savePicture(pushedEar, "furdog-key-l");
    const int earMoved = differingPixels(calm, pushedEar, headSide, 12);
    const int tailStill = differingPixels(calm, pushedEar, tailSide, 12);
    EXPECT_GT(earMoved, 2 * tailStill + 5) << "ear " << earMoved << ", tail " << tailStill;
  }
  EXPECT_EQ(viewer.quit(), 0);
}

// The widest row of the model: gravity bends the side hairs of the ball
// downwards, which narrows it.
int widestRow(const RgbaPicture& picture) {
  int widest = 0;
  for (int y = 0; y < kHorizonRow; ++y) {
    int count = 0;
    for (int x = 0; x < picture.width; ++x) {
      if (!inRegion(kOverlayRegion, x, y) && !isSky(picture.at(x, y))) ++count;
    }
    widest = std::max(widest, count);
  }
  return widest;
}

TEST(FurspGravity, XBendsTheFurDownAndBack) {
  RunningViewer viewer(FUR_RUNTIME_DIR, "fursp");
  ASSERT_NE(viewer.window, 0u) << viewer.run.out << viewer.run.err;
  const RgbaPicture upright = waitUntilStill(viewer);
  const RgbaPicture afterShiftX = afterKey(viewer, 'X', 1, 1500);  // with Shift: ignored
  viewer.key('x');
  const RgbaPicture bent = waitUntilStill(viewer);
  savePicture(bent, "fursp-gravity");
  EXPECT_LT(differingPixels(upright, afterShiftX) * 10, differingPixels(upright, bent));
  EXPECT_LT(widestRow(bent), widestRow(upright) - 2);
  // The top of the ball, where the hairs stand straight up, lies lower.
  EXPECT_GT(differingPixels(upright, bent), 500);
  viewer.key('x');
  EXPECT_NEAR(widestRow(waitUntilStill(viewer)), widestRow(upright), 1);
  EXPECT_EQ(viewer.quit(), 0);
}

struct StartupFailure {
  const char* name;
  const char* program;
  const char* removed;  // file removed from the runtime copy
  const char* out;      // expected on standard output
  const char* err;      // expected on standard error
};

class StartupFailureTest : public ::testing::TestWithParam<StartupFailure> {};

TEST_P(StartupFailureTest, EndsWithStatusOneAndSaysWhy) {
  const StartupFailure c = GetParam();
  RuntimeCopy copy;
  std::filesystem::remove(copy.path(c.removed));
  ProgramRun run;
  ASSERT_TRUE(startProgram(run, copy.path(c.program), {}, copy.folder.string(), {"FUR_NOTICE_TIMEOUT_MS=500"}));
  ASSERT_TRUE(waitForExit(run, kPatienceMs));
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
  EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Files, StartupFailureTest,
    ::testing::Values(
        StartupFailure{"model", "furdog", "objects/dog.obj", "",
                       "glmReadOBJ() failed: can't open data file \"./objects/dog.obj\".\n"},
        StartupFailure{"material", "fursp", "objects/sp.mtl", "",
                       "glmReadMTL() failed: can't open material file \"./objects/sp.mtl\".\n"},
        StartupFailure{"named_texture", "furdog", "textures/fur/zebra.tga", "\nUnable to load TGA File!\n",
                       "textures/fur/zebra.tga"},
        StartupFailure{"grass_skin", "furgrass", "textures/fur/gras.tga", "\nUnable to load TGA File!\n",
                       "gras.tga"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StartupFailureTest, GrassSkinIsReadOnlyByFurgrass) {
  RuntimeCopy copy;
  std::filesystem::remove(copy.path("textures/fur/gras.tga"));
  for (const char* program : {"furdog", "furdog2", "fursp"}) {
    RunningViewer viewer(copy.folder.string(), program);
    ASSERT_NE(viewer.window, 0u) << program << " (exit " << viewer.run.exitStatus << "): " << viewer.run.out
                                 << viewer.run.err;
    EXPECT_EQ(viewer.quit(), 0) << program;
  }
}

TEST(ShaderFailure, NoticeWaitsForOkThenTheViewerRunsWithoutShells) {
  RuntimeCopy copy;
  std::ofstream(copy.path("shader/furFragment.cg")) << "#version 410 compatibility\nthis is not a shader;\n";
  Display* display = openTestDisplay();
  ASSERT_NE(display, nullptr);
  ProgramRun run;
  const std::vector<Window> earlier = windowsWithTitle(display, kWindowTitle);
  ASSERT_TRUE(startProgram(run, copy.path("furdog"), {}, copy.folder.string()));
  const Window notice = findWindowByTitle(display, "Error", kPatienceMs, &run);
  ASSERT_NE(notice, 0u) << run.out << run.err;
  waitWhileRunning(run, 1500);
  EXPECT_FALSE(run.exited) << "the notice waits for its OK";
  sendKey(display, notice, XK_Return);
  const Window window = findWindowByTitle(display, kWindowTitle, kPatienceMs, &run, earlier);
  ASSERT_NE(window, 0u);
  FrameCounter frames;
  ASSERT_TRUE(startCountingFrames(frames, window));
  ASSERT_TRUE(waitForFrames(frames, 3, kPatienceMs, run)) << run.out << run.err;
  const RgbaPicture picture = captureWindow(display, window);
  savePicture(picture, "furdog-broken-shader");
  EXPECT_GT(modelBox(picture).width(), 100) << "the skin is still drawn";
  sendKey(display, window, XK_Escape);
  ASSERT_TRUE(waitForExit(run, kPatienceMs));
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_NE(run.err.find("furFragment.cg"), std::string::npos) << run.err;
  XCloseDisplay(display);
}

}  // namespace
