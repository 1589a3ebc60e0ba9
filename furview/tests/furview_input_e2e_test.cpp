// furview's window under slow frames and at rest, end to end on a virtual
// display: quick clicks and key taps that fall inside one slow frame each
// reach the panel; once the hair has settled the window keeps showing the
// live scene's picture, unchanged, until a drag or a key brings the scene
// back.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>

#include "furview/tests/furview_window_support.h"
#include "settings/settings.h"
#include "testsupport/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Frames slowed to half a second at least; clicks and taps far shorter.
constexpr const char* kSlowFrameMs = "500";
constexpr int kQuickMs = 50;

const std::vector<std::string> kSlowWindow{"--size", "1000x700", "--frame-delay", kSlowFrameMs};

// Waits until done(capture) holds, up to timeoutMs; the last capture.
template <typename Condition>
RgbaPicture waitForCapture(RunningFurview& viewer, Condition done, int timeoutMs) {
  RgbaPicture picture = viewer.capture();
  for (int waited = 0; waited < timeoutMs && !done(picture); waited += 100) {
    viewer.wait(100);
    picture = viewer.capture();
  }
  return picture;
}

// The panel's checkboxes once it is drawn, with the pointer off the panel.
std::vector<PanelCheckbox> waitForCheckboxes(RunningFurview& viewer, size_t atLeast) {
  movePointer(viewer, 900, 60);
  std::vector<PanelCheckbox> boxes;
  waitForCapture(
      viewer,
      [&](const RgbaPicture& picture) {
        boxes = findCheckboxes(picture);
        return boxes.size() >= atLeast;
      },
      60000);
  return boxes;
}

TEST(FurviewSlowFrames, EveryQuickClickOnACheckboxTogglesIt) {
  TempFolder folder("furview-slow-click");
  std::vector<std::string> args{shippedDog()};
  args.insert(args.end(), kSlowWindow.begin(), kSlowWindow.end());
  RunningFurview viewer(args, folder.path.string(), "furview - dog.obj");
  ASSERT_NE(viewer.display, nullptr) << "needs an X display";
  ASSERT_NE(viewer.window, 0u) << viewer.run.out << viewer.run.err;
  // Undercoat, then the textured skin's switch: switching the skin takes
  // no regrowth, whose progress bar would move the panel's rows.
  const std::vector<PanelCheckbox> boxes = waitForCheckboxes(viewer, 2);
  savePicture(viewer.capture(), "furview-slow-panel");
  ASSERT_GE(boxes.size(), 2u) << "the undercoat's and the textured skin's checkboxes";
  const PanelCheckbox box = boxes[1];
  bool shown = showsCheckMark(viewer.capture(), box);
  int toggles = 0;
  for (int click = 0; click < 10; ++click) {
    quickClick(viewer, box.centreX(), box.centreY(), kQuickMs);
    const bool wanted = !shown;
    const RgbaPicture after =
        waitForCapture(viewer, [&](const RgbaPicture& p) { return showsCheckMark(p, box) == wanted; }, 20000);
    if (showsCheckMark(after, box) == wanted) ++toggles;
    shown = showsCheckMark(after, box);
    if (click == 0) savePicture(after, "furview-slow-click-once");
  }
  EXPECT_EQ(toggles, 10) << "each 50 ms click toggles the checkbox once";
}

// The file name field: the long frame-coloured row just above the file
// buttons.
std::optional<int> fileFieldY(const RgbaPicture& picture, const ButtonPair& buttons) {
  for (int y = buttons.y - 12; y > 0 && y > buttons.y - 60; --y) {
    int run = 0;
    for (int x = 14; x < 240 && x < picture.width; ++x) run += isPanelFrame(picture.at(x, y)) ? 1 : 0;
    if (run > 150) return y - 8;  // the field's middle, about 20 pixels high
  }
  return std::nullopt;
}

// Files in folder that were not there before.
std::set<std::string> newFiles(const fs::path& folder, const std::set<std::string>& before) {
  std::set<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (!before.count(name)) found.insert(name);
  }
  return found;
}

