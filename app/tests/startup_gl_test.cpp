// Start-up on a real context, run in the runtime folder that holds furdog's
// model and shaders: the fixed GL state createViewer sets, the scene, drag
// and overlay state it leaves, the sky a frame clears to, and a start-up
// failure handed back to the caller.
#include <gtest/gtest.h>

#include <epoxy/gl.h>
#include <GL/freeglut.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "app/application.h"
#include "presets/presets.h"
#include "testsupport/gl_context.h"
#include "testsupport/png_image.h"

namespace {

// One fixed GL setting of start-up: set to some other value first (for most
// of them start-up's value is GL's default), read back after start-up.
struct FixedSetting {
  const char* name;
  void (*spoil)();
  double (*read)();
  double expected;
};
void PrintTo(const FixedSetting& setting, std::ostream* out) { *out << setting.name; }

double integerState(GLenum which) {
  GLint value = 0;
  glGetIntegerv(which, &value);
  return value;
}

double floatState(GLenum which) {
  GLfloat value = 0;
  glGetFloatv(which, &value);
  return value;
}

const FixedSetting kFixedSettings[] = {
    {"SmoothShading", [] { glShadeModel(GL_FLAT); }, [] { return integerState(GL_SHADE_MODEL); }, GL_SMOOTH},
    {"ClearDepthOne", [] { glClearDepth(0.5); }, [] { return floatState(GL_DEPTH_CLEAR_VALUE); }, 1.0},
    {"DepthTestOn", [] { glDisable(GL_DEPTH_TEST); }, [] { return double(glIsEnabled(GL_DEPTH_TEST)); }, GL_TRUE},
    {"DepthFuncLequal", [] { glDepthFunc(GL_ALWAYS); }, [] { return integerState(GL_DEPTH_FUNC); }, GL_LEQUAL},
};

// What start-up left, read right after it: the other tests of the process
// change the GL state, and a frame the drag and overlay state.
struct StartupRecord {
  std::string missing;  // a runtime file start-up would fail on
  std::map<std::string, double> settings;
  std::unique_ptr<Viewer> viewer;
  bool hasObject = false;
  bool hasModel = false;
  FurDisplay flags;
  DragState drag;
  OverlayState overlay;
};

StartupRecord& record() {
  static StartupRecord r;
  return r;
}

// The viewer goes while the test context is still current.
struct ReleaseViewer : ::testing::Environment {
  void TearDown() override { record().viewer.reset(); }
};
const ::testing::Environment* const releaseViewer = ::testing::AddGlobalTestEnvironment(new ReleaseViewer);

// Creates furdog's viewer once per process. A missing runtime file is
// reported instead.
const StartupRecord& startOnce() {
  static const bool started = [] {
    StartupRecord& r = record();
    const ShaderPaths shaders = shaderPathsOf(builtDeliverable().preset.surface.shaders);
    for (const char* path : {builtDeliverable().modelPath, shaders.vertex, shaders.fragment}) {
      if (!std::filesystem::exists(path)) r.missing = path;
    }
    if (!r.missing.empty()) return true;
    for (const FixedSetting& setting : kFixedSettings) setting.spoil();
    ViewerCreation made = createViewer(viewerConfig(builtDeliverable()));
    for (const FixedSetting& setting : kFixedSettings) r.settings[setting.name] = setting.read();
    if (made.failure) {
      r.missing = "a readable model and textures";
      return true;
    }
    r.viewer = std::move(made.viewer);
    r.hasObject = r.viewer->scene.object != nullptr;
    r.hasModel = r.viewer->scene.model != nullptr;
    r.flags = r.viewer->preset.display;
    r.drag = r.viewer->drag;
    r.overlay = r.viewer->overlay;
    return true;
  }();
  (void)started;
  return record();
}

#define FUR_REQUIRE_STARTED()                                                               \
  FUR_REQUIRE_GL();                                                                         \
  ASSERT_EQ(startOnce().missing, "") << "not in the runtime folder, or its assets are not built"

class FixedStateTest : public ::testing::TestWithParam<FixedSetting> {};

TEST_P(FixedStateTest, SetByStartup) {
  FUR_REQUIRE_STARTED();
  const FixedSetting setting = GetParam();
  EXPECT_EQ(startOnce().settings.at(setting.name), setting.expected);
}

INSTANTIATE_TEST_SUITE_P(Settings, FixedStateTest, ::testing::ValuesIn(kFixedSettings),
                         [](const ::testing::TestParamInfo<FixedSetting>& info) { return info.param.name; });

TEST(Startup, OneFurObjectFurOnDragAndOverlayReset) {
  FUR_REQUIRE_STARTED();
  const StartupRecord& r = startOnce();
  EXPECT_TRUE(r.hasObject);
  EXPECT_TRUE(r.hasModel);
  EXPECT_TRUE(r.flags.renderFur);
  EXPECT_FALSE(r.flags.showHairDirections);
  EXPECT_FALSE(r.flags.showWireframe);
  EXPECT_FALSE(r.flags.showNormals);
  const DragState fresh;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(r.drag.mouseButtons[i], kButtonUp) << "button " << i;
  EXPECT_EQ(r.drag.dragRotX, fresh.dragRotX);
  EXPECT_EQ(r.drag.dragPanZ, fresh.dragPanZ);
  EXPECT_EQ(r.overlay.fpsTimeBase, 0);
  EXPECT_EQ(r.overlay.hudFont, GLUT_BITMAP_9_BY_15);
}

TEST(Display, ClearsToTheSky) {
  FUR_REQUIRE_STARTED();
  // The viewer's aspect (1000 x 500) in the test window.
  const int width = kTestWindowWidth, height = kTestWindowWidth / 2;
  reshape(width, height);
  runFrame(*startOnce().viewer);
  // llvmpipe swaps by copying the back buffer to the window and leaves the
  // frame in it; the front buffer of the never shown test window reads black.
  const RgbaPicture picture = pictureFromGlRows(readBackBuffer(width, height), width, height);
  // Top right: above the horizon, right of the overlay text, beside the dog.
  const uint8_t* sky = picture.at(width - 4, 3);
  const double expected[3] = {0.5, 0.7, 0.9};
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(sky[c], expected[c] * 255, 1.0) << "channel " << c;
}

// The model is read by createViewer itself or ahead of it on a thread of its
// own (startModelRead); either way createViewer hands back the same.
struct ModelReading {
  const char* name;
  bool ahead;
};
void PrintTo(const ModelReading& reading, std::ostream* out) { *out << reading.name; }
const ModelReading kModelReadings[] = {{"InCreateViewer", false}, {"Ahead", true}};

class ModelReadingTest : public ::testing::TestWithParam<ModelReading> {
 protected:
  ViewerCreation create(ViewerConfig config) {
    if (GetParam().ahead) {
      startModelRead(config);
      EXPECT_TRUE(config.modelRead.valid()) << "no read started";
    }
    return createViewer(std::move(config));
  }
};

INSTANTIATE_TEST_SUITE_P(Startup, ModelReadingTest, ::testing::ValuesIn(kModelReadings),
                         [](const ::testing::TestParamInfo<ModelReading>& info) { return info.param.name; });

TEST_P(ModelReadingTest, TheConfiguredModelBecomesTheScenesModel) {
  FUR_REQUIRE_STARTED();
  const ObjModel& started = *startOnce().viewer->scene.model;
  ViewerCreation made = create(viewerConfig(builtDeliverable()));
  ASSERT_FALSE(made.failure.has_value());
  const Scene& scene = made.viewer->scene;
  ASSERT_NE(scene.model, nullptr);
  EXPECT_EQ(scene.model->triangles.size(), started.triangles.size());
  EXPECT_EQ(scene.model->vertices.size(), started.vertices.size());
  ASSERT_NE(scene.mesh, nullptr);
  EXPECT_EQ(scene.mesh->faces.size(), started.triangles.size());
}

TEST_P(ModelReadingTest, AnUnreadableModelIsHandedBackWithItsMessage) {
  FUR_REQUIRE_GL();
  ViewerConfig config = viewerConfig(builtDeliverable());
  config.modelPath = "./objects/no-such-model.obj";
  const ViewerCreation made = create(std::move(config));
  EXPECT_EQ(made.viewer, nullptr);
  ASSERT_TRUE(made.failure.has_value());
  EXPECT_EQ(made.failure->exitStatus, 1);
  std::string text;
  for (const Message& message : made.failure->messages) text += message.text;
  EXPECT_NE(text.find("no-such-model.obj"), std::string::npos) << text;
}

}  // namespace
