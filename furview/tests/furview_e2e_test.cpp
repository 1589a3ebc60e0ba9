// furview end to end on a virtual display: the shipped dog as furdog shows
// it, every setting changing the picture, the solver swinging and settling
// the fur, the window's close button, the model framed beside the panel,
// zoomed and framed again, a large exporter-style model, bad input
// with its messages, runs from another folder and from an installed copy
// (also on a GLB with its picture inside).
#include <gtest/gtest.h>

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "app/tests/e2e_support.h"
#include "furview/tests/furview_e2e_support.h"
#include "furview/tests/furview_window_support.h"
#include "furview/commandline.h"
#include "furview/messages.h"
#include "model/objmodel.h"
#include "model/tests/closed_shapes.h"
#include "settings/settings.h"
#include "testsupport/temp_folder.h"
#include "testsupport/texturedquad.h"

namespace fs = std::filesystem;

namespace {

std::string inFolder(const TempFolder& folder, const std::string& name) { return (folder.path / name).string(); }

// text with every "@" replaced by folder.
std::string placed(std::string text, const std::string& folder) {
  for (size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, folder);
  return text;
}

// The dog and its materials copied into folder.
void copyDog(const TempFolder& folder) {
  for (const char* name : {"dog.obj", "dog.mtl"}) {
    fs::copy_file(fs::path(FUR_RUNTIME_DIR) / "objects" / name, folder.path / name);
  }
}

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

// ---- Each setting changes the picture ----

// The settings furdog starts with, written out whole.
FurPreset furdogSettings() { return *settingsForPreset("furdog"); }

std::string writeSettings(const TempFolder& folder, const std::string& name, const FurPreset& settings) {
  return folder.write(name, formatSettings(settings));
}

// A short run of a fixed number of frames: the same for the reference and
// every case, so the hair is at the same point of its first swing in both.
constexpr const char* kShortRun = "40";

struct SettingCase {
  const char* name;
  std::function<void(FurPreset&)> change;
  // Settings the change is made on and compared with, when furdog's own
  // cannot show it.
  std::function<void(FurPreset&)> base = {};
  int minDifferingPixels = 300;
};

class EachSetting : public ::testing::TestWithParam<SettingCase> {
 protected:
  // furdog's picture after the short run, made once for the whole table.
  static const RgbaPicture& reference() {
    static TempFolder folder("furview-reference");
    static const RgbaPicture picture = [] {
      const std::string file = writeSettings(folder, "furdog.toml", furdogSettings());
      return furviewPicture({shippedDog(), "--settings", file, "--no-panel", "--frames", kShortRun},
                            (folder.path / "reference.png").string());
    }();
    return picture;
  }
};

TEST_P(EachSetting, ChangesThePicture) {
  TempFolder folder("furview-setting");
  FurPreset settings = furdogSettings();
  RgbaPicture ownBase;
  if (GetParam().base) {
    GetParam().base(settings);
    const std::string file = writeSettings(folder, "base.toml", settings);
    ownBase = furviewPicture({shippedDog(), "--settings", file, "--no-panel", "--frames", kShortRun},
                             inFolder(folder, "base.png"));
  }
  const RgbaPicture& before = GetParam().base ? ownBase : reference();
  ASSERT_FALSE(before.pixels.empty());
  GetParam().change(settings);
  ASSERT_FALSE(validateSettings(settings).has_value()) << "the case itself must be valid";
  const std::string file = writeSettings(folder, "changed.toml", settings);
  const RgbaPicture after = furviewPicture({shippedDog(), "--settings", file, "--no-panel", "--frames", kShortRun},
                                           inFolder(folder, "changed.png"));
  savePicture(after, std::string("furview-setting-") + GetParam().name);
  const PictureDifference difference = comparePictures(before, after, 24);
  EXPECT_GE(difference.differing, GetParam().minDifferingPixels) << GetParam().name;
}

void enableGravity(FurPreset& s) { s.dynamics.gravityOn = true; }

const SettingCase kSettingCases[] = {
    {"shell_count", [](FurPreset& s) { s.growth.shellCount = 12; }},
    {"shell_spacing", [](FurPreset& s) { s.surface.shellSpacing = 0.003f; }},
    {"texture_size", [](FurPreset& s) { s.growth.textureSize = 64; }},
    {"height_exponent", [](FurPreset& s) { s.surface.shellHeightExponent = 3.0f; }},
    {"strand_density", [](FurPreset& s) { s.growth.strandDensity = 200; }},
    {"strand_bend", [](FurPreset& s) { s.growth.strandBend = 400; }},
    {"strand_length_variation", [](FurPreset& s) { s.growth.strandLengthVariation = 1; }},
    {"undercoat_off", [](FurPreset& s) { s.growth.withUndercoat = false; }},
    {"undercoat_height", [](FurPreset& s) { s.growth.undercoatHeight = 25; }},
    {"undercoat_density", [](FurPreset& s) { s.growth.undercoatDensity = 1; }},
    {"undercoat_bend", [](FurPreset& s) { s.growth.undercoatBend = 60; }},
    {"undercoat_length_variation", [](FurPreset& s) { s.growth.undercoatLengthVariation = 1; }},
    {"skin_texture", [](FurPreset& s) {
       s.surface.useSkinTexture = true;
       s.surface.skinTexturePath = "./textures/fur/zebra.tga";
     }},
    {"mesh_separate", [](FurPreset& s) { s.surface.meshBuild = MeshBuild::verticesPerTriangle; }},
    // The dog is closed: fins stand on open edges, which every triangle of
    // its own has.
    {"fins", [](FurPreset& s) { s.surface.useFins = true; },
     [](FurPreset& s) { s.surface.meshBuild = MeshBuild::verticesPerTriangle; }},
    {"grass_shaders", [](FurPreset& s) { s.surface.shaders = ShaderPair::grass; }},
    {"spring_solver", [](FurPreset& s) { s.dynamics.hairDriver = HairDriver::springSolver; }},
    {"gravity", enableGravity},
    {"gravity_strength", [](FurPreset& s) {
       enableGravity(s);
       s.dynamics.gravityStrength = -30.0f;
     }},
    {"spring", [](FurPreset& s) { s.dynamics.hairSpring = 0.5f; }},
    {"damping", [](FurPreset& s) { s.dynamics.hairDamping = 0.2f; }},
    {"fur_off", [](FurPreset& s) { s.display.renderFur = false; }},
    {"normals", [](FurPreset& s) { s.display.showNormals = true; }},
    {"hair_directions", [](FurPreset& s) { s.display.showHairDirections = true; }},
    {"wireframe", [](FurPreset& s) { s.display.showWireframe = true; }},
};

INSTANTIATE_TEST_SUITE_P(Settings, EachSetting, ::testing::ValuesIn(kSettingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The spring solver swings and settles the fur ----

TEST(FurviewSolver, SwingsTheFurAndLetsItSettle) {
  TempFolder folder("furview-solver");
  FurPreset settings = furdogSettings();
  settings.dynamics.hairDriver = HairDriver::springSolver;
  const std::string file = writeSettings(folder, "solver.toml", settings);
  const std::vector<std::string> args{shippedDog(), "--settings", file, "--no-panel"};

  std::vector<std::string> early = args;
  early.insert(early.end(), {"--frames", "6"});
  const RgbaPicture swinging = furviewPicture(early, inFolder(folder, "swinging.png"));

  std::vector<std::string> settledArgs = args;
  settledArgs.insert(settledArgs.end(), {"--screenshot", inFolder(folder, "settled.png")});
  const ProgramRun run = runFurview(settledArgs);
  ASSERT_EQ(run.exitStatus, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("the hair settled"), std::string::npos) << "settles before the frame limit: " << run.out;
  RgbaPicture settled;
  ASSERT_TRUE(readPng(inFolder(folder, "settled.png"), settled));

  // The first frame carries the model three units away: the tips trail
  // behind and swing, then come to rest along the normals, as with the
  // hair step.
  const RgbaPicture hairStepAtRest =
      furviewPicture({shippedDog(), "--preset", "furdog", "--no-panel"}, inFolder(folder, "hairstep.png"));
  savePicture(swinging, "furview-solver-swinging");
  savePicture(settled, "furview-solver-settled");
  const PictureDifference swing = comparePictures(swinging, settled, 24);
  const PictureDifference rest = comparePictures(hairStepAtRest, settled, 24);
  std::printf("solver: swinging against settled %d pixels, settled against the hair step at rest %d pixels\n",
              swing.differing, rest.differing);
  EXPECT_GT(swing.differing, 1000) << "the fur swings at first";
  EXPECT_LT(rest.differing, swing.differing) << "at rest the fur stands as the hair step leaves it";
}

// ---- Save and load through the panel ----

bool waitForFile(RunningFurview& viewer, const fs::path& file) {
  for (int waited = 0; waited < 30000 && !fs::exists(file); waited += 200) viewer.wait(200);
  // The writer is done once the file reads as settings.
  for (int waited = 0; waited < 10000 && !readSettingsFile(file.string()).settings; waited += 200) viewer.wait(200);
  return fs::exists(file);
}

TEST(FurviewPanel, SaveThenLoadGivesTheSameSettingsAndPicture) {
  TempFolder folder("furview-roundtrip");
  copyDog(folder);
  FurPreset start = furdogSettings();
  start.growth.shellCount = 20;
  start.dynamics.gravityOn = true;
  start.dynamics.hairSpring = 6.0f;
  writeSettings(folder, "start.toml", start);
  const fs::path saved = folder.path / "furview.toml";  // the panel's file field to begin with

  RgbaPicture savedPicture;
  {
    SCOPED_TRACE("Save writes the settings the window shows");
    RunningFurview viewer({"dog.obj", "--settings", "start.toml", "--size", "1000x700"}, folder.path.string(),
                          "furview - dog.obj");
    ASSERT_NE(viewer.display, nullptr) << "needs an X display";
    ASSERT_NE(viewer.window, 0u) << viewer.run.out << viewer.run.err;
    const std::optional<ButtonPair> buttons = waitForFileButtons(viewer);
    ASSERT_TRUE(buttons) << "the Save and Load buttons";
    savedPicture = stillPicture(viewer);
    viewer.click(buttons->saveX, buttons->y);
    ASSERT_TRUE(waitForFile(viewer, saved));
    const SettingsReadResult read = readSettingsFile(saved.string());
    ASSERT_TRUE(read.settings) << read.failure->messages.at(0).text;
    EXPECT_EQ(*read.settings, start);
    savePicture(savedPicture, "furview-panel-saved");
  }
  {
    SCOPED_TRACE("Load in a window started from furdog's fur brings the same picture back");
    RunningFurview viewer({"dog.obj", "--size", "1000x700"}, folder.path.string(), "furview - dog.obj");
    ASSERT_NE(viewer.window, 0u) << viewer.run.out << viewer.run.err;
    const std::optional<ButtonPair> buttons = waitForFileButtons(viewer);
    ASSERT_TRUE(buttons) << "the Save and Load buttons";
    const RgbaPicture before = stillPicture(viewer);
    EXPECT_GT(sceneDifference(before, savedPicture, 24).differing, 1000)
        << "furdog's fur differs from the saved one";
    viewer.click(buttons->loadX, buttons->y);
    // The strands are regrown beside the window; the picture comes to rest
    // once they are in and the hair has bent under gravity.
    RgbaPicture loaded = stillPicture(viewer);
    for (int waited = 0; waited < 60000 && sceneDifference(loaded, savedPicture, 24).differing > 50;
         waited += 1000) {
      viewer.wait(1000);
      loaded = stillPicture(viewer);
    }
    savePicture(loaded, "furview-panel-loaded");
    const PictureDifference difference = sceneDifference(loaded, savedPicture, 24);
    std::printf("loaded against saved, right of the panel: %d pixels differ by more than 24\n",
                difference.differing);
    EXPECT_LE(difference.differing, 50);
    // Saved again: the same settings.
    fs::remove(saved);
    viewer.click(buttons->saveX, buttons->y);
    ASSERT_TRUE(waitForFile(viewer, saved));
    const SettingsReadResult again = readSettingsFile(saved.string());
    ASSERT_TRUE(again.settings);
    EXPECT_EQ(*again.settings, start);
  }
}

// ---- The window's close button ----

// Whether the window asks the window system for close requests (lists
// WM_DELETE_WINDOW in its WM_PROTOCOLS): a window manager sends none otherwise.
bool acceptsCloseRequests(Display* display, Window window) {
  const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  Atom* protocols = nullptr;
  int count = 0;
  if (XGetWMProtocols(display, window, &protocols, &count) == 0) return false;
  const bool listed = std::find(protocols, protocols + count, deleteWindow) != protocols + count;
  XFree(protocols);
  return listed;
}

enum class Ending { closeButton, escape };

struct CloseCase {
  const char* name;
  Ending ending;
  std::vector<std::string> args;  // after the model; "@" stands for the test's folder
  int status;
  std::string err;  // the whole of standard error, "@" for the folder
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class FurviewClosed : public ::testing::TestWithParam<CloseCase> {};

TEST_P(FurviewClosed, EndsThroughItsOwnTeardownWithItsStatus) {
  TempFolder folder("furview-close");
  copyDog(folder);
  std::vector<std::string> args{"dog.obj"};
  for (const std::string& arg : GetParam().args) args.push_back(placed(arg, folder.path.string()));
  RunningFurview viewer(args, folder.path.string(), "furview - dog.obj");
  ASSERT_NE(viewer.display, nullptr) << "needs an X display";
  ASSERT_NE(viewer.window, 0u) << viewer.run.out << viewer.run.err;
  ASSERT_TRUE(acceptsCloseRequests(viewer.display, viewer.window));
  FrameCounter frames;
  ASSERT_TRUE(startCountingFrames(frames, viewer.window)) << "the X server cannot report frames";
  ASSERT_TRUE(waitForFrames(frames, 2, kFurviewTimeoutMs, viewer.run)) << "drawing" << viewer.run.out << viewer.run.err;

  if (GetParam().ending == Ending::closeButton) {
    pressCloseButton(viewer.display, viewer.window);
  } else {
    focusWindow(viewer.display, viewer.window);
    sendKey(viewer.display, viewer.window, XK_Escape);
  }
  ASSERT_TRUE(waitForExit(viewer.run, kFurviewTimeoutMs)) << "ends once closed";
  EXPECT_EQ(viewer.run.exitStatus, GetParam().status) << viewer.run.out << viewer.run.err;
  EXPECT_EQ(withoutProgressLines(viewer.run.err), placed(GetParam().err, folder.path.string())) << viewer.run.out;
  EXPECT_EQ(viewer.run.out.find("screenshot"), std::string::npos) << viewer.run.out;
  EXPECT_FALSE(fs::exists(folder.path / "shot.png"));
}

// The close button ends furview as ESC does. A screenshot run cannot be due
// before it is closed: its frame count is far beyond the frames drawn
// meanwhile.
const CloseCase kCloseCases[] = {
    {"CloseButtonWithThePanel", Ending::closeButton, {}, 0, ""},
    {"CloseButtonWithoutThePanel", Ending::closeButton, {"--no-panel"}, 0, ""},
    {"CloseButtonBeforeTheScreenshot", Ending::closeButton, {"--screenshot", "@/shot.png", "--frames", "1000000"}, 1,
     "furview: @/shot.png: the window was closed before the screenshot\n"},
    {"EscapeWithThePanel", Ending::escape, {}, 0, ""},
    {"EscapeBeforeTheScreenshot", Ending::escape, {"--screenshot", "@/shot.png", "--frames", "1000000"}, 1,
     "furview: @/shot.png: the window was closed before the screenshot\n"},
};

INSTANTIATE_TEST_SUITE_P(Runs, FurviewClosed, ::testing::ValuesIn(kCloseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A large model as exporters write it ----

// A sphere of quads with normals and texture coordinates, many groups and
// materials, no fur flag anywhere, a material library naming a texture
// that is not there: about rings x segments x 2 triangles.
void writeExporterModel(const TempFolder& folder, int rings, int segments, int groups, int materials) {
  std::ostringstream obj;
  obj << "# exported\nmtllib scene.mtl\n";
  for (int r = 0; r <= rings; ++r) {
    const double theta = 3.14159265358979 * r / rings;
    for (int s = 0; s < segments; ++s) {
      const double phi = 2 * 3.14159265358979 * s / segments;
      const double x = std::sin(theta) * std::cos(phi), y = std::cos(theta), z = std::sin(theta) * std::sin(phi);
      obj << "v " << x << ' ' << y << ' ' << z << "\nvn " << x << ' ' << y << ' ' << z << "\nvt "
          << double(s) / segments << ' ' << double(r) / rings << '\n';
    }
  }
  const int quads = rings * segments;
  const int perGroup = (quads + groups - 1) / groups;
  for (int q = 0; q < quads; ++q) {
    if (q % perGroup == 0) {
      const int g = q / perGroup;
      obj << "g part_" << g << "\nusemtl paint_" << g % materials << '\n';
    }
    const int r = q / segments, s = q % segments;
    const int a = r * segments + s + 1, b = r * segments + (s + 1) % segments + 1;
    const int c = b + segments, d = a + segments;
    obj << "f " << a << '/' << a << '/' << a << ' ' << b << '/' << b << '/' << b << ' ' << c << '/' << c << '/' << c
        << ' ' << d << '/' << d << '/' << d << '\n';
  }
  folder.write("scene.obj", obj.str());
  std::ostringstream mtl;
  for (int m = 0; m < materials; ++m) {
    mtl << "newmtl paint_" << m << "\nKa 0.2 0.2 0.2\nKd " << 0.3 + 0.6 * m / materials << " 0.4 0.3\n"
        << "Ks 0 0 0\nNs 10\nmap_Kd textures/missing_" << m << ".png\n";
  }
  folder.write("scene.mtl", mtl.str());
}

TEST(FurviewLargeModel, AnExporterStyleModelOfOver100000TrianglesOpensWithFur) {
  TempFolder folder("furview-large");
  writeExporterModel(folder, 226, 226, 600, 24);
  const std::string model = inFolder(folder, "scene.obj");
  ObjReadResult read = glmReadOBJ(model, ObjReadOptions{.lenient = true});
  ASSERT_TRUE(read.model) << "the generated model reads";
  EXPECT_GE(read.model->triangleCount, 100000u);
  EXPECT_GE(read.model->groupCount, 500u);

  const RgbaPicture furred = furviewPicture({model, "--no-panel", "--frames", "2"}, inFolder(folder, "furred.png"));
  FurPreset bare = furdogSettings();
  bare.display.renderFur = false;
  const std::string file = writeSettings(folder, "bare.toml", bare);
  const RgbaPicture skin =
      furviewPicture({model, "--settings", file, "--no-panel", "--frames", "2"}, inFolder(folder, "bare.png"));
  savePicture(furred, "furview-large-model");
  EXPECT_GT(modelBox(furred).width(), 100) << "the model stands in front of the eye";
  EXPECT_GT(comparePictures(furred, skin, 24).differing, 2000)
      << "no material carries the fur flag: every face grows fur";
}

// ---- Models as their files mean them ----

// Pixels above the horizon whose colour is mostly red (or green) in the
// columns [x0, x1).
int dominantPixels(const RgbaPicture& picture, int channel, int x0, int x1) {
  int count = 0;
  for (int y = 0; y < kHorizonRow; ++y) {
    for (int x = std::max(0, x0); x < std::min(x1, picture.width); ++x) {
      if (kOverlayCorner.holds(x, y)) continue;
      const uint8_t* p = picture.at(x, y);
      int others = 0;
      for (int c = 0; c < 3; ++c) others = c == channel ? others : std::max(others, int{p[c]});
      if (p[channel] > others + 60) ++count;
    }
  }
  return count;
}

// A box open towards the eye, its walls in one group: the left wall red,
// the right one green, the rest white, each by a material change, and the
// walls wound to face into the box.
TEST(FurviewMaterials, EachWallOfOneGroupShowsTheMaterialItIsWrittenUnder) {
  TempFolder folder("furview-walls");
  folder.write("walls.mtl", "newmtl red\nKd 0.8 0.1 0.1\nnewmtl green\nKd 0.1 0.8 0.1\nnewmtl white\nKd 0.8 0.8 0.8\n");
  std::string obj = "mtllib walls.mtl\n";
  for (int k = 0; k < 8; ++k) obj += cubeCorner(k, 0.0f);
  obj += "g walls\n";
  const std::pair<const char*, std::array<int, 4>> walls[] = {
      {"red", {1, 5, 7, 3}}, {"green", {2, 4, 8, 6}}, {"white", {1, 2, 6, 5}}, {"white", {3, 7, 8, 4}},
      {"white", {1, 3, 4, 2}}};
  for (const auto& [material, c] : walls) {
    obj += std::string("usemtl ") + material + "\nf " + std::to_string(c[0]) + " " + std::to_string(c[2]) + " " +
           std::to_string(c[1]) + "\nf " + std::to_string(c[0]) + " " + std::to_string(c[3]) + " " +
           std::to_string(c[2]) + "\n";
  }
  const std::string model = folder.write("walls.obj", obj);
  const RgbaPicture picture = furviewPicture({model, "--no-panel", "--frames", "20"}, inFolder(folder, "walls.png"));
  savePicture(picture, "furview-walls");
  const Box box = modelBox(picture);
  ASSERT_GT(box.width(), 100) << "the box stands in front of the eye";
  const int redLeft = dominantPixels(picture, 0, box.x0, box.centreX());
  const int greenRight = dominantPixels(picture, 1, box.centreX(), box.x1 + 1);
  const int redRight = dominantPixels(picture, 0, box.centreX(), box.x1 + 1);
  const int greenLeft = dominantPixels(picture, 1, box.x0, box.centreX());
  std::printf("walls: red left %d, green right %d, red right %d, green left %d pixels\n", redLeft, greenRight,
              redRight, greenLeft);
  EXPECT_GT(redLeft, 5000) << "the left wall is red";
  EXPECT_GT(greenRight, 5000) << "the right wall is green";
  EXPECT_LT(redRight, redLeft / 20);
  EXPECT_LT(greenLeft, greenRight / 20);
}

TEST(FurviewWinding, AClosedModelWoundInwardShowsTheFurOfTheOneWoundOutward) {
  TempFolder folder("furview-winding");
  const std::string outward = folder.write("outward_cube.obj", cubeObj());
  const std::string inward = folder.write("inward_cube.obj", cubeObj({.winding = CubeWinding::inward}));
  const RgbaPicture expected =
      furviewPicture({outward, "--no-panel", "--frames", "20"}, inFolder(folder, "outward.png"));
  const ProgramRun run =
      runFurview({inward, "--no-panel", "--frames", "20", "--screenshot", inFolder(folder, "inward.png")});
  ASSERT_EQ(run.exitStatus, 0) << run.out << run.err;
  EXPECT_EQ(withoutProgressLines(run.err), "furview: warning: " + inward +
                         ": the faces are wound inward (inside out); turned outward so that the fur grows outside\n");
  RgbaPicture turned;
  ASSERT_TRUE(readPng(inFolder(folder, "inward.png"), turned));
  savePicture(turned, "furview-inward-cube");
  FurPreset bare = furdogSettings();
  bare.display.renderFur = false;
  const RgbaPicture skin = furviewPicture({outward, "--settings", writeSettings(folder, "bare.toml", bare),
                                           "--no-panel", "--frames", "20"},
                                          inFolder(folder, "bare.png"));
  const PictureDifference difference = comparePictures(expected, turned, 24);
  std::printf("inward cube against outward cube: %d pixels differ; outward cube against its bare skin: %d\n",
              difference.differing, comparePictures(expected, skin, 24).differing);
  EXPECT_GT(comparePictures(expected, skin, 24).differing, 5000) << "the outward cube shows fur";
  EXPECT_LE(difference.differing, 50) << "the inward cube shows the same fur";
}

// ---- Framing: the model beside the panel, fitted, zoomed and framed again ----

// A box 10 x 1 x 1, long along x, all of it red: neither the sky, the
// ground nor the panel holds such a red.
std::string writeLongBox(const TempFolder& folder) {
  folder.write("longbox.mtl", "newmtl red\nKd 0.9 0.1 0.1\n");
  std::string obj = "mtllib longbox.mtl\n";
  for (int k = 0; k < 8; ++k) {
    obj += std::string("v ") + (k & 1 ? "5" : "-5") + (k & 2 ? " 0.5" : " -0.5") + (k & 4 ? " 0.5" : " -0.5") + "\n";
  }
  obj += "usemtl red\n";
  // Each side counter-clockwise seen from outside, as two triangles.
  const int sides[6][4] = {{1, 5, 7, 3}, {2, 4, 8, 6}, {1, 2, 6, 5}, {3, 7, 8, 4}, {1, 3, 4, 2}, {5, 6, 8, 7}};
  for (const auto& c : sides) {
    obj += "f " + std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]) + "\n";
    obj += "f " + std::to_string(c[0]) + " " + std::to_string(c[2]) + " " + std::to_string(c[3]) + "\n";
  }
  return folder.write("longbox.obj", obj);
}

bool isBoxRed(const uint8_t* p) { return p[0] > 60 && p[0] > 2 * p[1] && p[0] > 2 * p[2]; }
// The dog's browns: red well above green and blue (the sky is blue, the
// ground green, the panel grey and blue).
bool isDogBrown(const uint8_t* p) { return p[0] > p[1] + 20 && p[0] > p[2] + 20; }

// The bounding box of the pixels that pass isModel, over the whole window.
struct ModelPixels {
  Box box;
  int count = 0;
  double centreX() const { return 0.5 * (box.x0 + box.x1); }
  double centreY() const { return 0.5 * (box.y0 + box.y1); }
  int height() const { return box.y1 - box.y0 + 1; }
};
ModelPixels modelPixels(const RgbaPicture& picture, bool (*isModel)(const uint8_t*)) {
  ModelPixels found;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (!isModel(picture.at(x, y))) continue;
      ++found.count;
      found.box.x0 = std::min(found.box.x0, x);
      found.box.x1 = std::max(found.box.x1, x);
      found.box.y0 = std::min(found.box.y0, y);
      found.box.y1 = std::max(found.box.y1, y);
    }
  }
  return found;
}

// The default window (1000 x 500) with the panel where it opens (10, 10,
// 360 x 640): the free part is x 370 to 1000, all of the height.
constexpr double kFreeLeft = 370.0;
constexpr double kFreeCentreX = 685.0;
constexpr double kFreeCentreY = 250.0;
constexpr double kCentreTolerance = 8.0;
// The first view stands the model at a three-quarter turn, seen from above:
// its near end looms larger than its far end, so the box around its pixels
// lies off the centre its sphere is fitted to (the long box by 54 px across
// and 24 down, the dog by 52 and 19, at 1000 x 500).
constexpr double kThreeQuarterCentreTolerance = 64.0;

struct FramedModel {
  const char* name;
  bool long_box;  // else the shipped dog
  bool (*isModel)(const uint8_t*);
  double minWidthOfFreePart;  // the model's width against the free part's (630)
  double minHeightOfFreePart;  // and its height against the window's (500)
};

class FurviewFraming : public ::testing::TestWithParam<FramedModel> {};

TEST_P(FurviewFraming, TheModelFillsThePartThePanelLeavesFreeAndNothingOfItIsUnderThePanel) {
  TempFolder folder("furview-framed");
  const std::string model = GetParam().long_box ? writeLongBox(folder) : shippedDog();
  const RgbaPicture picture = furviewPicture({model, "--frames", "30"}, inFolder(folder, "framed.png"));
  ASSERT_EQ(picture.width, 1000);
  savePicture(picture, std::string("furview-framed-") + GetParam().name);
  const ModelPixels seen = modelPixels(picture, GetParam().isModel);
  ASSERT_GT(seen.count, 1000) << "the model is in sight";
  std::printf("%s beside the panel: x %d to %d, y %d to %d (%d x %d px), centre (%.1f, %.1f), free part's centre "
              "(%.0f, %.0f)\n",
              GetParam().name, seen.box.x0, seen.box.x1, seen.box.y0, seen.box.y1, seen.box.width(), seen.height(),
              seen.centreX(), seen.centreY(), kFreeCentreX, kFreeCentreY);
  EXPECT_GE(seen.box.x0, kFreeLeft) << "no pixel of the model under the panel";
  EXPECT_NEAR(seen.centreX(), kFreeCentreX, kThreeQuarterCentreTolerance);
  EXPECT_NEAR(seen.centreY(), kFreeCentreY, kThreeQuarterCentreTolerance);
  EXPECT_GE(seen.box.width(), GetParam().minWidthOfFreePart * (1000.0 - kFreeLeft));
  EXPECT_GE(seen.height(), GetParam().minHeightOfFreePart * 500.0);
}

// Measured: in the three-quarter view the box 366 of the free part's 630
// pixels wide (its sphere's outline touches the window's top and bottom),
// the dog 324 x 324.
INSTANTIATE_TEST_SUITE_P(Models, FurviewFraming,
                         ::testing::Values(FramedModel{"long_box", true, isBoxRed, 0.5, 0.05},
                                           FramedModel{"dog", false, isDogBrown, 0.45, 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

// Waits (a minute at most) for a picture in which done holds for the model's
// pixels, then for the picture to stand still; returns that picture.
RgbaPicture waitForModel(RunningFurview& viewer, bool (*isModel)(const uint8_t*),
                         const std::function<bool(const ModelPixels&)>& done) {
  for (int tries = 0; tries < 120 && !done(modelPixels(viewer.capture(), isModel)); ++tries) viewer.wait(500);
  return stillPicture(viewer);
}

// Turns the wheel at (x, y) of the window: notches away from the user (up)
// or towards (down), each a press and release of X's button 4 or 5.
void turnWheel(RunningFurview& viewer, int x, int y, int notches) {
  for (int i = 0; i < std::abs(notches); ++i) dragMouse(viewer.display, viewer.window, notches > 0 ? 4 : 5, x, y, x, y, 0, 0);
}

TEST(FurviewFramingLive, CollapsedPanelCentresTheModelTheWheelZoomsAndTheFrameKeyBringsItBack) {
  TempFolder folder("furview-framing-live");
  writeLongBox(folder);
  RunningFurview viewer({"longbox.obj"}, folder.path.string(), "furview - longbox.obj");
  ASSERT_NE(viewer.display, nullptr) << "needs an X display";
  ASSERT_NE(viewer.window, 0u) << viewer.run.out << viewer.run.err;

  const RgbaPicture beside = waitForModel(viewer, isBoxRed, [](const ModelPixels& m) { return m.count > 1000; });
  const ModelPixels open = modelPixels(beside, isBoxRed);
  EXPECT_GE(open.box.x0, kFreeLeft);
  EXPECT_NEAR(open.centreX(), kFreeCentreX, kThreeQuarterCentreTolerance);

  // The arrow at the left of the panel's title bar folds it.
  viewer.click(21, 19);
  const RgbaPicture folded =
      waitForModel(viewer, isBoxRed, [](const ModelPixels& m) { return std::abs(m.centreX() - 500.0) < 50.0; });
  savePicture(folded, "furview-framing-collapsed");
  const ModelPixels whole = modelPixels(folded, isBoxRed);
  std::printf("long box, panel collapsed: x %d to %d (%d px), centre (%.1f, %.1f); open: %d px, centre (%.1f, %.1f)\n",
              whole.box.x0, whole.box.x1, whole.box.width(), whole.centreX(), whole.centreY(), open.box.width(),
              open.centreX(), open.centreY());
  EXPECT_NEAR(whole.centreX(), 500.0, kThreeQuarterCentreTolerance) << "centred in the whole window";
  EXPECT_NEAR(whole.centreY(), 250.0, kThreeQuarterCentreTolerance);
  // The frame follows the free part's centre exactly: from x 685 to 500.
  EXPECT_NEAR(open.centreX() - whole.centreX(), kFreeCentreX - 500.0, kCentreTolerance);
  EXPECT_NEAR(open.centreY(), whole.centreY(), kCentreTolerance);
  EXPECT_GE(whole.box.width(), open.box.width() - 2) << "the height limits both: the same fit";

  // Three notches up: the eye comes closer by 0.9^3, the box grows.
  turnWheel(viewer, 700, 400, 3);
  const RgbaPicture zoomed = waitForModel(viewer, isBoxRed, [&](const ModelPixels& m) {
    return m.box.width() > whole.box.width() * 1.15;
  });
  savePicture(zoomed, "furview-framing-zoomed");
  const ModelPixels near = modelPixels(zoomed, isBoxRed);
  std::printf("after three notches of the wheel: %d px wide\n", near.box.width());
  EXPECT_GT(near.box.width(), whole.box.width() * 1.15);

  // Turned and moved aside by the mouse, then framed again with 'f'.
  dragMouse(viewer.display, viewer.window, 1, 700, 400, 760, 430, 6, 60);
  dragMouse(viewer.display, viewer.window, 2, 700, 400, 640, 400, 6, 60);
  const RgbaPicture moved = waitForModel(viewer, isBoxRed, [&](const ModelPixels& m) {
    return std::abs(m.centreX() - whole.centreX()) > 10.0 || std::abs(m.box.width() - near.box.width()) > 10;
  });
  savePicture(moved, "furview-framing-moved");
  focusWindow(viewer.display, viewer.window);
  sendKey(viewer.display, viewer.window, XK_f);
  const RgbaPicture framed = waitForModel(viewer, isBoxRed, [&](const ModelPixels& m) {
    return std::abs(m.box.width() - whole.box.width()) <= 4 && std::abs(m.centreX() - whole.centreX()) <= 2.0;
  });
  savePicture(framed, "furview-framing-framed-again");
  const ModelPixels again = modelPixels(framed, isBoxRed);
  std::printf("moved: centre (%.1f, %.1f), %d px wide; framed again: centre (%.1f, %.1f), %d px wide\n",
              modelPixels(moved, isBoxRed).centreX(), modelPixels(moved, isBoxRed).centreY(),
              modelPixels(moved, isBoxRed).box.width(), again.centreX(), again.centreY(), again.box.width());
  EXPECT_NEAR(again.box.width(), whole.box.width(), 4);
  EXPECT_NEAR(again.height(), whole.height(), 4) << "the box stands in its first view again";
  EXPECT_NEAR(again.centreX(), whole.centreX(), 2.0);
  EXPECT_NEAR(again.centreY(), whole.centreY(), 2.0);
  focusWindow(viewer.display, viewer.window);
  sendKey(viewer.display, viewer.window, XK_Escape);
  ASSERT_TRUE(waitForExit(viewer.run, 60000));
  EXPECT_EQ(viewer.run.exitStatus, 0);
}

TEST(FurviewFramingLive, WithoutThePanelTheProgramsViewZoomsAndTheFrameKeyFitsTheWindow) {
  TempFolder folder("furview-framing-nopanel");
  writeLongBox(folder);
  RunningFurview viewer({"longbox.obj", "--no-panel"}, folder.path.string(), "furview - longbox.obj");
  ASSERT_NE(viewer.display, nullptr) << "needs an X display";
  ASSERT_NE(viewer.window, 0u) << viewer.run.out << viewer.run.err;

  const RgbaPicture start = waitForModel(viewer, isBoxRed, [](const ModelPixels& m) { return m.count > 1000; });
  const ModelPixels programs = modelPixels(start, isBoxRed);
  turnWheel(viewer, 500, 400, -3);
  const RgbaPicture away = waitForModel(viewer, isBoxRed, [&](const ModelPixels& m) {
    return m.count > 0 && m.box.width() < programs.box.width() * 0.85;
  });
  const ModelPixels far = modelPixels(away, isBoxRed);
  EXPECT_LT(far.box.width(), programs.box.width() * 0.85) << "three notches down: the eye goes back by 0.9^-3";

  focusWindow(viewer.display, viewer.window);
  sendKey(viewer.display, viewer.window, XK_F);
  const RgbaPicture fitted = waitForModel(viewer, isBoxRed, [&](const ModelPixels& m) {
    return m.box.width() > programs.box.width() + 20;
  });
  savePicture(fitted, "furview-framing-no-panel-fitted");
  const ModelPixels fit = modelPixels(fitted, isBoxRed);
  std::printf("long box without the panel: the programs' view %d px wide, centre (%.1f, %.1f); three notches away "
              "%d px; fitted %d px, centre (%.1f, %.1f)\n",
              programs.box.width(), programs.centreX(), programs.centreY(), far.box.width(), fit.box.width(),
              fit.centreX(), fit.centreY());
  EXPECT_NEAR(programs.centreX(), 500.0, kCentreTolerance);
  EXPECT_NEAR(fit.centreX(), 500.0, kThreeQuarterCentreTolerance);
  EXPECT_NEAR(fit.centreY(), 250.0, kThreeQuarterCentreTolerance);
  EXPECT_GT(fit.box.width(), programs.box.width() + 20) << "the sphere fills the window's height";
  sendKey(viewer.display, viewer.window, XK_Escape);
  ASSERT_TRUE(waitForExit(viewer.run, 60000));
  EXPECT_EQ(viewer.run.exitStatus, 0);
}

// ---- The screenshot's wait for the settled hair ----

// The spring solver's hair is stepped until it settles (a still model's
// hair step is laid at its rest at once instead). Frames slowed to 1.5 s
// leave it far from settled after the wait's 60 s: the run says how far it
// has come about once a second, then takes the picture with a warning.
TEST(FurviewScreenshotWait, SaysHowFarItHasComeAndGivesUpAtItsLimit) {
  TempFolder folder("furview-wait");
  const std::string shot = inFolder(folder, "waited.png");
  FurPreset settings = furdogSettings();
  settings.dynamics.hairDriver = HairDriver::springSolver;
  const std::string file = writeSettings(folder, "solver.toml", settings);
  const auto started = std::chrono::steady_clock::now();
  const ProgramRun run = runFurview(
      {shippedDog(), "--settings", file, "--no-panel", "--frame-delay", "1500", "--screenshot", shot});
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_NE(run.out.find(shot + "\n"), std::string::npos) << "the path is printed: " << run.out;
  RgbaPicture picture;
  EXPECT_TRUE(readPng(shot, picture)) << "the picture is taken all the same";
  int progressLines = 0;
  for (size_t at = run.err.find("furview: waiting for the hair to settle: "); at != std::string::npos;
       at = run.err.find("furview: waiting for the hair to settle: ", at + 1)) {
    ++progressLines;
  }
  const std::string gaveUp = "furview: warning: the hair has not settled after ";
  const size_t warning = run.err.find(gaveUp);
  std::printf("screenshot wait: %d progress lines, given up after %.1f s of the run\n", progressLines, seconds);
  EXPECT_GE(progressLines, 30) << run.err;
  ASSERT_NE(warning, std::string::npos) << run.err;
  // The limit, or the frame that passed it (frames of 1.5 s; slack for a
  // loaded machine).
  const int waited = std::atoi(run.err.c_str() + warning + gaveUp.size());
  EXPECT_GE(waited, 60) << run.err.substr(warning);
  EXPECT_LE(waited, 66) << run.err.substr(warning);
  EXPECT_NE(run.err.find(": taking the picture now\n", warning), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(" frames, hair moves "), std::string::npos) << "each line says how far the hair still moves";
}

// ---- Bad input ----

struct BadRun {
  const char* name;
  std::vector<std::string> args;  // "@" stands for the test's folder
  std::string err;                // the whole of standard error, "@" for the folder
  int status;
};

class BadFurviewRun : public ::testing::TestWithParam<BadRun> {};

TEST_P(BadFurviewRun, EndsWithItsMessageAndStatus) {
  TempFolder folder("furview-bad");
  folder.write("syntax.toml", "preset = \"furdog\"\n[shells]\ncount =\n");
  folder.write("unknown.toml", "preset = \"furdog\"\n[shells]\ncolour = 1\n");
  folder.write("type.toml", "preset = \"furdog\"\n[view]\nfur = 1\n");
  folder.write("limit.toml", "preset = \"furdog\"\n\n[shells]\ncount = 300\n");
  folder.write("missing.toml", "[shells]\ncount = 30\n");
  folder.write("empty.obj", "");
  folder.write("vertices.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\n");
  folder.write("flat.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  folder.write("text.png", "not a picture\n");
  std::vector<std::string> args;
  for (const std::string& arg : GetParam().args) args.push_back(placed(arg, folder.path.string()));
  const ProgramRun run = runFurview(args, folder.path.string());
  EXPECT_EQ(run.exitStatus, GetParam().status) << run.out << run.err;
  EXPECT_EQ(withoutProgressLines(run.err), placed(GetParam().err, folder.path.string()));
  std::istringstream lines(run.err);
  for (std::string line; std::getline(lines, line);) EXPECT_EQ(line.rfind("furview: ", 0), 0u) << line;
}

// As standard error shows it: every line led by the program's name.
std::string usageError(const std::string& problem) { return withProgramName(problem + "\n" + furviewUsageLine()); }

const BadRun kBadRuns[] = {
    {"NoModel", {}, usageError("MODEL.obj is missing"), 2},
    {"UnknownOption", {"dog.obj", "--fur"}, usageError("unknown option --fur"), 2},
    {"UnknownPreset", {"dog.obj", "--preset", "furcat"},
     usageError("--preset: \"furcat\" is not furdog, furdog2, furgrass or fursp"), 2},
    {"BadSize", {"dog.obj", "--size", "big"}, usageError("--size: \"big\" is not WIDTHxHEIGHT (for example 1000x500)"), 2},
    {"FramesWithoutScreenshot", {"dog.obj", "--frames", "10"}, usageError("--frames requires --screenshot"), 2},
    {"PresetAndSettings", {"dog.obj", "--preset", "furdog", "--settings", "a.toml"},
     usageError("--preset and --settings cannot be combined (a settings file names its own base preset)"), 2},
    {"SettingsSyntax", {"dog.obj", "--settings", "@/syntax.toml"}, "furview: @/syntax.toml:3: syntax: expected value, saw '\\n'\n", 2},
    {"SettingsUnknownKey", {"dog.obj", "--settings", "@/unknown.toml"}, "furview: @/unknown.toml:3: shells.colour: unknown key\n", 2},
    {"SettingsWrongType", {"dog.obj", "--settings", "@/type.toml"},
     "furview: @/type.toml:3: view.fur: must be true or false, not an integer\n", 2},
    {"SettingsOutOfLimits", {"dog.obj", "--settings", "@/limit.toml"},
     "furview: @/limit.toml:4: shells.count: 300 is outside 1 to 128\n", 2},
    {"SettingsMissingFile", {"dog.obj", "--settings", "@/none.toml"},
     "furview: @/none.toml: cannot open file (No such file or directory)\n", 2},
    {"SettingsKeyMissingWithoutPreset", {"dog.obj", "--settings", "@/missing.toml"},
     "furview: @/missing.toml:1: shells.spacing: missing; without a base preset every key must be given\n", 2},
    {"SkinMissing", {shippedDog(), "--skin", "@/none.png", "--screenshot", "@/never.png"},
     "furview: --skin: cannot read @/none.png (No such file or directory)\n", 1},
    {"ModelMissing", {"@/none.obj"}, "furview: glmReadOBJ() failed: can't open data file \"@/none.obj\".\n", 1},
    // Nothing to show: ended before the window opens, not an empty lawn.
    {"ModelEmpty", {"@/empty.obj", "--screenshot", "@/never.png"}, "furview: @/empty.obj: no triangles to grow fur on\n",
     1},
    {"ModelWithoutFaces", {"@/vertices.obj", "--screenshot", "@/never.png"},
     "furview: @/vertices.obj: no triangles to grow fur on\n", 1},
    // A mask on the command line that cannot be laid ends the run as a bad
    // groom does: the picture asked for would not be the groomed one.
    {"LengthMaskMissing", {shippedDog(), "--length-mask", "@/none.png", "--screenshot", "@/never.png"},
     "furview: @/none.png: cannot open file (No such file or directory)\n", 2},
    {"DensityMaskNotAnImage", {shippedDog(), "--density-mask", "@/text.png", "--screenshot", "@/never.png"},
     "furview: @/text.png: not a PNG, JPEG, BMP, GIF, PSD, HDR, PIC or PNM image, nor a .tga one (those kinds are "
     "known by their content, TGA by its name)\n",
     2},
    {"MaskOnAModelWithoutTextureCoordinates",
     {"@/flat.obj", "--length-mask", std::string(FUR_RUNTIME_DIR) + "/textures/quad5.tga", "--screenshot", "@/never.png"},
     "furview: " + std::string(FUR_RUNTIME_DIR) + "/textures/quad5.tga: the model has no texture coordinates to lay it by\n",
     2},
};

INSTANTIATE_TEST_SUITE_P(Runs, BadFurviewRun, ::testing::ValuesIn(kBadRuns),
                         [](const auto& info) { return std::string(info.param.name); });

// A runtime folder whose fur fragment program does not compile: a picture
// without the fur it asks for is none, so the screenshot run ends with
// status 1 and the compiler's message naming the file and line.
TEST(FurviewBrokenShader, ScreenshotEndsWithTheCompilersMessage) {
  TempFolder folder("furview-broken-shader");
  const fs::path prefix = folder.path / "prefix";
  const ProgramRun install = runToExit(FUR_CMAKE_COMMAND, {"--install", FUR_BINARY_DIR, "--prefix", prefix.string()});
  ASSERT_EQ(install.exitStatus, 0) << install.out << install.err;
  const fs::path fragment = prefix / "share/furview/shader/furFragment.cg";
  ASSERT_TRUE(fs::is_regular_file(fragment));
  writeBytes(fragment, std::string("#version 410 compatibility\n"
                                   "void main() {\n"
                                   "  gl_FragColor = furBrokenTerm;\n"
                                   "}\n"));
  copyDog(folder);

  const ProgramRun run = runFurview({"dog.obj", "--frames", "3", "--screenshot", inFolder(folder, "never.png")},
                                    folder.path.string(), (prefix / "bin/furview").string());
  EXPECT_EQ(run.exitStatus, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("cannot compile shader file"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("furFragment.cg:3: "), std::string::npos) << "file and line: " << run.err;
  EXPECT_NE(run.err.find("furBrokenTerm"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(folder.path / "never.png"));
}

struct BadModel {
  const char* name;
  const char* text;
};

class BadFurviewModel : public ::testing::TestWithParam<BadModel> {};

// furview ends as the model reader says: its messages on their streams and
// its status.
TEST_P(BadFurviewModel, EndsWithTheReadersMessage) {
  TempFolder folder("furview-model");
  const std::string model = folder.write("model.obj", GetParam().text);
  const ObjReadResult read = glmReadOBJ(model, ObjReadOptions{.lenient = true});
  ASSERT_TRUE(read.failure.has_value()) << "the case must be a model the reader refuses";
  std::string out, err;
  for (const Message& message : read.failure->messages) (message.stream == Stream::out ? out : err) += message.text;
  const ProgramRun run = runFurview({model, "--screenshot", inFolder(folder, "never.png")}, folder.path.string());
  EXPECT_EQ(run.exitStatus, read.failure->exitStatus) << run.out << run.err;
  EXPECT_NE(run.err.find(withProgramName(err)), std::string::npos) << run.err;
  EXPECT_NE(run.out.find(out), std::string::npos) << run.out;
  EXPECT_FALSE(fs::exists(folder.path / "never.png"));
}

const BadModel kBadModels[] = {
    {"PositionNotFinite", "v 0 0 0\nv 1 inf 0\nv 0 1 0\nf 1 2 3\n"},
    {"IndexOutOfRange", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n"},
    {"IndexZero", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n"},
    {"OverlongKeyword", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n"},
};

INSTANTIATE_TEST_SUITE_P(Models, BadFurviewModel, ::testing::ValuesIn(kBadModels),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Anywhere: another working folder, an installed copy ----

TEST(FurviewAnywhere, OpensAModelFromAFolderThatIsNotTheRuntimeFolder) {
  TempFolder folder("furview-elsewhere");
  copyDog(folder);
  const RgbaPicture picture =
      furviewPicture({"dog.obj", "--frames", "3"}, inFolder(folder, "shot.png"), folder.path.string());
  EXPECT_GT(modelBox(picture).width(), 100) << "the dog stands in front of the eye";
}

TEST(FurviewAnywhere, RunsFromAnInstalledCopy) {
  TempFolder folder("furview-install");
  const fs::path prefix = folder.path / "prefix";
  const ProgramRun install = runToExit(FUR_CMAKE_COMMAND, {"--install", FUR_BINARY_DIR, "--prefix", prefix.string()});
  ASSERT_EQ(install.exitStatus, 0) << install.out << install.err;
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/furview/shader/furVertex.cg"));
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/furview/textures/quad5.tga"));
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/furview/textures/fur/zebra.tga"));

  TempFolder work("furview-installed-run");
  copyDog(work);
  const RgbaPicture picture = furviewPicture({"dog.obj", "--frames", "3"}, inFolder(work, "shot.png"),
                                             work.path.string(), (prefix / "bin/furview").string());
  EXPECT_GT(modelBox(picture).width(), 100) << "the dog stands in front of the eye";
}

// An installed furview run from a folder that is neither its own nor the
// model's, on a GLB whose picture is inside it: the skin and the fur show
// the picture's red.
TEST(FurviewAnywhere, InstalledCopyShowsTheEmbeddedPictureOfAModelElsewhere) {
  TempFolder folder("furview-install-glb");
  const fs::path prefix = folder.path / "prefix";
  const ProgramRun install = runToExit(FUR_CMAKE_COMMAND, {"--install", FUR_BINARY_DIR, "--prefix", prefix.string()});
  ASSERT_EQ(install.exitStatus, 0) << install.out << install.err;
  const uint8_t red[3] = {230, 20, 20};
  fs::create_directories(folder.path / "models");
  fs::create_directories(folder.path / "run");
  writeBytes(folder.path / "models/red.glb", texturedQuadGlb(twoColourPng(8, 8, red, red)));

  const RgbaPicture picture = furviewPicture({"../models/red.glb", "--no-panel", "--size", "320x240"},
                                             inFolder(folder, "shot.png"), (folder.path / "run").string(),
                                             (prefix / "bin/furview").string());
  ASSERT_FALSE(picture.pixels.empty());
  savePicture(picture, "furview-installed-glb");
  // Neither the sky nor the grass is red.
  int reddish = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t* p = picture.at(x, y);
      reddish += p[0] > 60 && p[0] > 3 * p[1] && p[0] > 3 * p[2] ? 1 : 0;
    }
  }
  std::printf("%d of %d pixels show the picture's red\n", reddish, picture.width * picture.height);
  EXPECT_GT(reddish, picture.width * picture.height / 10) << "the square's picture is not on it";
}

}  // namespace