TEST(FurviewSlowFrames, FiveQuickBackspacesDeleteFiveCharacters) {
  TempFolder folder("furview-slow-keys");
  std::vector<std::string> args{shippedDog()};
  args.insert(args.end(), kSlowWindow.begin(), kSlowWindow.end());
  RunningFurview viewer(args, folder.path.string(), "furview - dog.obj");
  ASSERT_NE(viewer.display, nullptr) << "needs an X display";
  ASSERT_NE(viewer.window, 0u) << viewer.run.out << viewer.run.err;
  movePointer(viewer, 900, 60);
  const std::optional<ButtonPair> buttons = waitForFileButtons(viewer);
  ASSERT_TRUE(buttons) << "the Save and Load buttons";
  const std::optional<int> fieldY = fileFieldY(viewer.capture(), *buttons);
  ASSERT_TRUE(fieldY) << "the file name field above them";
  const std::set<std::string> before = newFiles(folder.path, {});

  // Into the field right of its text ("furview.toml"): the cursor goes to
  // the end. Then five quick taps, all within a frame or two.
  quickClick(viewer, 200, *fieldY, kQuickMs);
  for (int tap = 0; tap < 5; ++tap) {
    tapKey(viewer, XK_BackSpace, kQuickMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(kQuickMs));
  }
  quickClick(viewer, buttons->saveX, buttons->y, kQuickMs);

  std::set<std::string> written;
  for (int waited = 0; waited < 60000 && written.empty(); waited += 200) {
    viewer.wait(200);
    written = newFiles(folder.path, before);
  }
  savePicture(viewer.capture(), "furview-slow-backspace");
  ASSERT_EQ(written.size(), 1u) << "one settings file saved";
  EXPECT_EQ(*written.begin(), "furview") << "\"furview.toml\" less five characters";
  // The writer is done once the file reads as settings.
  bool read = false;
  for (int waited = 0; waited < 10000 && !read; waited += 200) {
    read = readSettingsFile((folder.path / *written.begin()).string()).settings.has_value();
    if (!read) viewer.wait(200);
  }
  EXPECT_TRUE(read);
}

// ---- At rest ----

// The window's picture with the screen's clipping undone: without a window
// manager the window sits at (-1, -1), so the capture misses its first row
// and column; the same part of a screenshot.
RgbaPicture onScreen(RunningFurview& viewer, const RgbaPicture& screenshot, const RgbaPicture& capture) {
  const WindowGeometry at = windowGeometry(viewer.display, viewer.window);
  return cropPicture(screenshot, std::max(0, -at.x), std::max(0, -at.y), capture.width, capture.height);
}

// How often the running furview has said line (with --log-rest) so far.
int timesSaid(RunningFurview& viewer, const std::string& line) {
  pollProgram(viewer.run);
  int count = 0;
  for (size_t at = viewer.run.out.find(line); at != std::string::npos; at = viewer.run.out.find(line, at + 1)) ++count;
  return count;
}

constexpr const char* kRests = "furview: the scene rests\n";
constexpr const char* kLive = "furview: the scene is drawn live";

// Waits until the scene has rested count times in all.
bool waitForRest(RunningFurview& viewer, int count) {
  for (int waited = 0; waited < 120000 && timesSaid(viewer, kRests) < count; waited += 200) viewer.wait(200);
  return timesSaid(viewer, kRests) >= count;
}

