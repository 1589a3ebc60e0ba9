// Grooming furview's dog end to end on a virtual display, with strokes
// driven through XTest: a bald stroke leaves skin under it and the rest of
// the picture as it was, undo and redo give back each picture exactly, a
// longer stroke raises the fur's outline, a comb stroke lays the hairs over
// and they stay so once settled, the groom saved with the settings comes
// back in a fresh window, a stroke with the mirror on changes the fur at
// the mirrored place too, and the brush circle follows the pointer before
// any stroke.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>

#include "furview/tests/furview_window_support.h"
#include "testsupport/temp_folder.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kWindow{"--size", "1000x700", "--log-rest"};

// Where the dog stands in that window beside the panel (its head to the
// right, turned toward the eye): its flank, the top of its back (whose
// outline runs about row 283 there), its tail's columns, and a place in the
// sky (where the pointer draws no brush).
constexpr int kFlankY = 345, kFlankX0 = 570, kFlankX1 = 700;
constexpr int kBackY = 295, kBackX0 = 600, kBackX1 = 720;
constexpr int kTailX0 = 540, kTailX1 = 552;
constexpr int kSkyX = 940, kSkyY = 140;

// The key of keysym with Ctrl held.
void tapCtrlKey(RunningFurview& viewer, unsigned long keysym) {
  focusWindow(viewer.display, viewer.window);
  const KeyCode ctrl = XKeysymToKeycode(viewer.display, XK_Control_L);
  const KeyCode code = XKeysymToKeycode(viewer.display, keysym);
  XTestFakeKeyEvent(viewer.display, ctrl, True, 0);
  XTestFakeKeyEvent(viewer.display, code, True, 0);
  XSync(viewer.display, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  XTestFakeKeyEvent(viewer.display, code, False, 0);
  XTestFakeKeyEvent(viewer.display, ctrl, False, 0);
  XSync(viewer.display, False);
}

size_t restCount(const RunningFurview& viewer) {
  size_t count = 0;
  for (size_t at = viewer.run.out.find("the scene rests"); at != std::string::npos;
       at = viewer.run.out.find("the scene rests", at + 1)) {
    ++count;
  }
  return count;
}

// The picture once the scene rests again (its hair settled) after an
// action taken when it had rested `before` times.
RgbaPicture restedPicture(RunningFurview& viewer, size_t before) {
  for (int waited = 0; waited < 180000 && restCount(viewer) <= before; waited += 200) viewer.wait(200);
  EXPECT_GT(restCount(viewer), before) << "the scene never rested again";
  viewer.wait(300);
  return viewer.capture();
}

// A stroke with the left button, then the pointer off the model and the
// picture once the scene rests.
RgbaPicture stroke(RunningFurview& viewer, int x0, int y0, int x1, int y1) {
  const size_t before = restCount(viewer);
  dragMouse(viewer.display, viewer.window, 1, x0, y0, x1, y1, 16, 120);
  movePointer(viewer, kSkyX, kSkyY);
  return restedPicture(viewer, before);
}

RgbaPicture ctrlKeyThenRest(RunningFurview& viewer, unsigned long keysym) {
  const size_t before = restCount(viewer);
  tapCtrlKey(viewer, keysym);
  return restedPicture(viewer, before);
}

// What llvmpipe may round differently between two drawings of one scene.
constexpr int kLlvmpipeSlack = 2;

// Pictures of one scene: settled hair lies at its exact rest however it got
// there, so no pixel may differ by more than the rasteriser's slack.
void expectSamePicture(const RgbaPicture& a, const RgbaPicture& b, const char* what) {
  const PictureDifference exact = comparePictures(a, b, 0, {kLeftOfScene, kOverlayBesidePanel});
  const PictureDifference near = comparePictures(a, b, kLlvmpipeSlack, {kLeftOfScene, kOverlayBesidePanel});
  std::printf("%s: %d pixels differ, %d by more than %d\n", what, exact.differing, near.differing, kLlvmpipeSlack);
  EXPECT_EQ(near.differing, 0) << what << ": largest " << near.largest;
}

bool isSky(const uint8_t* p) { return p[2] > 180 && p[2] > p[0] + 40 && p[1] > 120; }
// The dog's browns and skin: red over green (the lawn is green, the sky blue).
bool isDog(const uint8_t* p) { return !isSky(p) && p[0] > p[1] + 10; }

// Per column, the first row from the top that shows the dog (the first
// view looks down on it, so the lawn lies above its back).
int outlineTop(const RgbaPicture& picture, int x) {
  for (int y = 150; y < picture.height; ++y) {
    if (isDog(picture.at(x, y))) return y;
  }
  return picture.height;
}

// The mean outline height over the columns [x0, x1).
double meanOutlineTop(const RgbaPicture& picture, int x0, int x1) {
  double sum = 0.0;
  for (int x = x0; x < x1; ++x) sum += outlineTop(picture, x);
  return sum / (x1 - x0);
}

// Waits for standard output to hold a line matching pattern after `from`.
std::smatch waitForLine(RunningFurview& viewer, const std::regex& pattern, size_t from, int timeoutMs) {
  std::smatch match;
  for (int waited = 0; waited <= timeoutMs; waited += 200) {
    static std::string text;
    text = viewer.run.out.substr(std::min(from, viewer.run.out.size()));
    if (std::regex_search(text, match, pattern)) return match;
    viewer.wait(200);
  }
  return match;
}

TEST(FurviewGroom, StrokesUndoRedoCombAndTheSavedGroomInAFreshWindow) {
  TempFolder folder("furview-groom");
  std::vector<std::string> args{shippedDog()};
  args.insert(args.end(), kWindow.begin(), kWindow.end());
  RgbaPicture saved;
  {
    RunningFurview viewer(args, folder.path.string(), "furview - dog.obj");
    ASSERT_NE(viewer.display, nullptr) << "needs an X display";
    ASSERT_NE(viewer.window, 0u) << viewer.run.out << viewer.run.err;
    movePointer(viewer, kSkyX, kSkyY);
    const RgbaPicture plain = restedPicture(viewer, 0);
    savePicture(plain, "furview-groom-plain");

    // Groom mode, the Thinner tool: a bald stroke over the flank.
    tapKey(viewer, XK_g, 60);
    tapKey(viewer, XK_4, 60);
    const RgbaPicture bald = stroke(viewer, kFlankX0, kFlankY, kFlankX1, kFlankY);
    savePicture(bald, "furview-groom-bald");
    savePicture(markDifferences(plain, bald, 0), "furview-groom-bald-changes");
    // Away from the stroke (the brush's reach and the fur's around it)
    // nothing changed.
    const PictureRegion reach{kFlankX0 - 90, kFlankY - 90, kFlankX1 + 90, kFlankY + 90};
    const PictureDifference outside =
        comparePictures(plain, bald, kLlvmpipeSlack, {kLeftOfScene, kOverlayBesidePanel, reach});
    std::printf("bald: %d pixels outside the stroke's reach differ by more than %d\n", outside.differing, kLlvmpipeSlack);
    EXPECT_EQ(outside.differing, 0) << "largest " << outside.largest;
    EXPECT_GT(comparePictures(plain, bald, 24, {kLeftOfScene, kOverlayBesidePanel}).differing, 500);
    // Under the stroke's middle only bare skin shows: one flat colour (the
    // skin is drawn unlit), where the fur's strands were many.
    const uint8_t* skin = bald.at((kFlankX0 + kFlankX1) / 2, kFlankY);
    int furPixels = 0, plainFurPixels = 0;
    for (int y = kFlankY - 4; y <= kFlankY + 4; ++y) {
      for (int x = kFlankX0 + 25; x < kFlankX1 - 25; ++x) {
        const auto apart = [&](const uint8_t* p) {
          return std::abs(p[0] - skin[0]) + std::abs(p[1] - skin[1]) + std::abs(p[2] - skin[2]) > 12;
        };
        furPixels += apart(bald.at(x, y)) ? 1 : 0;
        plainFurPixels += apart(plain.at(x, y)) ? 1 : 0;
      }
    }
    EXPECT_EQ(furPixels, 0) << "fur left under the bald stroke";
    EXPECT_GT(plainFurPixels, 200) << "the fur was there before";

    // Undo gives back the plain picture, redo the bald one.
    const RgbaPicture undone = ctrlKeyThenRest(viewer, XK_z);
    savePicture(undone, "furview-groom-undone");
    expectSamePicture(plain, undone, "undo");
    expectSamePicture(bald, ctrlKeyThenRest(viewer, XK_y), "redo");

    // Longer, four times along the top of the back: the outline rises there
    // and nowhere far from it.
    tapKey(viewer, XK_1, 60);
    RgbaPicture longer;
    for (int pass = 0; pass < 4; ++pass) longer = stroke(viewer, kBackX0, kBackY, kBackX1, kBackY);
    savePicture(longer, "furview-groom-longer");
    const double before = meanOutlineTop(bald, kBackX0 + 30, kBackX1 - 30);
    const double after = meanOutlineTop(longer, kBackX0 + 30, kBackX1 - 30);
    std::printf("outline over the back: %.1f rows before, %.1f after the longer strokes\n", before, after);
    // Seen from above (the first view), the taller fur rises some 8 rows.
    EXPECT_GT(before - after, 1.5) << "the fur stands taller there";
    ASSERT_LT(meanOutlineTop(bald, kTailX0, kTailX1), 260.0) << "the tail stands in its columns";
    EXPECT_EQ(meanOutlineTop(bald, kTailX0, kTailX1), meanOutlineTop(longer, kTailX0, kTailX1)) << "the tail is as it was";

    // Comb: the hairs under a stroke lie over toward it, and stay so once
    // the hair has settled (the rest's log line says how they lie).
    tapKey(viewer, XK_5, 60);
    const size_t logFrom = viewer.run.out.size();
    // The settled combed dog is the picture the saved groom must give back.
    saved = stroke(viewer, kFlankX0, kFlankY + 20, kFlankX1, kFlankY + 20);
    const std::regex combLine(
        "combed ([0-9]+) hairs: ([0-9.]+) degrees off the normal \\(comb ([0-9.]+)\\), leaning ([0-9.]+) degrees");
    const std::smatch comb = waitForLine(viewer, combLine, logFrom, 120000);
    ASSERT_FALSE(comb.empty()) << viewer.run.out;
    const double off = std::stod(comb[2]), rest = std::stod(comb[3]), lean = std::stod(comb[4]);
    std::printf("combed %s hairs: %.1f degrees off the normal (their rest %.1f), %.1f from the comb\n",
                comb[1].str().c_str(), off, rest, lean);
    EXPECT_GT(std::stoi(comb[1]), 10);
    EXPECT_GT(rest, 30.0);
    EXPECT_NEAR(off, rest, 10.0) << "settled on the comb's rest";
    EXPECT_LT(lean, 15.0) << "leaning the comb's way";

    // Save: the settings and, beside them, the groom they name.
    const std::optional<ButtonPair> buttons = waitForFileButtons(viewer);
    ASSERT_TRUE(buttons.has_value());
    viewer.click(buttons->saveX, buttons->y);
    for (int waited = 0; waited < 20000 && !fs::exists(folder.path / "furview.groom"); waited += 200) viewer.wait(200);
    ASSERT_TRUE(fs::exists(folder.path / "furview.groom"));
    savePicture(saved, "furview-groom-saved");
  }
  // A fresh window from the saved settings shows the same groomed dog.
  std::vector<std::string> again{shippedDog(), "--settings", "furview.toml"};
  again.insert(again.end(), kWindow.begin(), kWindow.end());
  RunningFurview fresh(again, folder.path.string(), "furview - dog.obj");
  ASSERT_NE(fresh.window, 0u) << fresh.run.out << fresh.run.err;
  movePointer(fresh, kSkyX, kSkyY);
  const RgbaPicture loaded = restedPicture(fresh, 0);
  savePicture(loaded, "furview-groom-loaded");
  savePicture(markDifferences(saved, loaded, 0), "furview-groom-loaded-changes");
  expectSamePicture(saved, loaded, "saved and loaded");
  EXPECT_EQ(meanOutlineTop(saved, kBackX0 + 30, kBackX1 - 30), meanOutlineTop(loaded, kBackX0 + 30, kBackX1 - 30));
}

// The brush circle's yellow (drawn unlit, opaque), far from the fur's
// browns, the grass and the sky.
bool isBrushYellow(const uint8_t* p) { return p[0] > 220 && p[1] > 180 && p[1] < 240 && p[2] < 110; }

// The brush circle's pixels in the scene right of the panel, and their
// mean place.
struct CirclePixels {
  int count = 0;
  double x = 0.0, y = 0.0;
};

CirclePixels circlePixels(const RgbaPicture& picture) {
  CirclePixels circle;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (kLeftOfScene.holds(x, y) || kOverlayBesidePanel.holds(x, y) || !isBrushYellow(picture.at(x, y))) continue;
      ++circle.count;
      circle.x += x;
      circle.y += y;
    }
  }
  if (circle.count > 0) {
    circle.x /= circle.count;
    circle.y /= circle.count;
  }
  return circle;
}