TEST(FurviewAtRest, ShowsTheLiveSceneUnchangedUntilADragOrAKey) {
  TempFolder folder("furview-rest");
  const std::vector<std::string> args{shippedDog(), "--size", "1000x700"};
  // The live scene once the hair has settled, panel and all: a screenshot
  // run draws every frame.
  const RgbaPicture live = furviewPicture(args, (folder.path / "live.png").string());
  ASSERT_FALSE(live.pixels.empty());

  std::vector<std::string> logged = args;
  logged.push_back("--log-rest");
  RunningFurview viewer(logged, folder.path.string(), "furview - dog.obj");
  ASSERT_NE(viewer.display, nullptr) << "needs an X display";
  ASSERT_NE(viewer.window, 0u) << viewer.run.out << viewer.run.err;
  FrameCounter frames;
  ASSERT_TRUE(startCountingFrames(frames, viewer.window));
  movePointer(viewer, 900, 60);
  ASSERT_TRUE(waitForRest(viewer, 1)) << viewer.run.out << viewer.run.err;
  // Resting, the window still draws (the panel) but the scene is the kept
  // picture: not one pixel right of the panel changes over several frames.
  const RgbaPicture rest = viewer.capture();
  ASSERT_TRUE(waitForFrames(frames, 3, 60000, viewer.run)) << "the panel is still drawn at rest";
  const RgbaPicture later = viewer.capture();
  EXPECT_EQ(comparePictures(rest, later, 0, kLeftOfScene).differing, 0) << "the scene at rest stays as it was";
  EXPECT_EQ(timesSaid(viewer, kLive), 0) << "nothing woke it";

  const RgbaPicture liveOnScreen = onScreen(viewer, live, rest);
  savePicture(rest, "furview-rest");
  savePicture(markDifferences(liveOnScreen, rest, 0), "furview-rest-against-live");
  // The overlay's frame rate beside the panel differs between the runs.
  const PictureDifference exact = sceneDifference(liveOnScreen, rest, 0);
  const PictureDifference visible = sceneDifference(liveOnScreen, rest, 24);
  std::printf("at rest against the live screenshot, right of the panel: %d pixels differ at all, %d by more than 24\n",
              exact.differing, visible.differing);
  // The same settled hair; the hair step's rounding keeps the directions
  // trembling by about 1e-7, so single strand pixels may part.
  EXPECT_LE(exact.differing, 500);
  EXPECT_LE(visible.differing, 250);

  // A click on the panel that changes no setting (Save) leaves the scene
  // resting: only the panel is drawn.
  const std::optional<ButtonPair> buttons = findFileButtons(later);
  ASSERT_TRUE(buttons) << "the Save and Load buttons";
  quickClick(viewer, buttons->saveX, buttons->y, kQuickMs);
  for (int waited = 0; waited < 30000 && !fs::exists(folder.path / "furview.toml"); waited += 200) viewer.wait(200);
  EXPECT_TRUE(fs::exists(folder.path / "furview.toml"));
  EXPECT_EQ(timesSaid(viewer, kLive), 0) << "the scene rests through a click on the panel";
  movePointer(viewer, 900, 60);

  struct Wake {
    const char* name;
    std::function<void()> act;
  };
  const Wake wakes[] = {
      {"drag", [&] { dragMouse(viewer.display, viewer.window, 1, 650, 350, 780, 380, 8, 40); }},
      {"key", [&] { sendKey(viewer.display, viewer.window, 'r'); }},
      {"resize",
       [&] {
         XResizeWindow(viewer.display, viewer.window, 900, 640);
         XSync(viewer.display, False);
       }},
  };
  RgbaPicture before = later;
  int rests = 1;
  for (const Wake& wake : wakes) {
    SCOPED_TRACE(wake.name);
    wake.act();
    const RgbaPicture woken = waitForCapture(
        viewer, [&](const RgbaPicture& p) { return comparePictures(before, p, 24, kLeftOfScene).differing > 2000; },
        60000);
    savePicture(woken, std::string("furview-rest-woken-") + wake.name);
    EXPECT_GT(comparePictures(before, woken, 24, kLeftOfScene).differing, 2000) << "the scene comes back";
    EXPECT_EQ(timesSaid(viewer, kLive), rests) << viewer.run.out;
    ASSERT_TRUE(waitForRest(viewer, ++rests)) << "and rests again once the hair has settled";
    // What rests is the scene as drawn last, at the window's size.
    before = viewer.capture();
    ASSERT_TRUE(waitForFrames(frames, 2, 60000, viewer.run));
    EXPECT_EQ(comparePictures(before, viewer.capture(), 0, kLeftOfScene).differing, 0);
  }
}

}  // namespace