// Groom mode on and the pointer over the dog, no button pressed yet: the
// brush circle shows where the brush would land, and follows the pointer,
// also once the scene has come to rest.
TEST(FurviewGroom, TheBrushCircleFollowsThePointerBeforeAnyStroke) {
  TempFolder folder("furview-groom-hover");
  std::vector<std::string> args{shippedDog()};
  args.insert(args.end(), kWindow.begin(), kWindow.end());
  RunningFurview viewer(args, folder.path.string(), "furview - dog.obj");
  ASSERT_NE(viewer.display, nullptr) << "needs an X display";
  ASSERT_NE(viewer.window, 0u) << viewer.run.out << viewer.run.err;
  movePointer(viewer, kFlankX0, kFlankY);
  const RgbaPicture plain = restedPicture(viewer, 0);
  EXPECT_EQ(circlePixels(plain).count, 0) << "no circle outside groom mode";

  tapKey(viewer, XK_g, 60);
  for (const int x : {kFlankX0, kFlankX1}) {
    const size_t before = restCount(viewer);
    movePointer(viewer, x - 5, kFlankY - 5);
    movePointer(viewer, x, kFlankY);
    const RgbaPicture hovered = restedPicture(viewer, before);
    savePicture(hovered, "furview-groom-hover-" + std::to_string(x));
    const CirclePixels circle = circlePixels(hovered);
    std::printf("pointer at (%d, %d): %d pixels of the circle about (%.0f, %.0f)\n", x, kFlankY, circle.count, circle.x,
                circle.y);
    EXPECT_GT(circle.count, 60) << "the circle at rest, before any stroke";
    EXPECT_NEAR(circle.x, x, 25.0) << "around the pointer";
    EXPECT_NEAR(circle.y, kFlankY, 25.0) << "around the pointer";
  }
  // Over the sky the brush lands nowhere: no circle.
  const size_t before = restCount(viewer);
  movePointer(viewer, kSkyX, kSkyY);
  EXPECT_EQ(circlePixels(restedPicture(viewer, before)).count, 0);
}

// Pixels differing beyond the slack inside a region and outside it, with
// the mean place of those outside.
struct SplitChange {
  int inside = 0, outside = 0;
  double outsideX = 0.0, outsideY = 0.0;
};

SplitChange splitChange(const RgbaPicture& a, const RgbaPicture& b, const PictureRegion& region) {
  SplitChange change;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (kLeftOfScene.holds(x, y) || kOverlayBesidePanel.holds(x, y)) continue;
      const uint8_t* p = a.at(x, y);
      const uint8_t* q = b.at(x, y);
      bool differs = false;
      for (int c = 0; c < 3; ++c) differs = differs || std::abs(p[c] - q[c]) > kLlvmpipeSlack;
      if (!differs) continue;
      if (region.holds(x, y)) {
        ++change.inside;
      } else {
        ++change.outside;
        change.outsideX += x;
        change.outsideY += y;
      }
    }
  }
  if (change.outside > 0) {
    change.outsideX /= change.outside;
    change.outsideY /= change.outside;
  }
  return change;
}

// The mirror across x (the dog's length): a bald stroke over the rear flank
// bares the fur there and, at the same height, across the dog's middle; the
// same stroke without the mirror changes nothing away from it.
TEST(FurviewGroom, AMirroredStrokeChangesTheFurAtTheMirroredPlaceToo) {
  TempFolder folder("furview-groom-mirror");
  std::vector<std::string> args{shippedDog()};
  args.insert(args.end(), kWindow.begin(), kWindow.end());
  RunningFurview viewer(args, folder.path.string(), "furview - dog.obj");
  ASSERT_NE(viewer.display, nullptr) << "needs an X display";
  ASSERT_NE(viewer.window, 0u) << viewer.run.out << viewer.run.err;
  movePointer(viewer, kSkyX, kSkyY);
  const RgbaPicture plain = restedPicture(viewer, 0);

  // Groom mode, Thinner, the mirror across x.
  tapKey(viewer, XK_g, 60);
  tapKey(viewer, XK_4, 60);
  tapKey(viewer, XK_m, 60);
  constexpr int kRearX0 = 566, kRearX1 = 606;
  const PictureRegion reach{kRearX0 - 90, kFlankY - 90, kRearX1 + 90, kFlankY + 90};
  const RgbaPicture mirrored = stroke(viewer, kRearX0, kFlankY, kRearX1, kFlankY);
  savePicture(mirrored, "furview-groom-mirrored");
  savePicture(markDifferences(plain, mirrored, kLlvmpipeSlack), "furview-groom-mirrored-changes");
  const SplitChange both = splitChange(plain, mirrored, reach);
  std::printf("mirrored stroke: %d pixels changed under it, %d beyond its reach around (%.0f, %.0f)\n", both.inside,
              both.outside, both.outsideX, both.outsideY);
  EXPECT_GT(both.inside, 300) << "bared under the stroke";
  // The mirrored place lies toward the dog's head, nearer the eye.
  EXPECT_GT(both.outside, 200) << "bared across the middle";
  EXPECT_GT(both.outsideX, reach.x1) << "on the dog's other half";
  EXPECT_NEAR(both.outsideY, kFlankY, 80.0) << "at about the stroke's height";

  // Undone, and the mirror stepped on through y and z to off: the same
  // stroke bares only the rear flank.
  const RgbaPicture undone = ctrlKeyThenRest(viewer, XK_z);
  expectSamePicture(plain, undone, "mirrored stroke undone");
  for (int press = 0; press < 3; ++press) tapKey(viewer, XK_m, 60);
  const RgbaPicture single = stroke(viewer, kRearX0, kFlankY, kRearX1, kFlankY);
  savePicture(single, "furview-groom-unmirrored");
  const SplitChange one = splitChange(plain, single, reach);
  std::printf("stroke without the mirror: %d pixels changed under it, %d beyond its reach\n", one.inside, one.outside);
  EXPECT_GT(one.inside, 300);
  EXPECT_EQ(one.outside, 0);
}

}  // namespace
